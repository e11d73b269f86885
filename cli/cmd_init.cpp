// init: a new vault, with the setup window's checks in the setup window's order.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "sealed_access.h"
#include "vaultaccess.h"

#include "core/messagebox.h"
#include "core/password_rules.h"
#include "core/privacy.h"
#include "core/sealed/sealed_texts.h"
#include "core/storage.h"
#include "core/vault.h"
#include "core/vault_lock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vornak::cli {
namespace {

// The setup window trims spaces only.
bool BlankAfterTrimming(const QString &password) {
    for (QChar c : password)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

QString NewPasswordRefusal(const QString &password, const QString &confirmation) {
    if (BlankAfterTrimming(password))
        return QStringLiteral("Надо указать пароль.");
    if (password != confirmation)
        return QStringLiteral("Вы ошиблись при наборе подтверждения пароля. Повторите ввод");
    if (password.size() <= 3)
        return QStringLiteral("Вы ввели слишком короткий пароль. Для повышения безопасности "
                              "всегда используйте достаточно длинный пароль.");
    return QString();
}

Exit RunInit(const Arguments &arguments) {
    const TypedPassword typed = AskPassword(QStringLiteral("Пароль: "));
    const TypedPassword typedAgain = AskPassword(QStringLiteral("Подтверждение: "));
    if ((typed.given && !typed.decoded) || (typedAgain.given && !typedAgain.decoded)) {
        Report(UndecodablePasswordText());
        return Exit::Refused;
    }
    const QString &password = typed.text;
    const QString &confirmation = typedAgain.text;
    // A sealed vault keys the password's characters as they are, all of them.
    const bool sealedVault = arguments.flags.contains(QStringLiteral("--sealed"));

    if (const QString refused = NewPasswordRefusal(password, confirmation); !refused.isEmpty()) {
        Report(refused);
        return Exit::Refused;
    }
    if (const QString refused = PasswordCharacterRefusal(password);
        !sealedVault && !refused.isEmpty()) {
        Report(refused);
        return Exit::Refused;
    }
    QString path = arguments.positional[0];
    if (path.size() <= 2) {
        Report(QStringLiteral("Требуется указать путь для хранения ваших данных."));
        return Exit::Refused;
    }
    if (!EndsWithSeparator(path))
        path += Separator();
    // Every rule passes before anything is made, the directory included.
    // A new verifier over an old one would leave every document of that vault
    // under a password nothing accepts any more.
    if (QFileInfo::exists(path + kVerifierFile) || HoldsKeyFile(path)) {
        Report(QStringLiteral("В каталоге %1 уже есть хранилище (файл %2). Новое хранилище "
                              "сделало бы его материалы нечитаемыми: выберите другой каталог.")
                   .arg(path, HoldsKeyFile(path) ? sealed::kKeyFileName : kVerifierFile));
        return Exit::Refused;
    }
    if (sealedVault && HoldsAnyDocument(path)) {
        Report(sealed::texts::VaultAlreadyThere(path));
        return Exit::Refused;
    }
    if (const QString refused = NewVaultRefusal(path, sealedVault ? QString() : password);
        !refused.isEmpty()) {
        Report(QStringLiteral("Ошибка при записи необходимых данных.") + CRLF2 + refused);
        return Exit::FileError;
    }
    // The settings file would lead the program to the new vault and away
    // from the one it names now.
    QString current = VaultNamedBy(arguments.settingsFile);
    if (current.isEmpty())
        current = SealedVaultNamedBy(arguments.settingsFile);
    if (!current.isEmpty() && !arguments.flags.contains(QStringLiteral("--force"))) {
        Report(QStringLiteral("Файл настроек %1 уже указывает на хранилище %2. Чтобы направить "
                              "его на новое хранилище, добавьте --force.")
                   .arg(arguments.settingsFile, current));
        return Exit::Refused;
    }
    if (const LockHolder holder = VaultLockHolder(path); holder.held) {
        Report(VaultInUseForToolText(path, holder));
        return Exit::Refused;
    }
    const bool missing = !PathExists(path);
    if (missing && !arguments.flags.contains(QStringLiteral("--mkdir"))) {
        Report(QStringLiteral("Указанный путь отсутствует. Чтобы создать каталог, добавьте "
                              "--mkdir."));
        return Exit::Refused;
    }
    if (missing) {
        const IoResult made = CreatePrivateDirectory(path);
        if (!made.ok) {
            Report(QStringLiteral("Ошибка при создании директории!") + CRLF2 + made.error);
            return Exit::FileError;
        }
    }

    if (sealedVault)
        return CreateSealedVault(path, password, arguments.settingsFile);
    State state;
    const CreateVaultResult created = CreateVault(state, path, password, arguments.settingsFile);
    switch (created.outcome) {
    case CreateVaultOutcome::Ok:
        break;
    case CreateVaultOutcome::CipherFailed:
        Report(QStringLiteral("Не удалось сохранить конфигурацию!"));
        return Exit::FileError;
    case CreateVaultOutcome::WriteFailed:
        Report(QStringLiteral("Ошибка при записи необходимых данных.") + CRLF2 +
               created.description);
        return Exit::FileError;
    }
    WriteAll(STDOUT_FILENO, QStringLiteral("Хранилище создано: %1 (настройки: %2)\n")
                                .arg(path, arguments.settingsFile)
                                .toUtf8());
    return Exit::Done;
}

} // namespace vornak::cli
