# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs Vornak as a desktop program: the binary in bin/, a menu entry in
# share/applications, the icon in the hicolor theme where menus look, the
# AppStream metadata that software centres read, the manual pages, and the
# copyright and changelog files. The command-line companion installs itself
# from cli/. Directories follow GNUInstallDirs.
include(GNUInstallDirs)

install(TARGETS vornak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vornak.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vornak.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vornak-32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME vornak.png)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/invalid.vornak.Vornak.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
foreach(page vornak.1 vornak-cli.1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${page} ${PROJECT_BINARY_DIR}/packaging/${page}
                 @ONLY)
  vornak_gzip(${PROJECT_BINARY_DIR}/packaging/${page} ${PROJECT_BINARY_DIR}/packaging/${page}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
vornak_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(vornak_compressed_docs ALL DEPENDS ${vornak_compressed})

set(vornak_docdir ${CMAKE_INSTALL_DATADIR}/doc/vornak)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${vornak_docdir})
