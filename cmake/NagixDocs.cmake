# The manual page (section 6, games), compressed as Debian ships manual
# pages, and the software centre's description of the game.
set(NAGIX_MAN_SOURCE ${PROJECT_SOURCE_DIR}/docs/nagix.6)
set(NAGIX_MAN_PAGE ${PROJECT_BINARY_DIR}/man/nagix.6.gz)
add_custom_command(
  OUTPUT ${NAGIX_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DINPUT=${NAGIX_MAN_SOURCE} -DOUTPUT=${NAGIX_MAN_PAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${NAGIX_MAN_SOURCE} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(nagix_man ALL DEPENDS ${NAGIX_MAN_PAGE})

# The component id is reverse-DNS, as AppStream asks; the desktop entry keeps
# its plain name "nagix.desktop" and is named as the component's launchable.
set(NAGIX_APP_ID io.github.nagix.Nagix)
set(NAGIX_WEB_URL "https://nagix.github.io/" CACHE STRING
    "Where the project is published; the software centre fetches the screenshots from <url>screenshots/")
if(NOT NAGIX_WEB_URL MATCHES "/$")
  string(APPEND NAGIX_WEB_URL "/")
endif()
set(NAGIX_SCREENSHOTS playing-toons.png playing-8bits.png)
set(NAGIX_METAINFO ${PROJECT_BINARY_DIR}/metainfo/${NAGIX_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/app/nagix.metainfo.xml.in ${NAGIX_METAINFO} @ONLY)
