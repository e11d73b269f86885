# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package, made by CPack from what cmake/Install.cmake and cli/
# install: scripts/package.sh builds it. Depends names what the program needs
# at run time beyond the shared libraries it links (which dpkg-shlibdeps adds):
#   qt6-qpa-plugins        Qt's platform plugins (xcb, wayland, offscreen)
#   qt6-translations-l10n  Qt's own Russian texts for the standard dialogs
#   fonts-liberation2      "MS Sans Serif" of the windows (Liberation Sans)
#   fonts-dejavu-core      the default face, and the stand-in for Tahoma
#   fonts-wine             Tahoma, the login screen's title
# Keep it in step with the "run" list of scripts/install-deps.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vornak developers")
set(CPACK_PACKAGE_CONTACT "The Vornak developers <developers@vornak.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "notebook that keeps text documents enciphered")
set(CPACK_PACKAGE_DESCRIPTION
  "Vornak is a single-user desktop notebook that keeps private text documents
enciphered on disk under one password; its interface is in Russian. A
full-screen login screen asks for the password at every start, and one button
hides every window behind it and forgets the password at once.

vornak-cli reads and writes the same documents from a terminal, for backups
and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip-sections.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core, fonts-wine")
# Icon themes drawn in SVG (the file dialog's icons on most desktops).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6svg6")

include(CPack)
