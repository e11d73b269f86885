// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// The notice on the splash, the login screen and in the about box: the
// project itself and the year of this release. It names no web address: the
// project has none of its own.
inline const QString kMakerNotice = QStringLiteral("© 2026, разработчики Vornak");

// The about box's word on the licence: free to share and change under the
// GPL, no warranty, and where the licence's text is.
inline const QString kLicenceNotice =
    QStringLiteral("Свободная программа: её можно распространять и изменять\r\n"
                   "на условиях GNU General Public License версии 3 или\r\n"
                   "(по вашему выбору) любой более поздней версии.\r\n"
                   "Программа распространяется БЕЗ КАКИХ-ЛИБО ГАРАНТИЙ.\r\n"
                   "Текст лицензии: файл LICENSE исходных текстов,\r\n"
                   "в пакете - /usr/share/doc/vornak/copyright.");

} // namespace vornak
