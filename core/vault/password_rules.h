// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QString>

namespace vornak {

// A password's characters become key bytes through Windows-1251, as every
// vault's cipher needs. A character that code page lacks would become "?",
// so that "日本語ab" and "???ab" would open the same vault: such a password
// is refused at setup and at every login instead.

// Whether every character of `password` can be a key byte: BadPasswordCharacter
// with the message for the first that cannot.
Outcome CheckPasswordCharacters(const QString &password);

} // namespace vornak
