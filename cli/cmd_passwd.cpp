// passwd: a sealed vault's key under a new password; no document changes.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "sealed_access.h"
#include "vaultaccess.h"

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
    Vault vault = LocateVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return vault.status;
    // Refused before any password is asked: none would help.
    if (const sealed::VaultResult allowed = sealed::PasswordChangeAllowed(vault.dataPath);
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
        Report(NoPasswordText());
        return Exit::Refused;
    }
    // The old password is checked first, so nobody types a new one for nothing.
    if (const sealed::VaultResult unlocked = vault.sealedVault.unlock(vault.dataPath, oldPassword);
        !unlocked.ok()) {
        Report(unlocked.description);
        return unlocked.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                        : Exit::FileError;
    }
    vault.sealedVault.lock();
    if (!Ask(sealed::texts::NewPasswordPrompt(), newPassword) ||
        !Ask(sealed::texts::NewPasswordAgainPrompt(), confirmation))
        return Exit::Refused;
    if (const QString refused = NewPasswordRefusal(newPassword, confirmation);
        !refused.isEmpty()) {
        Report(refused);
        return Exit::Refused;
    }

    VaultLock lock;
    if (const VaultLock::Result locked = lock.take(vault.dataPath);
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        Report(VaultInUseForToolText(vault.dataPath, locked.holder));
        return Exit::Refused;
    }
    const sealed::VaultResult changed =
        sealed::ChangeSealedPassword(vault.dataPath, oldPassword, newPassword);
    if (!changed.ok()) {
        Report(changed.description);
        return changed.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                       : Exit::FileError;
    }
    return WriteAll(STDOUT_FILENO, sealed::texts::PasswordChanged().toUtf8()) ? Exit::Done
                                                                              : Exit::FileError;
}

} // namespace vornak::cli
