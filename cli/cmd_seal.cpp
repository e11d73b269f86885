// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
    const std::unique_ptr<Vault> vault = OpenVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    vault->service->lock(); // sealing opens the key file itself
    const QString &dataPath = vault->dataPath();
    const bool wasSealed =
        vault->service->isSealed() && !QFileInfo::exists(dataPath + kVerifierFile);

    // The program logged in would save documents of the old kind over the
    // sealed ones; held until the last document is done.
    VaultLock lock;
    if (const VaultLock::Result locked = lock.take(dataPath);
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        Report(VaultInUseForToolText(dataPath, locked.holder));
        return Exit::Refused;
    }
    const bool terminal = isatty(STDERR_FILENO);
    const sealed::SealOutcome sealed =
        sealed::SealVault(dataPath, vault->state.Password, [terminal](int done, int total) {
            if (terminal && total > 0)
                WriteAll(STDERR_FILENO, ('\r' + sealed::texts::SealProgress(done, total) +
                                         (done == total ? QStringLiteral("\n") : QString()))
                                            .toUtf8());
        });
    if (!sealed.result.ok()) {
        Report(sealed.result.description);
        return sealed.result.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                            : Exit::FileError;
    }
    const QString done = wasSealed && sealed.total == 0
                             ? sealed::texts::NothingToSeal(dataPath)
                             : sealed::texts::Sealed(dataPath, sealed.converted);
    return WriteAll(STDOUT_FILENO, done.toUtf8()) ? Exit::Done : Exit::FileError;
}

} // namespace vornak::cli
