// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/editor_settings.h"

#include "core/report/messages.h"
#include "core/text/codepage.h"
#include "core/vault/settings.h"
#include "core/vault/settings_key.h"

namespace vornak {

// Keeps three editor settings, the font size, the history switch and the last export folder, as
// single keys of the settings file. Nothing is cached: each call goes back to the file. The font
// functions stand alone, but the folder depends on the switch, which both folder functions ask
// first.
int ReadFontPoints(const QString &settingsFile) {
    const std::optional<int> points = ReadSettingNumber(settingsFile, kFontKey, 2);
    return points && *points >= kMinFontPoints && *points <= kMaxFontPoints ? *points
                                                                            : kDefaultFontPoints;
}

Outcome WriteFontPoints(const QString &settingsFile, int points) {
    if (points < kMinFontPoints || points > kMaxFontPoints)
        return Outcome::failed(Fault::WriteFailed, text::FontSizeRefused(points));
    return WriteSettingKey(settingsFile, kFontKey, QByteArray::number(points));
}

bool ReadHistoryAllowed(const QString &settingsFile) {
    // A missing or unreadable number is an empty optional, which never equals 1, so history is off
    // until it is switched on.
    return ReadSettingNumber(settingsFile, kHistoryKey, 1) == 1;
}

Outcome WriteHistoryAllowed(const QString &settingsFile, bool allowed) {
    const Outcome written = WriteSettingKey(settingsFile, kHistoryKey, allowed ? "1" : "0");
    // Asks ReadSetting directly, because ReadExportFolder would already give "" now that history
    // is stored as 0.
    if (!written.ok() || allowed ||
        ReadSetting(settingsFile, kGeneralSection, kExportFolderKey).isEmpty())
        return written;
    return WriteSettingKey(settingsFile, kExportFolderKey, QByteArray());
}

QString ReadExportFolder(const QString &settingsFile) {
    // Hides a folder still in the file, for instance when blanking it failed after history was
    // switched off.
    if (!ReadHistoryAllowed(settingsFile))
        return QString();
    return ReadSetting(settingsFile, kGeneralSection, kExportFolderKey);
}

Outcome WriteExportFolder(const QString &settingsFile, const QString &folder) {
    if (!ReadHistoryAllowed(settingsFile))
        return {};
    QString missing;
    const QByteArray bytes = ToCodePage(folder, &missing);
    // A line break would end the line early and begin another.
    if (!missing.isEmpty() || bytes.contains('\r') || bytes.contains('\n'))
        return {};
    return WriteSettingKey(settingsFile, kExportFolderKey, bytes);
}

} // namespace vornak
