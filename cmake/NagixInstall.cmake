# Installing puts the program and its data in one folder of its own (the
# game keeps "scores.txt" beside its executable, so that folder must be
# writable by the player: the default prefix is ~/.local), a launcher on the
# PATH, a desktop entry and an icon.
include(GNUInstallDirs)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()
set(NAGIX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/nagix)

install(TARGETS nagix RUNTIME DESTINATION ${NAGIX_INSTALL_DIR})
install(FILES ${NAGIX_DATA_FILES} DESTINATION ${NAGIX_INSTALL_DIR})

# Never overwrite an installed hall of fame; the launcher is a link, which
# the game follows back to its own folder.
install(CODE "
  set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${NAGIX_INSTALL_DIR}\")
  if(NOT EXISTS \"\${dir}/scores.txt\")
    file(INSTALL \"${CMAKE_SOURCE_DIR}/data/scores.txt\" DESTINATION \"\${dir}\")
  endif()
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"\${dir}/nagix\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/nagix\" SYMBOLIC)
")

# The desktop entry names the program by its installed path, known only
# when installing (the prefix may be given to cmake --install).
install(CODE "
  set(NAGIX_INSTALLED_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${NAGIX_INSTALL_DIR}/nagix\")
  configure_file(\"${CMAKE_SOURCE_DIR}/app/nagix.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/nagix.desktop\" @ONLY)
")
install(FILES ${CMAKE_SOURCE_DIR}/data/nagix.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
