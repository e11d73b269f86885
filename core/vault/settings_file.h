// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"
#include "core/vault/vault_files.h"

#include <QString>

namespace vornak {

// The settings file's one entry for the vault: "path" in "[general]", the
// data directory with its final separator. Read with ReadSetting's rules
// (settings.h), so a header in capitals or a longer word that begins with
// the key still counts; "" when there is none or the file cannot be read.
QString ReadDataPath(const QString &settingsFile);
// The same, or why the settings file gives none: NoSettings when there is
// no settings file, SettingsUnreadable (why: the message) when one is there
// and cannot be read (ReadSettingsFile).
Result<QString> DataPathInSettings(const QString &settingsFile);

// Replaces the settings file as a whole with "[general]", CR LF, "path=",
// `dataPath` and CR LF, in the code page; readable by its owner alone. A
// link is followed, anything but a regular file refused. WriteFailed with
// the reason.
Outcome WriteDataPath(const QString &settingsFile, const QString &dataPath);

} // namespace vornak
