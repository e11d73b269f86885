// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// A password's characters become key bytes through Windows-1251, as every
// vault's cipher needs. A character that code page lacks would become "?",
// so that "日本語ab" and "???ab" would open the same vault: such a password
// is refused at setup and at every login instead.

// The message for the first character of `password` that cannot be a key
// byte, or "" when every one can.
QString PasswordCharacterRefusal(const QString &password);

} // namespace vornak
