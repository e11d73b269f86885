// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QByteArray>
#include <QString>

namespace vornak {

// The largest settings file read. The program writes a few dozen bytes; a
// larger one is not a settings file, and reading a huge one would hold it
// in memory several times over.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

// The settings file's bytes. A link is followed; only a regular file of at
// most kMaxSettingsBytes is read, and nothing waits (a named pipe, a device
// or a socket is refused without being read). Fault::NoSettings when there
// is no file; Fault::SettingsUnreadable otherwise, `why` the whole message
// (the file and the system's reason, or what the path is instead). A
// settings file that cannot be read names a vault nobody may lose: it is
// reported, never taken for a first start.
Result<QByteArray> ReadSettingsFile(const QString &file);

// The value of `key` in `section` of a settings file, or "" when there is none
// or anything fails. Never reports. Matching is by prefix and letter case is
// folded by the user's locale: a header "[GENERAL]..." opens the section, a
// line "PATHWAY=x" answers the key "path" with "WAY=x" minus its first
// character. The key search does not stop at a later section header. Lines end
// only at CR, so a file with bare LF line ends is one line.
QString ReadSetting(const QString &file, const QString &section, const QString &key);
// The same in the bytes of a settings file already read.
QString SettingIn(const QByteArray &bytes, const QString &section, const QString &key);

} // namespace vornak
