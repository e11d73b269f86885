# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What an install puts where (directories as GNUInstallDirs says). Always:
# vornak-cli's manual page and its bash completion,
# and the copyright and changelog. With the desktop program: its manual
# page, a menu entry in share/applications, the icon in the hicolor theme
# where menus look, and the AppStream metadata that software centres read.
# The programs install themselves from app/ and cli/. debian/*.install split
# the result between the packages vornak and vornak-cli.
include(GNUInstallDirs)

if(VORNAK_GUI)
  install(TARGETS vornak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vornak.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/vornak.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/vornak-32.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
          RENAME vornak.png)
  install(FILES ${VORNAK_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Manual pages and the changelog are installed compressed, as man and Debian
# expect; -n keeps the name and time out of the archive, so a build gives the
# same bytes every time.
set(vornak_compressed)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
function(vornak_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(vornak_compressed ${vornak_compressed} ${output} PARENT_SCOPE)
endfunction()
# The manual pages name the version CMake has.
set(vornak_pages vornak-cli.1)
if(VORNAK_GUI)
  list(APPEND vornak_pages vornak.1)
endif()
foreach(page IN LISTS vornak_pages)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${page} ${PROJECT_BINARY_DIR}/packaging/${page}
                 @ONLY)
  vornak_gzip(${PROJECT_BINARY_DIR}/packaging/${page} ${PROJECT_BINARY_DIR}/packaging/${page}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
vornak_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(vornak_compressed_docs ALL DEPENDS ${vornak_compressed})

# The bash completion of vornak-cli, which cli/ writes from the tool's
# command table (VORNAK_CLI_BASH_COMPLETION names the file); bash-completion
# loads it by the command's name.
if(VORNAK_CLI_BASH_COMPLETION)
  install(FILES ${VORNAK_CLI_BASH_COMPLETION}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vornak-cli)
endif()

set(vornak_docdir ${CMAKE_INSTALL_DATADIR}/doc/vornak)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${vornak_docdir})
