// seal: the vault of the old kind rewritten as a sealed one, under the same password.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/vault.h"
#include "core/vault_lock.h"

#include <QFileInfo>

#include <unistd.h>

namespace vornak::cli {

Exit RunSeal(const Arguments &arguments) {
    Vault vault = OpenVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return vault.status;
    vault.sealedVault.lock(); // sealing opens the key file itself
    const bool wasSealed = vault.sealed && !QFileInfo::exists(vault.dataPath + kVerifierFile);

    // The program logged in would save documents of the old kind over the
    // sealed ones; held until the last document is done.
    VaultLock lock;
    if (const VaultLock::Result locked = lock.take(vault.dataPath);
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        Report(VaultInUseForToolText(vault.dataPath, locked.holder));
        return Exit::Refused;
    }
    const bool terminal = isatty(STDERR_FILENO);
    const sealed::SealOutcome sealed =
        sealed::SealVault(vault.dataPath, vault.password, [terminal](int done, int total) {
            if (terminal && total > 0)
                WriteAll(STDERR_FILENO,
                         ('\r' + sealed::texts::SealProgress(done, total) +
                          (done == total ? QStringLiteral("\n") : QString()))
                             .toUtf8());
        });
    if (!sealed.result.ok()) {
        Report(sealed.result.description);
        return sealed.result.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                             : Exit::FileError;
    }
    const QString done = wasSealed && sealed.total == 0
                             ? sealed::texts::NothingToSeal(vault.dataPath)
                             : sealed::texts::Sealed(vault.dataPath, sealed.converted);
    return WriteAll(STDOUT_FILENO, done.toUtf8()) ? Exit::Done : Exit::FileError;
}

} // namespace vornak::cli
