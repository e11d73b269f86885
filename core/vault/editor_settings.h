// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"

#include <QString>

namespace vornak {

// The editor's settings in the section "general" of the settings file, each
// one line written as WriteSettingKey writes it.

// The text's font size in points: "font=POINTS".
inline const QString kFontKey = QStringLiteral("font");
constexpr int kMinFontPoints = 8;
constexpr int kMaxFontPoints = 32;
constexpr int kDefaultFontPoints = 10;
// The stored size; kDefaultFontPoints for a missing file or key or a value
// that is not a whole number from kMinFontPoints to kMaxFontPoints.
int ReadFontPoints(const QString &settingsFile);
Outcome WriteFontPoints(const QString &settingsFile, int points);

// Whether the user lets the program remember where files went ("history=1");
// without it nothing of the kind is written, and "history=0" forgets the
// folder that was kept.
inline const QString kHistoryKey = QStringLiteral("history");
bool ReadHistoryAllowed(const QString &settingsFile);
Outcome WriteHistoryAllowed(const QString &settingsFile, bool allowed);

// The folder of the last export, kept only while history is allowed:
// "exportdir=PATH" in the code page. "" when none is kept.
inline const QString kExportFolderKey = QStringLiteral("exportdir");
QString ReadExportFolder(const QString &settingsFile);
// Nothing is written (and that is no failure) while history is not allowed,
// nor for a folder the code page cannot spell.
Outcome WriteExportFolder(const QString &settingsFile, const QString &folder);

} // namespace vornak
