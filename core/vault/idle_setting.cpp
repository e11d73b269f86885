// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/idle_setting.h"

#include "core/report/messages.h"
#include "core/vault/settings_key.h"

namespace vornak {

// Stores the idle limit in minutes, refusing a value out of range on writing and reading one above
// the maximum as kIdleNever, not as the nearest limit.
int ReadIdleMinutes(const QString &settingsFile) {
    const std::optional<int> minutes = ReadSettingNumber(settingsFile, kIdleKey);
    return minutes && *minutes <= kMaxIdleMinutes ? *minutes : kIdleNever;
}

Outcome WriteIdleMinutes(const QString &settingsFile, int minutes) {
    // The maximum is 2,147,460,000 ms; one minute more would pass 2,147,483,647.
    if (minutes < 0 || minutes > kMaxIdleMinutes)
        return Outcome::failed(Fault::WriteFailed, text::IdleTimeRefused(minutes));
    return WriteSettingKey(settingsFile, kIdleKey, QByteArray::number(minutes));
}

} // namespace vornak
