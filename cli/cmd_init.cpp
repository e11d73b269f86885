// init: a new vault, with the setup window's checks in the setup window's order.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "vaultaccess.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/password_rules.h"
#include "core/privacy.h"
#include "core/reports.h"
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
    // The setup window's checks, in its order, with its messages.
    if (const Outcome fields =
            VaultService::checkSetupFields(password, typedAgain.text, arguments.positional[0]);
        !fields.ok()) {
        ShowSetupOutcome(fields);
        return Exit::Refused;
    }
    const QString path = VaultService::withSeparator(arguments.positional[0]);
    State state;
    VaultService vault(state, arguments.settingsFile);
    // The settings file would lead the program to the new vault and away
    // from the one it names now.
    if (const QString current = vault.vaultNamedBySettings();
        !current.isEmpty() && current != path &&
        !arguments.flags.contains(QStringLiteral("--force"))) {
        Report(text::SettingsPointElsewhere(arguments.settingsFile, current));
        return Exit::Refused;
    }
    // Every rule passes before anything is made, the directory included.
    const Outcome place = vault.checkNewVault(path, password);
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

    if (const Outcome created = vault.create(path, password); !created.ok()) {
        ShowSetupOutcome(created);
        return Exit::FileError;
    }
    WriteAll(STDOUT_FILENO, text::VaultCreated(path, arguments.settingsFile).toUtf8());
    return Exit::Done;
}

} // namespace vornak::cli
