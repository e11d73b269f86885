// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vault.h"

#include "sealed/sealed_vault.h"

#include "codepage.h"
#include "cryptmod.h"
#include "doclist.h"
#include "document_format.h"
#include "fileio.h"
#include "messagebox.h"
#include "messages.h"
#include "password_rules.h"
#include "privacy.h"
#include "reports.h"
#include "secret.h"
#include "settings.h"
#include "storage.h"
#include "vault_service.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace vornak {

// 104 printable ASCII characters. Never change it: every vault depends on it.
const QString PasswordCheckText =
    QStringLiteral("Vornak password check: the quick brown fox jumps over the lazy dog; "
                   "0123456789 and back again. Keep it!!");

namespace {

// Whether the directory `path` holds at least one document; it stops at the
// first, so a vault of many documents is not read through.
bool HoldsDocuments(const QString &path) {
    QDirIterator it(path, {text::kDocumentPattern}, QDir::Files | QDir::NoDotAndDotDot);
    return it.hasNext();
}

bool VerifierOpensWith(const QString &path, const QString &password);

// Why `path` must not get a new verifier for `password`, or "" when it may:
// it holds documents whose verifier that password does not open, or that
// have no readable verifier at all. A new verifier there would lock those
// documents away: they stay enciphered under the old password, and a login
// with the new one would open them as garbage, and its next save destroy them.
QString AnotherVaultThere(const QString &path, const QString &password) {
    // A verifier beside a key file would make the vault open as neither.
    if (sealed::KindOfVault(path) == sealed::VaultKind::Sealed)
        return text::VaultAlreadyInDirectory(path, sealed::kKeyFileName);
    if (!HoldsDocuments(path))
        return QString();
    const QString verifier = path + kVerifierFile;
    if (!QFileInfo(verifier).exists() && !QFileInfo(verifier).isSymLink())
        return text::DocumentsWithoutVerifier(kVerifierFile);
    if (const ReadResult read = ReadWholeFile(verifier); !read.ok)
        return text::DocumentsWithUnreadableVerifier(kVerifierFile, read.error);
    if (!VerifierOpensWith(path, password))
        return text::kDocumentsUnderAnotherPassword;
    return QString();
}

// A file as it was before an operation that may have to put it back.
struct EarlierFile {
    bool existed = false;
    Result<QByteArray> content;
};

EarlierFile RememberSettings(const QString &path) {
    EarlierFile earlier;
    earlier.content = ReadSettingsFile(path);
    earlier.existed = earlier.content.fault != Fault::NoSettings;
    return earlier;
}

void PutBack(const QString &path, const EarlierFile &earlier) {
    if (!earlier.existed)
        QFile::remove(path);
    else if (earlier.content.ok())
        WriteFileAtomically(path, earlier.content.value, WriteKind::Settings);
}

// Whether the verifier at `path` deciphers to the check text under `password`.
bool VerifierOpensWith(const QString &path, const QString &password) {
    const QString verifier = path + kVerifierFile;
    if (!QFileInfo(verifier).isFile())
        return false;
    const ReadResult read = ReadWholeFile(verifier);
    if (!read.ok)
        return false;
    QByteArray key = ToCodePage(password);
    const auto text = DecipherStoredForm(read.bytes, key);
    WipeBytes(key);
    return text && *text == ToCodePage(PasswordCheckText);
}

QString ReadDataPath(const QString &settingsFile) {
    return ReadSetting(settingsFile, QStringLiteral("general"), QStringLiteral("path"));
}

} // namespace

namespace {

// Login when `path` names a data directory that holds general.ps; a listing
// that fails counts as no usable vault.
bool NamesVault(const QString &path) {
    const ListingResult directory = ListEntries(path, true);
    if (!EndsWithSeparator(path) || !directory.found || directory.failed)
        return false;
    // A sealed vault is its key file, whatever else the directory holds.
    if (sealed::KindOfVault(path) == sealed::VaultKind::Sealed)
        return true;
    const ListingResult verifier = ListEntries(path + kVerifierFile, false);
    return verifier.found && !verifier.failed;
}

} // namespace

