// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// passwd: a sealed vault's key under a new password; no document changes.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "vaultaccess.h"

#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"

#include <unistd.h>

namespace vornak::cli {
namespace {

// A password line, or why there is none (reported).
bool Ask(const QString &prompt, SecretText &password) {
    TypedPassword typed = AskPassword(prompt);
    if (typed.given && !typed.decoded) {
        Report(UndecodablePasswordText());
        return false;
    }
    password = std::move(typed.text);
    return true;
}

} // namespace

Exit RunPasswd(const Arguments &arguments) {
    const std::unique_ptr<Vault> vault = LocateVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    VaultService &service = *vault->service;
    const QString &dataPath = vault->dataPath();
    // Refused before any password is asked: none would help.
    if (const Outcome allowed = service.passwordChangeAllowed(); !allowed.ok()) {
        Report(allowed.why);
        return Exit::Refused;
    }
    SecretText oldPassword, newPassword, confirmation;

    if (!Ask(text::OldPasswordPrompt(), oldPassword))
        return Exit::Refused;
    if (oldPassword.isEmpty()) {
        Report(text::kNoPasswordTyped);
        return Exit::Refused;
    }
    // The old password is checked first, so nobody types a new one for nothing.
    if (const Outcome confirmed = service.confirmPassword(oldPassword.get()); !confirmed.ok()) {
        Report(confirmed.why);
        return confirmed.fault == Fault::KeyRefused ? Exit::Refused : Exit::FileError;
    }
    if (!Ask(text::NewPasswordPrompt(), newPassword) ||
        !Ask(text::NewPasswordAgainPrompt(), confirmation))
        return Exit::Refused;
    if (const Outcome refused =
            VaultService::checkNewPassword(newPassword.get(), confirmation.get());
        !refused.ok()) {
        ShowSetupOutcome(refused);
        return Exit::Refused;
    }

    VaultLock lock(LockProgram::Tool);
    if (const Exit locked = LockVault(lock, dataPath, arguments); locked != Exit::Done)
        return locked;
    if (const Outcome changed = service.changePassword(oldPassword.get(), newPassword.get());
        !changed.ok()) {
        Report(changed.why);
        return changed.fault == Fault::KeyRefused ? Exit::Refused : Exit::FileError;
    }
    return WriteAll(STDOUT_FILENO, text::PasswordChanged().toUtf8()) ? Exit::Done : Exit::FileError;
}

} // namespace vornak::cli
