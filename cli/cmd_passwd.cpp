// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// passwd: a sealed vault's key under a new password; no document changes.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "sealed_access.h"
#include "vaultaccess.h"

#include "core/messages.h"
#include "core/reports.h"
#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/secret.h"
#include "core/vault_lock.h"

#include <unistd.h>

namespace vornak::cli {
namespace {

// A password line, or why there is none (reported).
bool Ask(const QString &prompt, QString &password) {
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
    const QString &dataPath = vault->dataPath();
    // Refused before any password is asked: none would help.
    if (const sealed::VaultResult allowed = sealed::PasswordChangeAllowed(dataPath);
        !allowed.ok()) {
        Report(allowed.description);
        return Exit::Refused;
    }
    QString oldPassword, newPassword, confirmation;
    struct Wipe {
        QString &a, &b, &c;
        ~Wipe() { WipeString(a), WipeString(b), WipeString(c); }
    } wipe{oldPassword, newPassword, confirmation};

    if (!Ask(sealed::texts::OldPasswordPrompt(), oldPassword))
        return Exit::Refused;
    if (oldPassword.isEmpty()) {
        Report(text::kNoPasswordTyped);
        return Exit::Refused;
    }
    // The old password is checked first, so nobody types a new one for nothing.
    sealed::SealedVault keys;
    if (const sealed::VaultResult unlocked = keys.unlock(dataPath, oldPassword); !unlocked.ok()) {
        Report(unlocked.description);
        return unlocked.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                       : Exit::FileError;
    }
    keys.lock();
    if (!Ask(sealed::texts::NewPasswordPrompt(), newPassword) ||
        !Ask(sealed::texts::NewPasswordAgainPrompt(), confirmation))
        return Exit::Refused;
    if (const Outcome refused = VaultService::checkNewPassword(newPassword, confirmation);
        !refused.ok()) {
        ShowSetupOutcome(refused);
        return Exit::Refused;
    }

    VaultLock lock;
    if (const VaultLock::Result locked = lock.take(dataPath);
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        Report(VaultInUseForToolText(dataPath, locked.holder));
        return Exit::Refused;
    }
    const sealed::VaultResult changed =
        sealed::ChangeSealedPassword(dataPath, oldPassword, newPassword);
    if (!changed.ok()) {
        Report(changed.description);
        return changed.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                      : Exit::FileError;
    }
    return WriteAll(STDOUT_FILENO, sealed::texts::PasswordChanged().toUtf8()) ? Exit::Done
                                                                              : Exit::FileError;
}

} // namespace vornak::cli
