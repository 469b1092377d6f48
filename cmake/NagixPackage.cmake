# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh
# does it all) gives nagix_<version>_<arch>.deb, which installs the game
# under /usr: the program and its data in /usr/lib/nagix, the launcher in
# /usr/games, the desktop entry, icons, metainfo and manual page in
# /usr/share.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nagix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Nagix")
set(CPACK_PACKAGE_CONTACT "Nagix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game for one or two players, in French")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${NAGIX_WEB_URL})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "snake game for one or two players, in French
 Steer a snake with the arrow keys across a playfield, eat every food cell
 of the level before the clock passes 9999, and never bite your own tail.
 Five levels play in a cycle, each faster than the last; bonuses for the
 food eaten and the time left; a hall of fame of the ten best scores; two
 drawing styles, cartoon \"Toons\" and retro \"8 bits des années 80\".")
# Shared libraries (Qt, SDL, the C++ run-time) are found by dpkg-shlibdeps.
# What the program loads without linking it is named here: Qt's X11
# platform plugin, and a font for the texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")

include(CPack)
