# Installing puts the program and its data in one folder of its own
# (the game keeps "scores.txt" beside its executable, so that folder
# must be writable by the player: the default prefix is ~/.local).
include(GNUInstallDirs)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()
set(NAGIX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/nagix)

install(TARGETS nagix RUNTIME DESTINATION ${NAGIX_INSTALL_DIR})
install(FILES ${NAGIX_DATA_FILES} DESTINATION ${NAGIX_INSTALL_DIR})
# Never overwrite an installed hall of fame.
install(CODE "
  set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${NAGIX_INSTALL_DIR}/scores.txt\")
  if(NOT EXISTS \"\${target}\")
    file(INSTALL \"${CMAKE_SOURCE_DIR}/data/scores.txt\"
         DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${NAGIX_INSTALL_DIR}\")
  endif()")
