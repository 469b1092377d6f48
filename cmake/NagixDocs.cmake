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
# The metainfo's addresses of the sources and of the bug tracker:
set(NAGIX_VCS_URL "https://github.com/nagix/nagix" CACHE STRING
    "Where the sources can be browsed (the metainfo's vcs-browser)")
set(NAGIX_BUGS_URL "https://github.com/nagix/nagix/issues" CACHE STRING
    "Where bugs are reported (the metainfo's bugtracker)")
# Where the software centre fetches the two screenshots; empty, the folder
# screenshots/ of NAGIX_WEB_URL.
set(NAGIX_SCREENSHOTS_URL "" CACHE STRING
    "The folder (URL) holding playing-toons.png and playing-8bits.png; empty: <NAGIX_WEB_URL>screenshots/")
# The software centre writes to the Maintainer's address about the
# metainfo (its update_contact).
if(NOT NAGIX_MAINTAINER MATCHES "^[^<>]+ <([^<> ]+@[^<> ]+)>$")
  message(FATAL_ERROR "NAGIX_MAINTAINER is not \"Name <address>\": ${NAGIX_MAINTAINER}")
endif()
set(NAGIX_UPDATE_CONTACT ${CMAKE_MATCH_1})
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
# pages: the English one, which `man` shows by default, and the French one,
# which it shows in a French locale. Both carry the release's date.
set(NAGIX_MAN_PAGE ${PROJECT_BINARY_DIR}/man/nagix.6.gz)
set(NAGIX_MAN_PAGE_FR ${PROJECT_BINARY_DIR}/man/fr/nagix.6.gz)
foreach(page IN ITEMS nagix.6:man/nagix.6 nagix.fr.6:man/fr/nagix.6)
  string(REPLACE ":" ";" page ${page})
  list(GET page 0 source)
  list(GET page 1 text)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${source} ${PROJECT_BINARY_DIR}/${text} @ONLY)
  nagix_gzip(${PROJECT_BINARY_DIR}/${text} ${PROJECT_BINARY_DIR}/${text}.gz "Compressing the manual page ${text}")
endforeach()
add_custom_target(nagix_man ALL DEPENDS ${NAGIX_MAN_PAGE} ${NAGIX_MAN_PAGE_FR} ${NAGIX_CHANGELOG})

# The software centre's description of the game: who makes it, as the
# software centre names them, and the one line it shows under the game's
# name, also the desktop entry's comment (at most 35 characters, as Flathub
# asks).
set(NAGIX_DEVELOPER_ID io.github.nagix)
set(NAGIX_DEVELOPER_NAME "Nagix developers")
set(NAGIX_SUMMARY "Steer the snake and beat the clock")
set(NAGIX_SUMMARY_FR "Guidez le serpent, battez le chrono")

set(NAGIX_SCREENSHOTS playing-toons.png playing-8bits.png)
set(NAGIX_METAINFO ${PROJECT_BINARY_DIR}/metainfo/${NAGIX_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/app/nagix.metainfo.xml.in ${NAGIX_METAINFO} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/copyright.in ${NAGIX_COPYRIGHT} @ONLY)
