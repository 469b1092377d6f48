# The desktop's icon in the usual hicolor sizes, each drawn at its own size
# by makeicon (data/nagix.png, the window's icon, is its 256-pixel drawing),
# named after the game's id as the desktop entry names it.
add_executable(makeicon tools/makeicon.cpp)
target_link_libraries(makeicon PRIVATE Qt6::Gui)
set_target_properties(makeicon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

set(NAGIX_ICON_SIZES 48 64 128 256)
set(NAGIX_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(NAGIX_ICONS)
foreach(size IN LISTS NAGIX_ICON_SIZES)
  set(icon ${NAGIX_ICON_DIR}/${size}x${size}/${NAGIX_APP_ID}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NAGIX_ICON_DIR}/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:makeicon> ${icon} ${size}
    DEPENDS makeicon
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND NAGIX_ICONS ${icon})
endforeach()
add_custom_target(nagix_icons ALL DEPENDS ${NAGIX_ICONS})
