// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// init: a new vault, with the setup window's checks in the setup window's order.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "sealed_access.h"
#include "vaultaccess.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/password_rules.h"
#include "core/privacy.h"
#include "core/reports.h"
#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/storage.h"
#include "core/vault.h"
#include "core/vault_lock.h"
#include "core/vault_service.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vornak::cli {

Exit RunInit(const Arguments &arguments) {
    const TypedPassword typed = AskPassword(text::kPasswordPrompt);
    const TypedPassword typedAgain = AskPassword(text::kConfirmationPrompt);
    if ((typed.given && !typed.decoded) || (typedAgain.given && !typedAgain.decoded)) {
        Report(UndecodablePasswordText());
        return Exit::Refused;
    }
    const QString &password = typed.text;
    // A sealed vault keys the password's characters as they are, all of them.
    const bool sealedVault = arguments.flags.contains(QStringLiteral("--sealed"));
    // The setup window's checks, in its order, with its messages.
    Outcome fields =
        VaultService::checkSetupFields(password, typedAgain.text, arguments.positional[0]);
    if (sealedVault && fields.fault == Fault::BadPasswordCharacter)
        fields = arguments.positional[0].size() < kMinDataPathLength
                     ? Outcome::failed(Fault::PathTooShort)
                     : Outcome();
    if (!fields.ok()) {
        ShowSetupOutcome(fields);
        return Exit::Refused;
    }
    const QString path = VaultService::withSeparator(arguments.positional[0]);
    // A new verifier or key file over an old one would leave every document
    // of that vault under a password nothing accepts any more.
    if (HoldsKeyFile(path) || (sealedVault && QFileInfo::exists(path + kVerifierFile))) {
        Report(text::VaultAlreadyInDirectory(path, HoldsKeyFile(path) ? sealed::kKeyFileName
                                                                      : kVerifierFile));
        return Exit::Refused;
    }
    if (sealedVault && HoldsAnyDocument(path)) {
        Report(sealed::texts::VaultAlreadyThere(path));
        return Exit::Refused;
    }
    State state;
    VaultService vault(state, arguments.settingsFile);
    const bool force = arguments.flags.contains(QStringLiteral("--force"));
    // One that cannot be read may name a vault all the same.
    if (const Outcome settings = vault.settingsReadable(); !settings.ok() && !force) {
        Report(settings.why);
        Report(text::kUnreadableSettingsUseForce);
        return Exit::FileError;
    }
    // The settings file would lead the program to the new vault and away
    // from the one it names now.
    QString current = vault.vaultNamedBySettings();
    if (current.isEmpty())
        current = SealedVaultNamedBy(arguments.settingsFile);
    if (!current.isEmpty() && current != path && !force) {
        Report(text::SettingsPointElsewhere(arguments.settingsFile, current));
        return Exit::Refused;
    }
    // Every rule passes before anything is made, the directory included.
    const Outcome place = vault.checkNewVault(path, sealedVault ? QString() : password);
    if (place.fault == Fault::InUse) {
        Report(VaultInUseForToolText(path, VaultLockHolder(path)));
        return Exit::Refused;
    }
    if (place.fault == Fault::PathMissing) {
        if (!arguments.flags.contains(QStringLiteral("--mkdir"))) {
            Report(text::kPathMissingUseMkdir);
            return Exit::Refused;
        }
        if (const Outcome made = VaultService::makeDirectory(path); !made.ok()) {
            ShowSetupOutcome(made);
            return Exit::FileError;
        }
    } else if (!place.ok()) {
        ShowSetupOutcome(place);
        return ExitFor(place);
    }

    if (sealedVault)
        return CreateSealedVault(path, password, arguments.settingsFile);
    if (const Outcome created = vault.create(path, password, force); !created.ok()) {
        ShowSetupOutcome(created);
        return Exit::FileError;
    }
    WriteAll(STDOUT_FILENO, text::VaultCreated(path, arguments.settingsFile).toUtf8());
    return Exit::Done;
}

} // namespace vornak::cli