AccessFailure DataDirectoryAccess(const QString &dataPath) {
    if (!EndsWithSeparator(dataPath))
        return {};
    const QByteArray local = QFile::encodeName(dataPath);
    struct stat st;
    if (::stat(local.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        const int error = errno;
        return {error, text::DataDirectoryDenied(dataPath, SystemErrorText(error))};
    }
    DIR *opened = ::opendir(local.constData());
    if (!opened) {
        const int error = errno;
        return {error, text::DataDirectoryDenied(dataPath, SystemErrorText(error))};
    }
    ::closedir(opened);
    if (::stat((local + QFile::encodeName(kVerifierFile)).constData(), &st) != 0 &&
        errno != ENOENT) {
        const int error = errno;
        return {error, text::VerifierDenied(dataPath + kVerifierFile, SystemErrorText(error))};
    }
    return {};
}

QString VaultNamedBy(const QString &settingsFile) {
    if (!QFileInfo(settingsFile).isFile())
        return QString();
    const QString path = ReadDataPath(settingsFile);
    return NamesVault(path) ? path : QString();
}

StartupChoice StartupDecision(State &state) {
    if (!FileExists(kSettingsFile))
        return StartupChoice::Setup;
    state.DataPath = ReadDataPath(kSettingsFile);
    return NamesVault(state.DataPath) ? StartupChoice::Login : StartupChoice::Setup;
}

QString NewVaultRefusal(const QString &path, const QString &password) {
    // The new vault's folder becomes its own, closed to others.
    if (const QString why = WhyNotTheVaultsOwnFolder(path); !why.isEmpty())
        return text::FolderNotVaultsOwn(path, why);
    // The settings file holds code-page bytes: a path with a character outside
    // the code page would come back as another path and the vault be lost.
    QString unrepresentable;
    ToCodePage(path, &unrepresentable);
    if (!unrepresentable.isEmpty())
        return text::PathOutsideCodePage(unrepresentable);
    if (const QString refused = PasswordCharacterRefusal(password); !refused.isEmpty())
        return refused;
    return AnotherVaultThere(path, password);
}

CreateVaultResult CreateVault(State &state, const QString &path, const QString &password,
                              const QString &settingsFile, bool overUnreadableSettings) {
    state.DataPath = path;
    if (const QString refused = NewVaultRefusal(path, password); !refused.isEmpty())
        return {CreateVaultOutcome::WriteFailed, refused};
    // A settings file that cannot be read may name a vault: written over,
    // it would be named nowhere any more.
    const EarlierFile earlierSettings = RememberSettings(settingsFile);
    if (earlierSettings.existed && !earlierSettings.content.ok() && !overUnreadableSettings)
        return {CreateVaultOutcome::WriteFailed, earlierSettings.content.why};
    const IoResult settings = WriteRaw(
        settingsFile, QStringLiteral("[general]") + CRLF + QStringLiteral("path=") + path + CRLF,
        WriteKind::Settings);
    if (!settings.ok)
        return {CreateVaultOutcome::WriteFailed, settings.error};
    // A verifier this password opens already is the vault itself, found
    // again: it stays as it is.
    if (VerifierOpensWith(path, password))
        return {CreateVaultOutcome::Ok, QString()};
    const QByteArray check = ToCodePage(PasswordCheckText);
    bool given = false;
    const Outcome written =
        MakeDigitFormat(password)->write(path + kVerifierFile, [&](QByteArrayView &piece) {
            if (given)
                return SourceStatus::End;
            piece = check;
            given = true;
            return SourceStatus::Piece;
        });
    if (!written.ok()) {
        // A settings file naming a directory without a verifier would be all
        // that is left of the failed setup.
        PutBack(settingsFile, earlierSettings);
        return {CreateVaultOutcome::CipherFailed, written.why};
    }
    return {CreateVaultOutcome::Ok, QString()};
}

void UnexpectedError(int number, const QString &description) {
    MsgBox(text::UnexpectedError(number, description), Buttons::Ok, Icon::Critical);
}

PasswordCheck CheckPassword(State &state, const QString &password, const QString &settingsFile) {
    VaultService vault(state, settingsFile);
    const Outcome checked = vault.unlock(password);
    ShowLoginOutcome(checked, settingsFile, state.DataPath);
    switch (checked.fault) {
    case Fault::None:
        return PasswordCheck::Accepted;
    case Fault::WrongPath:
    case Fault::NoVault:
    case Fault::NoSettings:
        return PasswordCheck::SetupNeeded;
    default:
        return PasswordCheck::Refused;
    }
}

} // namespace vornak
