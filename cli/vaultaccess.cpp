// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vaultaccess.h"

#include "console.h"
#include "password.h"

#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/vault/lock_reports.h"

namespace vornak::cli {

// Finds a vault, opens it with a typed password and takes its lock, turning the core's outcomes
// into messages and exit statuses. Vault::status links the steps: LocateVault sets it, OpenVault
// asks for the password only while it is Done, and UnlockVault replaces it. A Vault comes back
// even on failure, so callers have to look at its status before using it. LockVault stands apart
// and answers with its return value alone.
QString DecodeFileText() {
    return text::kDecipherFailed + text::CRLF2 + text::kCheckPassword;
}

QString ReadFailureText(const QString &description) {
    return text::kReadFailed + text::CRLF2 + description;
}

// A fault not listed here ends as Refused, as InUse does, so a new Fault that means a file error
// has to be added to the list.
Exit ExitFor(const Outcome &outcome) {
    switch (outcome.fault) {
    case Fault::None:
        return Exit::Done;
    case Fault::NoSettings:
    case Fault::WrongPath:
    case Fault::NoVault:
    case Fault::NotFound:
    case Fault::Undecipherable:
    case Fault::Damaged:
    case Fault::KeyFileFailed:
    case Fault::SettingsUnreadable:
    case Fault::Locked:
    case Fault::ReadFailed:
    case Fault::WriteFailed:
    case Fault::RenameFailed:
    case Fault::DeleteFailed:
    case Fault::DirectoryFailed:
    case Fault::CipherFailed:
    case Fault::SetupRefused:
    case Fault::DocumentsLeft:
    case Fault::VerifierLeft:
        return Exit::FileError;
    default:
        return Exit::Refused;
    }
}

std::unique_ptr<Vault> LocateVault(const QString &settingsFile) {
    auto vault = std::make_unique<Vault>(settingsFile);
    const Result<QString> located = vault->service->locate();
    // Set before the messages, so a fault the switch below has no text for still keeps OpenVault
    // from asking for a password.
    vault->status = ExitFor(located);
    ShowUnexpected(located);
    switch (located.fault) {
    case Fault::NoSettings:
        Report(text::SettingsFileMissing(settingsFile));
        break;
    case Fault::WrongPath:
        // The login names the settings file it read; so does the tool, by the
        // name it was given.
        Report(text::WrongPath(settingsFile));
        break;
    case Fault::NoVault:
        // The program opens its setup window here.
        Report(text::NoVaultThere(vault->dataPath(), kVerifierFile));
        break;
    case Fault::SettingsUnreadable:
        Report(located.why);
        break;
    default:
        break;
    }
    return vault;
}

Exit UnlockVault(Vault &vault) {
    TypedPassword typed = AskPassword(text::kPasswordPrompt);
    // Comes before the empty test because an undecodable line also carries an empty text and would
    // be reported as no password typed.
    if (typed.given && !typed.decoded) {
        Report(UndecodablePasswordText());
        return vault.status = Exit::Refused;
    }
    // Covers both an empty line and input that ended or failed before a byte.
    if (typed.text.isEmpty()) {
        Report(text::kNoPasswordTyped);
        return vault.status = Exit::Refused;
    }
    // The login's check, messages and all; the settings file is read again
    // as the login reads it.
    const Outcome unlocked = vault.service->unlock(typed.text.get());
    ShowLoginOutcome(unlocked, vault.service->settingsFile(), vault.dataPath());
    vault.status = ExitFor(unlocked);
    // ExitFor() turns ReadFailed into FileError; at the login it counts as Refused instead.
    if (unlocked.fault == Fault::ReadFailed || unlocked.fault == Fault::PasswordUndecodable)
        vault.status = Exit::Refused;
    // Only a notice: the vault is open and the status stays Done.
    if (vault.status == Exit::Done && !vault.service->folderLeftOpen().isEmpty())
        Report(vault.service->folderLeftOpen());
    return vault.status;
}

Exit LockVault(VaultLock &lock, const QString &dataPath, const Arguments &arguments) {
    // Set before take(), so events during the wait are reported too. The path is captured by value
    // because the caller's lock keeps the callback after this function returns.
    lock.onEvent([dataPath](const LockEvent &event) { Report(LockEventText(dataPath, event)); });
    TakeLockOptions options;
    options.waitForToolMs = 2000;
    options.takeFromElsewhere = arguments.has(Switch::TakeLock);
    const Result<LockHolder> locked = lock.take(dataPath, options);
    switch (locked.fault) {
    case Fault::None:
        return Exit::Done;
    case Fault::InUse:
        // On InUse the result's value describes the holder, which the message names.
        Report(LockHeldText(dataPath, locked.value, LockAudience::Tool));
        return Exit::Refused;
    default:
        Report(text::LockNotWritten(locked.why));
        return Exit::FileError;
    }
}

std::unique_ptr<Vault> OpenVault(const QString &settingsFile) {
    std::unique_ptr<Vault> vault = LocateVault(settingsFile);
    // The returned status can be dropped, as UnlockVault stores the same one in the vault.
    if (vault->status == Exit::Done)
        UnlockVault(*vault);
    return vault;
}

} // namespace vornak::cli
