// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"

#include <QString>

namespace vornak {

// How long the program may go without keyboard or mouse input before it
// freezes: the key "idle" of the section "general" of the settings file, in
// whole minutes. 0 means never.
inline const QString kIdleKey = QStringLiteral("idle");
constexpr int kIdleNever = 0;
// The longest wait a timer can hold (its interval is a signed 32-bit count of
// milliseconds).
constexpr int kMaxIdleMinutes = 35791;

// The minutes read with ReadSetting, so its prefix and letter-case rules hold.
// A missing file or key, or a value that is not a plain decimal number from 0
// to kMaxIdleMinutes (spaces around it aside), gives kIdleNever: a setting the
// program cannot read never freezes by surprise.
int ReadIdleMinutes(const QString &settingsFile);

// Stores `minutes` (0 to kMaxIdleMinutes) so that ReadIdleMinutes gives it
// back, one line changed or added as WriteSettingKey does. WriteFailed with
// the reason.
Outcome WriteIdleMinutes(const QString &settingsFile, int minutes);

} // namespace vornak
