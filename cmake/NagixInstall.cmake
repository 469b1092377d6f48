# Installing puts the program and its data in one folder of its own, a
# launcher on the PATH, a desktop entry, icons, the software centre's
# description and the manual page in English and French. By default into the player's own ~/.local;
# under /usr (the Debian package) the game folder is read-only to players,
# and the game keeps each player's scores in the player's own data folder.
# Every file written is listed in install_manifest.txt.
include(GNUInstallDirs)
if(PROJECT_IS_TOP_LEVEL AND CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()
set(NAGIX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/nagix)

install(TARGETS nagix RUNTIME DESTINATION ${NAGIX_INSTALL_DIR})
install(FILES ${NAGIX_DATA_FILES} DESTINATION ${NAGIX_INSTALL_DIR})
foreach(size IN LISTS NAGIX_ICON_SIZES)
  install(FILES ${NAGIX_ICON_DIR}/${size}x${size}/${NAGIX_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${NAGIX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${NAGIX_MAN_PAGE_FR} DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man6)
install(FILES ${NAGIX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${NAGIX_CHANGELOG} ${NAGIX_COPYRIGHT}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nagix)
list(TRANSFORM NAGIX_SCREENSHOTS PREPEND ${PROJECT_SOURCE_DIR}/docs/ OUTPUT_VARIABLE NAGIX_SCREENSHOT_FILES)
install(FILES ${NAGIX_SCREENSHOT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/nagix/screenshots)

# The shipped hall of fame, the launcher and the desktop entry depend on the
# prefix given when installing (cmake --install --prefix, CPack's /usr).
install(CODE "
  set(NAGIX_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(NAGIX_STAGING_DIR \"${PROJECT_BINARY_DIR}/install-staging\")
  set(NAGIX_INSTALL_DIR \"${NAGIX_INSTALL_DIR}\")
  set(NAGIX_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(NAGIX_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(NAGIX_APP_ID \"${NAGIX_APP_ID}\")
  set(NAGIX_SUMMARY \"${NAGIX_SUMMARY}\")
  set(NAGIX_SUMMARY_FR \"${NAGIX_SUMMARY_FR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/NagixInstallSteps.cmake\")
")
