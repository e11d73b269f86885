// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/vault_lock.h"

#include <QString>

namespace vornak {

// What the two programs tell the user about the vault's lock.
enum class LockAudience {
    Program, // the program with the windows, which ends or asks
    Tool,    // vornak-cli, which refuses
};

// Who has the vault: `holder`, in one sentence or two.
QString LockHolderText(const QString &dataPath, const LockHolder &holder);
// Why the vault cannot be used now: `holder` has it. For the program and
// a holder elsewhere (or unknown), the question whether to open it anyway.
QString LockHeldText(const QString &dataPath, const LockHolder &holder, LockAudience audience);
// Whether the user may choose to go on despite `holder`: a lock of another
// computer, or one that says nothing, may be left by a program that no
// longer runs; one of this computer's running programs may not.
bool MayTakeLockAnyway(const LockHolder &holder);

// What happened to the held lock, told once.
QString LockEventText(const QString &dataPath, const LockEvent &event);

} // namespace vornak
