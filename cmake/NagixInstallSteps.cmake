# The install steps that depend on the prefix known only when installing.
# Included by cmake_install.cmake with NAGIX_SOURCE_DIR, NAGIX_STAGING_DIR,
# NAGIX_INSTALL_DIR, NAGIX_BINDIR, NAGIX_DATADIR, NAGIX_APP_ID and the
# summaries NAGIX_SUMMARY and NAGIX_SUMMARY_FR set. Each file goes
# through file(INSTALL), which honours DESTDIR and lists it in the manifest.
include("${NAGIX_SOURCE_DIR}/cmake/DesktopEntry.cmake")

set(game_dir "${CMAKE_INSTALL_PREFIX}/${NAGIX_INSTALL_DIR}")
string(MD5 install_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staging "${NAGIX_STAGING_DIR}/${install_key}")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}")

# A player's hall of fame is never overwritten by a reinstall. It is still
# listed, so that uninstalling removes the game's folder whole.
set(installed_scores "$ENV{DESTDIR}${game_dir}/scores.txt")
if(EXISTS "${installed_scores}")
  message(STATUS "Keeping: ${installed_scores}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed_scores}")
else()
  file(INSTALL "${NAGIX_SOURCE_DIR}/data/scores.txt" DESTINATION "${game_dir}")
endif()

# Debian's layout for games: under /usr and /usr/local the launcher goes in
# games/, which is on every user's PATH; elsewhere (~/.local) in bin/. The
# link is relative, so it holds inside a package or a staging root.
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  set(launcher_dir games)
else()
  set(launcher_dir "${NAGIX_BINDIR}")
endif()
file(RELATIVE_PATH launcher_target "/prefix/${launcher_dir}" "/prefix/${NAGIX_INSTALL_DIR}/nagix")
file(CREATE_LINK "${launcher_target}" "${staging}/nagix" SYMBOLIC)
file(INSTALL "${staging}/nagix" DESTINATION "${CMAKE_INSTALL_PREFIX}/${launcher_dir}")

nagix_desktop_exec_value(NAGIX_DESKTOP_EXEC "${game_dir}/nagix")
configure_file("${NAGIX_SOURCE_DIR}/app/nagix.desktop.in" "${staging}/${NAGIX_APP_ID}.desktop" @ONLY)
file(INSTALL "${staging}/${NAGIX_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/${NAGIX_DATADIR}/applications")
