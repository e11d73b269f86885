#include "vaultaccess.h"

#include "console.h"
#include "password.h"

#include "core/codepage.h"
#include "core/cryptmod.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/storage.h"

#include <QFileInfo>

#include <cerrno>

namespace vornak::cli {

const QString kDecodeFileText = QStringLiteral("Ошибка при декодировании файла!") + CRLF2 +
                                QStringLiteral("Убедитесь в правильности пароля.");

QString ReadFailureText(const QString &description) {
    return QStringLiteral("Ошибка при чтении файла. Возможно, он поврежден или слишком большой.") +
           CRLF2 + description;
}

namespace {

// The login names the settings file it read; so does the tool, by the name
// it was given.
QString WrongPathText(const QString &settingsFile) {
    return QStringLiteral("Указан неверный путь в файле ") + settingsFile + QStringLiteral(". ");
}

} // namespace

Vault LocateVault(const QString &settingsFile) {
    Vault vault;
    if (!QFileInfo(settingsFile).isFile()) {
        Report(QStringLiteral("Файл настроек %1 не найден. Создайте хранилище командой "
                              "«vornak-cli init КАТАЛОГ» или укажите файл: --ini ФАЙЛ.")
                   .arg(settingsFile));
        vault.status = Exit::FileError;
        return vault;
    }
    vault.dataPath = ReadSetting(settingsFile, QStringLiteral("general"), QStringLiteral("path"));
    const QString &path = vault.dataPath;

    bool pathUsable = EndsWithSeparator(path) && path.size() >= 3;
    if (pathUsable) {
        const ListingResult listing = ListEntries(path, false);
        if (listing.failed)
            UnexpectedError(listing.errorNumber, listing.error);
        pathUsable = listing.found && !listing.failed;
    }
    if (!pathUsable) {
        Report(WrongPathText(settingsFile));
        vault.status = Exit::FileError;
        return vault;
    }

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

Exit CheckVaultPassword(const QString &dataPath, const QString &password) {
    const ReadResult read = ReadWholeFile(dataPath + kVerifierFile);
    if (!read.ok) {
        Report(ReadFailureText(read.error));
        return Exit::FileError;
    }
    const auto plain = DecipherStoredForm(read.bytes, ToCodePage(password));
    if (!plain) {
        Report(kDecodeFileText);
        Report(QStringLiteral(
            "Ошибка при декодировании пароля. Убедитесь, что введенный пароль корректен!"));
        return Exit::Refused;
    }
    QString text = SplitLines(*plain);
    if (text.size() < 2)
        UnexpectedError(EINVAL, QStringLiteral("Недопустимый аргумент: файл general.ps пуст."));
    else
        text.chop(2); // the CR LF that line reading added
    if (text != PasswordCheckText) {
        Report(QStringLiteral("Указан неверный пароль!"));
        return Exit::Refused;
    }
    return Exit::Done;
}

Exit UnlockVault(Vault &vault) {
    std::optional<QString> password = AskPassword(QStringLiteral("Пароль: "));
    if (!password || password->isEmpty()) {
        Report(QStringLiteral("Пароль не введен."));
        vault.status = Exit::Refused;
        return vault.status;
    }
    vault.status = CheckVaultPassword(vault.dataPath, *password);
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

CreateVaultResult CreateVaultAt(const QString &settingsFile, const QString &path,
                                const QString &password) {
    // The settings file holds code-page bytes: a path with a character outside
    // the code page would come back as another path and the vault be lost.
    QString unrepresentable;
    ToCodePage(path, &unrepresentable);
    if (!unrepresentable.isEmpty())
        return {CreateVaultOutcome::WriteFailed,
                QStringLiteral("В пути есть знаки, которых нет в кодировке Windows-1251: %1")
                    .arg(unrepresentable)};
    const IoResult settings = WriteRaw(settingsFile, QStringLiteral("[general]") + CRLF +
                                                         QStringLiteral("path=") + path + CRLF);
    if (!settings.ok)
        return {CreateVaultOutcome::WriteFailed, settings.error};
    // EncipherBytes reports its own failure through the console dialogs.
    if (!EncipherBytes(ToCodePage(PasswordCheckText), password, path + kVerifierFile))
        return {CreateVaultOutcome::CipherFailed, QString()};
    return {CreateVaultOutcome::Ok, QString()};
}

} // namespace vornak::cli
