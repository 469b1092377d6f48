# Copies the game's data files beside the executable at every build.
# "scores.txt" is copied only when none is there yet, so that rebuilding
# never wipes a player's hall of fame.
nagix_glob(NAGIX_DATA_FILES ${PROJECT_SOURCE_DIR}/data *)
list(FILTER NAGIX_DATA_FILES EXCLUDE REGEX ".*/scores\\.txt$")
# No hidden file is game data: the game run from data/ leaves its scores'
# lock file .nagix-lock there, which is the player's, never shipped.
list(FILTER NAGIX_DATA_FILES EXCLUDE REGEX ".*/\\.[^/]*$")

set(NAGIX_DATA_STAMPS)
foreach(src IN LISTS NAGIX_DATA_FILES)
  get_filename_component(name ${src} NAME)
  add_custom_command(
    OUTPUT ${NAGIX_BIN_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${NAGIX_BIN_DIR}/${name}
    DEPENDS ${src}
    COMMENT "Copying ${name}"
    VERBATIM)
  list(APPEND NAGIX_DATA_STAMPS ${NAGIX_BIN_DIR}/${name})
endforeach()

add_custom_target(nagix_data ALL
  DEPENDS ${NAGIX_DATA_STAMPS}
  COMMAND ${CMAKE_COMMAND}
          -DSOURCE=${PROJECT_SOURCE_DIR}/data/scores.txt
          -DTARGET=${NAGIX_BIN_DIR}/scores.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/CopyIfMissing.cmake
  VERBATIM)
add_dependencies(nagix nagix_data)
