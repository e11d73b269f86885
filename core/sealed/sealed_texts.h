#pragma once

#include <QString>

namespace vornak::sealed {

// The words of the sealed vault, for the command line and the windows alike:
// each text once, named for what it says.
namespace texts {

// Results of the vault's operations.
QString WrongPassword();
QString KeyFileDamaged(const QString &keyFile, const QString &why);
QString KeyFileAbsurd(const QString &keyFile, const QString &why);
QString KeyFileUnknownVersion(const QString &keyFile);
QString KeyFileUnreadable(const QString &keyFile, const QString &why);
QString LibraryFailed(const QString &why);
QString WriteFailed(const QString &why);
QString VaultAlreadyThere(const QString &dataPath);
QString NotSealed();
QString NoDigitVault(const QString &dataPath);
QString ConversionUnfinished();
QString DocumentsNotConverted(const QStringList &namesAndReasons);
QString VerifierNotRemoved(const QString &why);

// Documents.
QString DocumentDamaged(const QString &name);
QString DocumentUndecipherable(const QString &name);
QString DocumentUnknownVersion(const QString &name);
QString DocumentUnreadable(const QString &name, const QString &why);
QString DocumentNeedsVaultKey(const QString &name);
QString InvalidUtf8Text();
QString TextTooLarge(qint64 limitBytes);

// vornak-cli.
QString OldPasswordPrompt();
QString NewPasswordPrompt();
QString NewPasswordAgainPrompt();
QString PasswordChanged();
QString SealProgress(int done, int total);
QString Sealed(const QString &dataPath, int converted);
QString NothingToSeal(const QString &dataPath);
QString SealedVaultCreated(const QString &dataPath, const QString &settingsFile);

} // namespace texts
} // namespace vornak::sealed
