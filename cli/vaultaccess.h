// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "arguments.h"
#include "exitcode.h"

#include "core/report/outcome.h"
#include "core/vault/state.h"
#include "core/vault/vault_lock.h"
#include "core/vault/vault_service.h"

#include <QString>

#include <memory>

namespace vornak::cli {

// The vault as the program finds it, for a settings file the user may name
// (the program always reads "vornak.ini" in the working directory). Every
// step reports its own failure on standard error.

struct Vault {
    Exit status = Exit::Done; // Done when the vault was found (and opened, once unlocked)
    State state;              // DataPath ends with the separator
    std::unique_ptr<VaultService> service;

    explicit Vault(const QString &settingsFile)
        : service(std::make_unique<VaultService>(state, settingsFile)) {}
    const QString &dataPath() const { return state.DataPath; }
};

// Finds the data directory the settings file names and checks it as the
// login does; then the password is asked and checked against the verifier.
// Split in two, so a command can refuse a bad name or a missing file before
// it asks for the password.
std::unique_ptr<Vault> LocateVault(const QString &settingsFile);
Exit UnlockVault(Vault &vault);
std::unique_ptr<Vault> OpenVault(const QString &settingsFile);

// Takes the vault's lock for a command that writes: waits up to two seconds
// for another vornak-cli's write, takes another computer's lock over only
// when the command line says --take-lock. Done, or the refusal reported.
// What happens to the lock meanwhile is reported as it is noticed.
Exit LockVault(VaultLock &lock, const QString &dataPath, const Arguments &arguments);

// The exit status for a failed outcome of the core.
Exit ExitFor(const Outcome &outcome);

// The texts for failures the tool shares with the program.
QString ReadFailureText(const QString &description);
QString DecodeFileText();

} // namespace vornak::cli
