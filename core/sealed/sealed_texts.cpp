/*
 * Builds the Russian texts a user reads about sealed vaults: errors, password prompts, progress
 * and results. The functions keep no state and check nothing; the caller decides which text fits
 * and passes the path, name, count or lower-level reason to be put in. For key files that choice
 * is made by FromKeyFile in sealed_vault.cpp. Reports of finished work end with a newline, prompts
 * end with a space so that typing follows on the same line, and the other texts have no line end.
 */
#include "sealed_texts.h"

#include <QStringList>

namespace vornak::sealed::texts {

QString WrongPassword() {
    return QStringLiteral("Указан неверный пароль!");
}
QString KeyFileDamaged(const QString &keyFile, const QString &why) {
    // Both values go in with one arg() call, which replaces the markers in a single pass: a path
    // that itself contains "%2" stays as it is.
    return QStringLiteral("Файл ключа %1 поврежден: %2. Без него материалы хранилища не открыть; "
                          "верните его из резервной копии.")
        .arg(keyFile, why);
}
QString KeyFileAbsurd(const QString &keyFile, const QString &why) {
    // Kept apart from KeyFileDamaged because here the password was never tried: the limits the
    // file asks for were refused first.
    return QStringLiteral("Файл ключа %1 требует недопустимой проверки пароля (%2): он поврежден "
                          "или подменен, проверка не выполнялась.")
        .arg(keyFile, why);
}
QString KeyFileUnknownVersion(const QString &keyFile) {
    // Takes no reason, since updating the program is the only remedy.
    return QStringLiteral("Файл ключа %1 записан более новой версией Vornak: обновите программу.")
        .arg(keyFile);
}
QString KeyFileUnreadable(const QString &keyFile, const QString &why) {
    return QStringLiteral("Не удается прочитать файл ключа %1: %2").arg(keyFile, why);
}
QString LibraryFailed(const QString &why) {
    return QStringLiteral("Не удалось подготовить шифрование: %1").arg(why);
}
QString WriteFailed(const QString &why) {
    return QStringLiteral("Ошибка при записи необходимых данных.\r\n\r\n%1").arg(why);
}
QString VaultAlreadyThere(const QString &dataPath) {
    return QStringLiteral("В каталоге %1 уже есть хранилище или материалы: запечатанное хранилище "
                          "создается в каталоге без них. Чтобы запечатать существующее "
                          "хранилище, используйте «vornak-cli seal».")
        .arg(dataPath);
}
QString NotSealed() {
    return QStringLiteral("Пароль хранилища этого вида изменить нельзя. Чтобы его можно было "
                          "менять, запечатайте хранилище: «vornak-cli seal».");
}
QString NoDigitVault(const QString &dataPath) {
    return QStringLiteral("В каталоге %1 нет ни файла general.ps, ни файла ключа: хранилище не "
                          "создано.")
        .arg(dataPath);
}
QString ConversionUnfinished() {
    return QStringLiteral("Хранилище запечатано не до конца: в нем еще есть материалы прежнего "
                          "вида, которые открывает только нынешний пароль. Сначала закончите "
                          "работу командой «vornak-cli seal».");
}
QString DocumentsNotConverted(const QStringList &namesAndReasons) {
    // The heading ends with a newline and each entry gets its own line. The entries are joined on,
    // not passed through arg(), so percent signs in names do no harm.
    return QStringLiteral("Эти материалы не удалось запечатать, они остались прежними (файл "
                          "general.ps оставлен, пока они есть):\n") +
           namesAndReasons.join(QLatin1Char('\n'));
}
QString VerifierNotRemoved(const QString &why) {
    // Reports a partial success: the documents are sealed and only the old file is left.
    return QStringLiteral("Материалы запечатаны, но файл general.ps удалить не удалось: %1")
        .arg(why);
}

QString DocumentDamaged(const QString &name) {
    // Names three causes together because a failed authentication cannot tell a changed or cut
    // file from one sealed under another vault's key.
    return QStringLiteral("Материал %1 поврежден: файл изменен, обрезан или взят из другого "
                          "хранилища. Он не открывается.")
        .arg(name);
}
QString DocumentUndecipherable(const QString &name) {
    return QStringLiteral("Ошибка при декодировании файла %1! Убедитесь в правильности пароля.")
        .arg(name);
}
QString DocumentUnknownVersion(const QString &name) {
    return QStringLiteral("Материал %1 записан более новой версией Vornak: обновите программу.")
        .arg(name);
}
QString DocumentUnreadable(const QString &name, const QString &why) {
    return QStringLiteral("Ошибка при чтении файла %1. Возможно, он поврежден или слишком "
                          "большой.\r\n\r\n%2")
        .arg(name, why);
}
QString DocumentNeedsVaultKey(const QString &name) {
    return QStringLiteral("Материал %1 запечатан, а хранилище нет: такой материал открывается "
                          "только в запечатанном хранилище.")
        .arg(name);
}
QString InvalidUtf8Text() {
    // The escape takes exactly four hex digits, so the closing quotation mark after it is an
    // ordinary character.
    return QStringLiteral("Текст не в кодировке UTF-8. Чтобы заменить недопустимые байты знаком "
                          "«\uFFFD», добавьте --replace.");
}
QString TextTooLarge(qint64 limitBytes) {
    // Whole division, rounding down: 67108864 bytes show as 64, and a limit under 1048576 bytes
    // would show as 0.
    return QStringLiteral("Текст больше %1 МБ: такой материал не открыть.")
        .arg(limitBytes / (1024 * 1024));
}

QString OldPasswordPrompt() {
    return QStringLiteral("Прежний пароль: ");
}
QString NewPasswordPrompt() {
    return QStringLiteral("Новый пароль: ");
}
QString NewPasswordAgainPrompt() {
    return QStringLiteral("Подтверждение: ");
}
QString PasswordChanged() {
    return QStringLiteral("Пароль изменен.\n");
}
QString SealProgress(int done, int total) {
    // Chaining arg() is harmless here, as numbers contain no markers: 3 and 10 give "Запечатано 3
    // из 10".
    return QStringLiteral("Запечатано %1 из %2").arg(done).arg(total);
}
QString Sealed(const QString &dataPath, int converted) {
    return QStringLiteral("Хранилище %1 запечатано (материалов переписано: %2).\n")
        .arg(dataPath)
        .arg(converted);
}
QString NothingToSeal(const QString &dataPath) {
    return QStringLiteral("Хранилище %1 уже запечатано.\n").arg(dataPath);
}
QString SealedVaultCreated(const QString &dataPath, const QString &settingsFile) {
    return QStringLiteral("Запечатанное хранилище создано: %1 (настройки: %2)\n")
        .arg(dataPath, settingsFile);
}

} // namespace vornak::sealed::texts
