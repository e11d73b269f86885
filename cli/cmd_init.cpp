// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// init: a new vault, with the setup window's checks in the setup window's order.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "vaultaccess.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/vault/lock_reports.h"
#include "core/vault/vault_service.h"

#include <unistd.h>

namespace vornak::cli {

Exit RunInit(const Arguments &arguments) {
    const TypedPassword typed = AskPassword(text::kPasswordPrompt);
    const TypedPassword typedAgain = AskPassword(text::kConfirmationPrompt);
    if ((typed.given && !typed.decoded) || (typedAgain.given && !typedAgain.decoded)) {
        Report(UndecodablePasswordText());
        return Exit::Refused;
    }
    const QString &password = typed.text.get();
    const VaultKind kind = arguments.has(Switch::Sealed) ? VaultKind::Sealed : VaultKind::Digit;
    // The setup window's checks, in its order, with its messages.
    if (const Outcome fields = VaultService::checkSetupFields(password, typedAgain.text.get(),
                                                              arguments.positional[0], kind);
        !fields.ok()) {
        ShowSetupOutcome(fields);
        return Exit::Refused;
    }
    const QString path = VaultService::withSeparator(arguments.positional[0]);
    State state;
    VaultService vault(state, arguments.settingsFile);
    const bool force = arguments.has(Switch::Force);
    // One that cannot be read may name a vault all the same.
    if (const Outcome settings = vault.settingsReadable(); !settings.ok() && !force) {
        Report(settings.why);
        Report(text::kUnreadableSettingsUseForce);
        return Exit::FileError;
    }
    // The settings file would lead the program to the new vault and away
    // from the one it names now.
    const QString current = vault.vaultNamedBySettings();
    if (!current.isEmpty() && current != path && !force) {
        Report(text::SettingsPointElsewhere(arguments.settingsFile, current));
        return Exit::Refused;
    }
    // Every rule passes before anything is made, the directory included.
    const Outcome place = vault.checkNewVault(path, password, kind);
    switch (place.fault) {
    case Fault::None:
        break;
    case Fault::VaultThere:
        Report(place.why);
        return Exit::Refused;
    case Fault::InUse:
        Report(LockHeldText(path, VaultLockHolder(path), LockAudience::Tool));
        return Exit::Refused;
    case Fault::PathMissing:
        if (!arguments.has(Switch::MakeDirectory)) {
            Report(text::kPathMissingUseMkdir);
            return Exit::Refused;
        }
        if (const Outcome made = VaultService::makeDirectory(path); !made.ok()) {
            ShowSetupOutcome(made);
            return Exit::FileError;
        }
        break;
    default:
        ShowSetupOutcome(place);
        return ExitFor(place);
    }

    if (const Outcome created = vault.create(path, password, kind, force); !created.ok()) {
        if (created.fault == Fault::KeyFileFailed)
            Report(created.why);
        else
            ShowSetupOutcome(created);
        return Exit::FileError;
    }
    const QString done = kind == VaultKind::Sealed
                             ? text::SealedVaultCreated(path, arguments.settingsFile)
                             : text::VaultCreated(path, arguments.settingsFile);
    WriteAll(STDOUT_FILENO, done.toUtf8());
    return Exit::Done;
}

} // namespace vornak::cli
