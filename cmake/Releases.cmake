# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The version is written once, in project(). Every release also has an entry
# at the top of packaging/changelog (the program's own changelog, in
# Debian's format) and of debian/changelog (the Debian package's, with its
# revision after a "-"); configuring fails when either names another
# version. The AppStream metadata's release list is made from
# packaging/changelog, every entry with its date and its items.
# scripts/new-version.sh raises the version and writes both entries.

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog vornak_changelog)
file(READ ${PROJECT_SOURCE_DIR}/debian/changelog vornak_debian_changelog)
string(REGEX MATCH "^[^\n]*" vornak_changelog_top "${vornak_changelog}")
string(REGEX MATCH "^[^\n]*" vornak_debian_top "${vornak_debian_changelog}")
string(REPLACE "." "\\." vornak_version_pattern "${PROJECT_VERSION}")
if(NOT vornak_changelog_top MATCHES "^vornak \\(${vornak_version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${vornak_changelog_top}\": its first "
                      "entry must be version ${PROJECT_VERSION}, as project() says")
endif()
if(NOT vornak_debian_top MATCHES "^vornak \\(${vornak_version_pattern}-[0-9.]+\\) ")
  message(FATAL_ERROR "debian/changelog begins with \"${vornak_debian_top}\": its first entry "
                      "must be version ${PROJECT_VERSION}-REVISION, as project() says")
endif()

# "Sat, 26 Dec 2026 03:00:00 +0000" as 2026-12-26.
function(vornak_iso_date rfc2822 out)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT rfc2822 MATCHES "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])")
    message(FATAL_ERROR "packaging/changelog: no date in \"${rfc2822}\"")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  foreach(part day month)
    if(${part} LESS 10)
      set(${part} "0${${part}}")
    endif()
  endforeach()
  set(${out} "${year}-${month}-${day}" PARENT_SCOPE)
endfunction()

function(vornak_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Each entry: a "vornak (VERSION) ..." line, items starting "  * " and going
# on in lines indented further, and a " -- NAME  DATE" line. The text is
# walked line by line as a string: a CMake list would split lines at ";".
set(releases "")
set(item "")
set(rest "${vornak_changelog}")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
  if(line MATCHES "^  \\* " OR line MATCHES "^ -- ")
    if(NOT item STREQUAL "")
      vornak_xml_text("${item}" item)
      string(APPEND releases "          <li>${item}</li>\n")
      set(item "")
    endif()
  endif()
  if(line MATCHES "^vornak \\(([^)]+)\\)")
    string(APPEND releases "    <release version=\"${CMAKE_MATCH_1}\" date=\"@DATE@\">\n"
                           "      <description>\n        <ul>\n")
  elseif(line MATCHES "^  \\* (.*)$")
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*>  (.*)$")
    vornak_iso_date("${CMAKE_MATCH_1}" date)
    string(REPLACE "@DATE@" "${date}" releases "${releases}")
    string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
  endif()
endwhile()
string(REGEX REPLACE "\n$" "" VORNAK_APPSTREAM_RELEASES "${releases}")
set(VORNAK_METAINFO ${PROJECT_BINARY_DIR}/packaging/invalid.vornak.Vornak.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/invalid.vornak.Vornak.metainfo.xml.in
               ${VORNAK_METAINFO} @ONLY)
