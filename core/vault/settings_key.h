// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vornak {

// The section of the settings file that holds the program's own keys.
inline const QString kGeneralSection = QStringLiteral("general");

// Stores `value` (code-page bytes) as the value of `key` in the section
// "general" of the settings file so that ReadSetting gives it back, leaving
// every other line of the file byte for byte as it was: the value of the
// line ReadSetting would find is replaced, or "key=value" and CR LF is added
// at the end of the section (a section is added at the end of the file when
// there is none). The file is replaced as a whole and readable by its owner
// alone; one that was not there is made so. WriteFailed with the reason.
Outcome WriteSettingKey(const QString &settingsFile, const QString &key, const QByteArray &value);

// The value of `key` in "general" as ReadSetting finds it, when it is a plain
// decimal number (spaces around it aside) of at most `maxDigits` digits.
std::optional<int> ReadSettingNumber(const QString &settingsFile, const QString &key,
                                     int maxDigits = 5);

// The bytes of a settings file with that change made, nothing written.
QByteArray WithSettingKey(QByteArray bytes, const QString &key, const QByteArray &value);

} // namespace vornak
