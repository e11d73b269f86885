#include "vaultaccess.h"

#include "console.h"
#include "password.h"

#include "core/messagebox.h"
#include "core/privacy.h"
#include "core/settings.h"
#include "core/storage.h"
#include "core/vault.h"

#include <QFileInfo>

namespace vornak::cli {

const QString kDecodeFileText = QStringLiteral("Ошибка при декодировании файла!") + CRLF2 +
                                QStringLiteral("Убедитесь в правильности пароля.");

QString NoPasswordText() {
    return QStringLiteral("Пароль не введен.");
}

QString ReadFailureText(const QString &description) {
    return QStringLiteral("Ошибка при чтении файла. Возможно, он поврежден или слишком большой.") +
           CRLF2 + description;
}

Vault LocateVault(const QString &settingsFile) {
    Vault vault;
    vault.settingsFile = settingsFile;
    if (!QFileInfo(settingsFile).isFile()) {
        Report(QStringLiteral("Файл настроек %1 не найден. Создайте хранилище командой "
                              "«vornak-cli init КАТАЛОГ» или укажите файл: --ini ФАЙЛ.")
                   .arg(settingsFile));
        vault.status = Exit::FileError;
        return vault;
    }
    vault.dataPath = ReadSetting(settingsFile, QStringLiteral("general"), QStringLiteral("path"));
    const QString &path = vault.dataPath;

    // The login names the settings file it read; so does the tool, by the
    // name it was given.
    if (!DataPathUsable(path)) {
        Report(WrongPathText(settingsFile));
        vault.status = Exit::FileError;
        return vault;
    }

    vault.sealed = sealed::KindOfVault(path) == sealed::VaultKind::Sealed;
    if (vault.sealed)
        return vault;
    const ListingResult verifier = ListEntries(path + kVerifierFile, false);
    if (verifier.failed)
        UnexpectedError(verifier.errorNumber, verifier.error);
    if (!verifier.found || verifier.failed) {
        // The program opens its setup window here.
        Report(QStringLiteral("В каталоге %1 нет файла %2: хранилище не создано. Создайте его "
                              "командой «vornak-cli init КАТАЛОГ».")
                   .arg(path, kVerifierFile));
        vault.status = Exit::FileError;
    }
    return vault;
}

namespace {

Exit UnlockSealedVault(Vault &vault, QString password) {
    const sealed::VaultResult unlocked = vault.sealedVault.unlock(vault.dataPath, password);
    if (!unlocked.ok()) {
        Report(unlocked.description);
        vault.status = unlocked.outcome == sealed::VaultOutcome::WrongPassword ? Exit::Refused
                                                                                : Exit::FileError;
        return vault.status;
    }
    // A key file others can read lets them try passwords at leisure.
    TightenVaultAccess(vault.dataPath);
    vault.status = Exit::Done;
    vault.password = std::move(password);
    return vault.status;
}

} // namespace

Exit UnlockVault(Vault &vault) {
    TypedPassword typed = AskPassword(QStringLiteral("Пароль: "));
    if (typed.given && !typed.decoded) {
        Report(UndecodablePasswordText());
        vault.status = Exit::Refused;
        return vault.status;
    }
    std::optional<QString> password;
    if (!typed.text.isEmpty())
        password = std::move(typed.text);
    if (!password) {
        Report(NoPasswordText());
        vault.status = Exit::Refused;
        return vault.status;
    }
    if (vault.sealed)
        return UnlockSealedVault(vault, std::move(*password));
    // The login's check, messages and all; the vault was found a moment ago,
    // so the settings file is read again as the login reads it.
    State state;
    switch (CheckPassword(state, *password, vault.settingsFile)) {
    case PasswordCheck::Accepted:
        vault.status = Exit::Done;
        break;
    case PasswordCheck::Refused:
        vault.status = Exit::Refused;
        break;
    case PasswordCheck::SetupNeeded:
        vault.status = Exit::FileError;
        break;
    }
    vault.dataPath = state.DataPath;
    if (vault.status == Exit::Done)
        vault.password = std::move(*password);
    return vault.status;
}

Vault OpenVault(const QString &settingsFile) {
    Vault vault = LocateVault(settingsFile);
    if (vault.status == Exit::Done)
        UnlockVault(vault);
    return vault;
}

} // namespace vornak::cli
