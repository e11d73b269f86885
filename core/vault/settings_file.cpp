// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/settings_file.h"

#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/vault/settings.h"

namespace vornak {

// Keeps the vault's data directory in one settings entry, with two readers over the same lookup
// and one writer. ReadDataPath turns a failed read into "", while DataPathInSettings passes the
// fault on.
QString ReadDataPath(const QString &settingsFile) {
    return ReadSetting(settingsFile, QStringLiteral("general"), QStringLiteral("path"));
}

Result<QString> DataPathInSettings(const QString &settingsFile) {
    const Result<QByteArray> read = ReadSettingsFile(settingsFile);
    if (!read.ok())
        return Outcome(read);
    // A readable file without the entry still succeeds, with an empty string.
    return Result<QString>(
        SettingIn(read.value, QStringLiteral("general"), QStringLiteral("path")));
}

// Other keys in the file are lost; WriteSettingKey keeps them.
Outcome WriteDataPath(const QString &settingsFile, const QString &dataPath) {
    return WriteRaw(settingsFile,
                    QStringLiteral("[general]") + text::CRLF + QStringLiteral("path=") + dataPath +
                        text::CRLF,
                    WriteKind::Settings);
}

} // namespace vornak
