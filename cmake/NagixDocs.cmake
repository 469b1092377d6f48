# Compresses INPUT into OUTPUT at build time, without the file's name and
# time in the header.
function(nagix_gzip input output comment)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    COMMENT "${comment}"
    VERBATIM)
endfunction()

# Who answers for the package and the release, and where it is published.
# The defaults are placeholders: example.org takes no mail, and nothing is
# served at nagix.github.io. Whoever publishes Nagix gives their own name and
# address, the address of the project's page and where its screenshots lie.
#
# The Maintainer field, the changelog's signature and the copyright file's
# contact:
set(NAGIX_MAINTAINER "Nagix developers <nagix@example.org>" CACHE STRING
    "Name <address> of who publishes the package (Debian's Maintainer field)")
# The package's Homepage, the copyright file's Source and the metainfo's
# homepage:
set(NAGIX_WEB_URL "https://nagix.github.io/" CACHE STRING
    "Where the project is published (Debian's Homepage field, the metainfo's homepage)")
# Where the software centre fetches the two screenshots; empty, the folder
# screenshots/ of NAGIX_WEB_URL.
set(NAGIX_SCREENSHOTS_URL "" CACHE STRING
    "The folder (URL) holding playing-toons.png and playing-8bits.png; empty: <NAGIX_WEB_URL>screenshots/")
if(NOT NAGIX_WEB_URL MATCHES "/$")
  string(APPEND NAGIX_WEB_URL "/")
endif()
if(NAGIX_SCREENSHOTS_URL STREQUAL "")
  set(NAGIX_SCREENSHOTS_URL "${NAGIX_WEB_URL}screenshots/")
elseif(NOT NAGIX_SCREENSHOTS_URL MATCHES "/$")
  string(APPEND NAGIX_SCREENSHOTS_URL "/")
endif()

# The changelog's latest entry is the release: it must carry the project's
# version, and its date is the release date the metainfo shows.
set(NAGIX_CHANGELOG_SOURCE ${PROJECT_SOURCE_DIR}/docs/changelog.in)
file(STRINGS ${NAGIX_CHANGELOG_SOURCE} latest_release LIMIT_COUNT 1)
file(STRINGS ${NAGIX_CHANGELOG_SOURCE} latest_signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT latest_release MATCHES "^nagix \\(([^)]+)\\) ")
  message(FATAL_ERROR "docs/changelog.in: the first line is not \"nagix (<version>) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "docs/changelog.in: the latest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
if(NOT latest_signature MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "docs/changelog.in: the latest entry has no date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  string(PREPEND month 0)
endif()
string(LENGTH "${day}" digits)
if(digits EQUAL 1)
  string(PREPEND day 0)
endif()
set(NAGIX_RELEASE_DATE ${year}-${month}-${day})

# The package's documentation, also installed by a plain install: the
# README (the manual page points to it), the changelog and the copyright
# file in Debian's machine-readable form.
set(NAGIX_CHANGELOG_TEXT ${PROJECT_BINARY_DIR}/doc/changelog)
set(NAGIX_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.gz)
set(NAGIX_COPYRIGHT ${PROJECT_BINARY_DIR}/doc/copyright)
configure_file(${NAGIX_CHANGELOG_SOURCE} ${NAGIX_CHANGELOG_TEXT} @ONLY)
nagix_gzip(${NAGIX_CHANGELOG_TEXT} ${NAGIX_CHANGELOG} "Compressing the changelog")

# The manual page (section 6, games), compressed as Debian ships manual
# pages, and the software centre's description of the game.
set(NAGIX_MAN_SOURCE ${PROJECT_SOURCE_DIR}/docs/nagix.6)
set(NAGIX_MAN_TEXT ${PROJECT_BINARY_DIR}/man/nagix.6)
set(NAGIX_MAN_PAGE ${PROJECT_BINARY_DIR}/man/nagix.6.gz)
configure_file(${NAGIX_MAN_SOURCE} ${NAGIX_MAN_TEXT} @ONLY)
nagix_gzip(${NAGIX_MAN_TEXT} ${NAGIX_MAN_PAGE} "Compressing the manual page")
add_custom_target(nagix_man ALL DEPENDS ${NAGIX_MAN_PAGE} ${NAGIX_CHANGELOG})

# The component id is reverse-DNS, as AppStream asks; the desktop entry keeps
# its plain name "nagix.desktop" and is named as the component's launchable.
set(NAGIX_APP_ID io.github.nagix.Nagix)
set(NAGIX_SCREENSHOTS playing-toons.png playing-8bits.png)
set(NAGIX_METAINFO ${PROJECT_BINARY_DIR}/metainfo/${NAGIX_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/app/nagix.metainfo.xml.in ${NAGIX_METAINFO} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/copyright.in ${NAGIX_COPYRIGHT} @ONLY)
