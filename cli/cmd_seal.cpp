// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// seal: the vault of the old kind rewritten as a sealed one, under the same password.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/report/messages.h"

#include <unistd.h>

namespace vornak::cli {

Exit RunSeal(const Arguments &arguments) {
    const std::unique_ptr<Vault> vault = OpenVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    const QString &dataPath = vault->dataPath();

    // The program logged in would save documents of the old kind over the
    // sealed ones; held until the last document is done.
    VaultLock lock(LockProgram::Tool);
    if (const Exit locked = LockVault(lock, dataPath, arguments); locked != Exit::Done)
        return locked;
    const bool terminal = isatty(STDERR_FILENO);
    const Result<SealReport> sealed = vault->service->seal([terminal](int done, int total) {
        if (terminal && total > 0)
            WriteAll(STDERR_FILENO, ('\r' + text::SealProgress(done, total) +
                                     (done == total ? QStringLiteral("\n") : QString()))
                                        .toUtf8());
    });
    if (!sealed.ok()) {
        Report(sealed.why);
        return sealed.fault == Fault::WrongPassword ? Exit::Refused : Exit::FileError;
    }
    const QString done = sealed.value.wasSealed && sealed.value.total == 0
                             ? text::NothingToSeal(dataPath)
                             : text::Sealed(dataPath, sealed.value.converted);
    return WriteAll(STDOUT_FILENO, done.toUtf8()) ? Exit::Done : Exit::FileError;
}

} // namespace vornak::cli
