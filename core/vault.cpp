#include "vault.h"

#include "codepage.h"
#include "cryptmod.h"
#include "doclist.h"
#include "fileio.h"
#include "messagebox.h"
#include "password_rules.h"
#include "privacy.h"
#include "settings.h"
#include "storage.h"

#include <QFileInfo>

#include <cerrno>

namespace vornak {

// 104 printable ASCII characters. Never change it: every vault depends on it.
const QString PasswordCheckText =
    QStringLiteral("Vornak password check: the quick brown fox jumps over the lazy dog; "
                   "0123456789 and back again. Keep it!!");

namespace {

// Whether `path` holds the documents of a vault whose verifier `password`
// does not open. A new verifier there would lock those documents away: they
// stay enciphered under the old password, and a login with the new one would
// open them as garbage or not at all.
bool HoldsAnotherVault(const QString &path, const QString &password) {
    const QString verifier = path + kVerifierFile;
    if (!QFileInfo(verifier).isFile() || ListFileNames(path, QStringLiteral("*.vnk")).isEmpty())
        return false;
    const ReadResult read = ReadWholeFile(verifier);
    if (!read.ok)
        return true;
    const auto text = DecipherStoredForm(read.bytes, ToCodePage(password));
    return !text || *text != ToCodePage(PasswordCheckText);
}

QString ReadDataPath(const QString &settingsFile) {
    return ReadSetting(settingsFile, QStringLiteral("general"), QStringLiteral("path"));
}

} // namespace

StartupChoice StartupDecision(State &state) {
    if (!FileExists(kSettingsFile))
        return StartupChoice::Setup;
    state.DataPath = ReadDataPath(kSettingsFile);
    const QString &path = state.DataPath;
    // A listing that fails counts as no usable vault.
    const ListingResult directory = ListEntries(path, true);
    const ListingResult verifier = ListEntries(path + kVerifierFile, false);
    if (EndsWithSeparator(path) && directory.found && !directory.failed && verifier.found &&
        !verifier.failed)
        return StartupChoice::Login;
    return StartupChoice::Setup;
}

CreateVaultResult CreateVault(State &state, const QString &path, const QString &password,
                              const QString &settingsFile) {
    state.DataPath = path;
    // The settings file holds code-page bytes: a path with a character outside
    // the code page would come back as another path and the vault be lost.
    QString unrepresentable;
    ToCodePage(path, &unrepresentable);
    if (!unrepresentable.isEmpty())
        return {CreateVaultOutcome::WriteFailed,
                QStringLiteral("В пути есть знаки, которых нет в кодировке Windows-1251: %1")
                    .arg(unrepresentable)};
    if (const QString refused = PasswordCharacterRefusal(password); !refused.isEmpty())
        return {CreateVaultOutcome::WriteFailed, refused};
    if (HoldsAnotherVault(path, password))
        return {CreateVaultOutcome::WriteFailed,
                QStringLiteral("В этой папке уже есть материалы, защищённые другим паролем. "
                               "Введите их пароль или выберите другую папку.")};
    const IoResult settings = WriteRaw(
        settingsFile, QStringLiteral("[general]") + CRLF + QStringLiteral("path=") + path + CRLF,
        WriteKind::Settings);
    if (!settings.ok)
        return {CreateVaultOutcome::WriteFailed, settings.error};
    if (!EncipherBytes(ToCodePage(PasswordCheckText), password, path + kVerifierFile))
        return {CreateVaultOutcome::CipherFailed, QString()};
    return {CreateVaultOutcome::Ok, QString()};
}

void UnexpectedError(int number, const QString &description) {
    MsgBox(QStringLiteral("Неожиданная ошибка: ") + QString::number(number) + CRLF2 + description,
           Buttons::Ok, Icon::Critical);
}

bool DataPathUsable(const QString &path) {
    if (!EndsWithSeparator(path) || path.size() < 3)
        return false;
    const ListingResult listing = ListEntries(path, false);
    if (listing.failed)
        UnexpectedError(listing.errorNumber, listing.error);
    return listing.found && !listing.failed;
}

QString WrongPathText(const QString &settingsFile) {
    return QStringLiteral("Указан неверный путь в файле ") + settingsFile + QStringLiteral(". ");
}

PasswordCheck CheckPassword(State &state, const QString &password, const QString &settingsFile) {
    state.DataPath = ReadDataPath(settingsFile);
    const QString &path = state.DataPath;

    // Such a character would be keyed as "?": no password holding one matches.
    if (const QString refused = PasswordCharacterRefusal(password); !refused.isEmpty()) {
        MsgBox(refused, Buttons::Ok, Icon::Exclamation);
        return PasswordCheck::Refused;
    }

    if (!DataPathUsable(path)) {
        MsgBox(WrongPathText(settingsFile), Buttons::Ok, Icon::Critical);
        return PasswordCheck::SetupNeeded;
    }

    const ListingResult verifier = ListEntries(path + kVerifierFile, false);
    if (verifier.failed) {
        UnexpectedError(verifier.errorNumber, verifier.error);
        return PasswordCheck::SetupNeeded;
    }
    if (!verifier.found)
        return PasswordCheck::SetupNeeded;

    const DecipherResult deciphered = DecipherText(path + kVerifierFile, password);
    if (!deciphered.ok) {
        MsgBox(QStringLiteral(
                   "Ошибка при декодировании пароля. Убедитесь, что введенный пароль корректен!"),
               Buttons::Ok, Icon::Information);
        return PasswordCheck::Refused;
    }

    QString text = SplitLines(deciphered.bytes);
    if (text.size() < 2)
        UnexpectedError(EINVAL, QStringLiteral("Недопустимый аргумент: файл general.ps пуст."));
    else
        text.chop(2); // the CR LF that line reading added

    if (text != PasswordCheckText) {
        MsgBox(QStringLiteral("Указан неверный пароль!"), Buttons::Ok, Icon::Information);
        return PasswordCheck::Refused;
    }
    // A vault others can read gives them the password: it becomes private.
    TightenVaultAccess(path);
    return PasswordCheck::Accepted;
}

} // namespace vornak
