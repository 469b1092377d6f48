# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh
# does it all) gives nagix_<version>_<arch>.deb, which installs the game
# under /usr: the program and its data in /usr/lib/nagix, the launcher in
# /usr/games, the desktop entry, icons, metainfo and manual page in
# /usr/share, the README, changelog and copyright in /usr/share/doc/nagix.
# Built from one commit with SOURCE_DATE_EPOCH set (scripts/package.sh sets
# it from the last commit), the package is the same to the byte wherever and
# whenever it is made.
set(CPACK_GENERATOR DEB)
# The values below reach CPack as written (quotes and semicolons included).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME nagix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Nagix")
set(CPACK_PACKAGE_CONTACT ${NAGIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${NAGIX_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
# Folders 0755 whatever the umask of who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${NAGIX_WEB_URL})
# The synopsis, then the long description: CPack puts the synopsis on the
# field's first line and indents each line of the text by one space.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game for one or two players, in French")
set(NAGIX_PACKAGE_DESCRIPTION ${PROJECT_SOURCE_DIR}/docs/package-description.txt)
file(READ ${NAGIX_PACKAGE_DESCRIPTION} CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NAGIX_PACKAGE_DESCRIPTION})
# Shared libraries (Qt, the C++ run-time) are found by dpkg-shlibdeps.
# What the program loads without linking it is named here: SDL for the
# sound and the pads (loaded at the first sound or pad, at least
# NAGIX_SDL_OLDEST), Qt's X11 platform plugin and a font for the texts;
# Qt's Wayland plugin, which lets the game run natively on a Wayland
# desktop rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= ${NAGIX_SDL_OLDEST}), qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
