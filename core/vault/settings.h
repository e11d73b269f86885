// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// The value of `key` in `section` of a settings file, or "" when there is none
// or anything fails. Never reports. Matching is by prefix and letter case is
// folded by the user's locale: a header "[GENERAL]..." opens the section, a
// line "PATHWAY=x" answers the key "path" with "WAY=x" minus its first
// character. The key search does not stop at a later section header. Lines end
// only at CR, so a file with bare LF line ends is one line.
QString ReadSetting(const QString &file, const QString &section, const QString &key);

} // namespace vornak
