// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault service: setting up a vault of either kind, its checks in the
// setup's order, and the settings file that names it.
#include "core/vault/vault_service.h"

#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/text/codepage.h"
#include "core/vault/document_list.h"
#include "core/vault/lock_reports.h"
#include "core/vault/password_rules.h"
#include "core/vault/privacy.h"
#include "core/vault/settings.h"
#include "core/vault/settings_file.h"
#include "core/vault/verifier.h"

#include "core/sealed/key_file.h"
#include "core/sealed/sealed_vault.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vornak {
namespace {

// Only spaces count, as the password may well hold other blanks.
bool BlankAfterTrimming(const QString &password) {
    for (QChar c : password)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Why the one directory `path` could not be made, in the user's words.
QString WhyNoDirectory(const QString &path) {
    if (path.contains(QChar(0)))
        return text::kBadDirectoryName;
    const QFileInfo info(QDir::cleanPath(path));
    if (info.exists())
        return text::FileStandsThere(info.filePath());
    const QFileInfo parent(info.absolutePath());
    if (!parent.exists())
        return text::PathNotFound(parent.filePath());
    if (!parent.isDir())
        return text::NotADirectory(parent.filePath());
    if (!parent.isWritable())
        return text::DirectoryNotWritable(parent.filePath());
    return text::DirectoryNotMade(info.filePath());
}

// Whether the directory `path` holds at least one document; it stops at the
// first, so a vault of many documents is not read through.
bool HoldsDocuments(const QString &path) {
    QDirIterator it(path, {text::kDocumentPattern}, QDir::Files | QDir::NoDotAndDotDot);
    return it.hasNext();
}

bool Present(const QString &path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The settings file holds code-page bytes: a path with a character outside
// the code page would come back as another path and the vault be lost. And
// the folder becomes the vault's own, closed to others: one that is not
// only the vault's (the root, a system directory, another account's) is
// refused.
Outcome PlaceFitsAVault(const QString &path) {
    QString unrepresentable;
    ToCodePage(path, &unrepresentable);
    if (!unrepresentable.isEmpty())
        return Outcome::failed(Fault::SetupRefused, text::PathOutsideCodePage(unrepresentable));
    if (const QString why = WhyNotTheVaultsOwnFolder(path); !why.isEmpty())
        return Outcome::failed(Fault::SetupRefused, text::FolderNotVaultsOwn(path, why));
    return {};
}

// Why `path` must not get a new verifier for `password`: it holds a sealed
// vault, or documents whose verifier that password does not open, or that
// have no readable verifier at all. A new verifier there would lock those
// documents away: they stay enciphered under the old password, and a login
// with the new one would open them as garbage, and its next save destroy them.
Outcome AnotherVaultThere(const QString &path, const QString &password) {
    // A verifier beside a key file would make the vault open as neither.
    if (sealed::HoldsKeyFile(path))
        return Outcome::failed(Fault::VaultThere,
                               text::VaultAlreadyInDirectory(path, sealed::kKeyFileName));
    if (!HoldsDocuments(path))
        return {};
    const Outcome verifier = CheckVerifier(path, password);
    switch (verifier.fault) {
    case Fault::None:
        return {};
    case Fault::NoVault:
        return Outcome::failed(Fault::SetupRefused, text::DocumentsWithoutVerifier(kVerifierFile));
    case Fault::ReadFailed:
        return Outcome::failed(Fault::SetupRefused,
                               text::DocumentsWithUnreadableVerifier(kVerifierFile, verifier.why));
    default:
        return Outcome::failed(Fault::SetupRefused, text::kDocumentsUnderAnotherPassword);
    }
}

// The settings file as it was before a setup that may have to put it back.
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

} // namespace

Outcome VaultService::checkSetupFields(const QString &password, const QString &confirmation,
                                       const QString &path, VaultKind kind) {
    if (const Outcome checked = checkNewPassword(password, confirmation); !checked.ok())
        return checked;
    if (kind == VaultKind::Digit)
        if (const Outcome refused = CheckPasswordCharacters(password); !refused.ok())
            return refused;
    if (path.size() < kMinDataPathLength)
        return Outcome::failed(Fault::PathTooShort);
    return {};
}

Outcome VaultService::checkNewPassword(const QString &password, const QString &confirmation) {
    if (BlankAfterTrimming(password))
        return Outcome::failed(Fault::NoPassword);
    if (password != confirmation)
        return Outcome::failed(Fault::ConfirmationDiffers);
    if (password.size() < kMinPasswordLength)
        return Outcome::failed(Fault::PasswordTooShort);
    return {};
}

QString VaultService::withSeparator(const QString &path) {
    return EndsWithSeparator(path) ? path : path + Separator();
}

Outcome VaultService::checkNewSealedVault(const QString &path) const {
    // A new key file over an old one, or beside a verifier, would leave every
    // document of that vault under a password nothing accepts any more.
    if (sealed::HoldsKeyFile(path))
        return Outcome::failed(Fault::VaultThere,
                               text::VaultAlreadyInDirectory(path, sealed::kKeyFileName));
    if (Present(path + kVerifierFile))
        return Outcome::failed(Fault::VaultThere,
                               text::VaultAlreadyInDirectory(path, kVerifierFile));
    if (QFileInfo(path).isDir() && (!QFileInfo(path).isReadable() ||
                                    !ListFileNamesUnsorted(path, text::kDocumentPattern).isEmpty()))
        return Outcome::failed(Fault::VaultThere, text::VaultAlreadyThere(path));
    return {};
}

Outcome VaultService::checkNewVault(const QString &path, const QString &password,
                                    VaultKind kind) const {
    if (const Outcome fits = PlaceFitsAVault(path); !fits.ok())
        return fits;
    if (kind == VaultKind::Sealed) {
        if (const Outcome there = checkNewSealedVault(path); !there.ok())
            return there;
    } else {
        if (const Outcome refused = CheckPasswordCharacters(password); !refused.ok())
            return Outcome::failed(Fault::SetupRefused, refused.why);
        if (const Outcome there = AnotherVaultThere(path, password); !there.ok())
            return there;
    }
    if (const LockHolder holder = VaultLockHolder(path); holder.held)
        return Outcome::failed(Fault::InUse, LockHolderText(path, holder));
    if (!PathExists(path))
        return Outcome::failed(Fault::PathMissing);
    return {};
}

Outcome VaultService::makeDirectory(const QString &path) {
    if (CreatePrivateDirectory(path).ok() || QFileInfo(path).isDir())
        return {};
    return Outcome::failed(Fault::DirectoryFailed, WhyNoDirectory(path));
}

Outcome VaultService::create(const QString &path, const QString &password, VaultKind kind,
                             const sealed::ArgonLimits &limits, bool overUnreadableSettings) {
    m_state.DataPath = path;
    // A settings file that cannot be read may name a vault: written over,
    // it would be named nowhere any more.
    if (const Outcome settings = settingsReadable(); !settings.ok() && !overUnreadableSettings)
        return settings;
    const Outcome created = kind == VaultKind::Sealed ? createSealedVault(path, password, limits)
                                                      : createDigitVault(path, password);
    // A folder that was there already is closed at once, as a new one is.
    if (created.ok())
        TightenVaultAccess(path);
    return created;
}

Outcome VaultService::createDigitVault(const QString &path, const QString &password) {
    if (const Outcome fits = PlaceFitsAVault(path); !fits.ok())
        return fits;
    if (const Outcome refused = CheckPasswordCharacters(password); !refused.ok())
        return Outcome::failed(Fault::SetupRefused, refused.why);
    if (const Outcome there = AnotherVaultThere(path, password); !there.ok())
        return there;
    const EarlierFile earlierSettings = RememberSettings(m_settingsFile);
    if (const Outcome written = WriteDataPath(m_settingsFile, path); !written.ok())
        return written;
    // A verifier this password opens already is the vault itself, found
    // again: it stays as it is.
    if (CheckVerifier(path, password).ok())
        return {};
    if (const Outcome written = WriteVerifier(path, password); !written.ok()) {
        // A settings file naming a directory without a verifier would be all
        // that is left of the failed setup.
        PutBack(m_settingsFile, earlierSettings);
        return written;
    }
    return {};
}

Outcome VaultService::createSealedVault(const QString &path, const QString &password,
                                        const sealed::ArgonLimits &limits) {
    if (const Outcome fits = PlaceFitsAVault(path); !fits.ok())
        return fits;
    if (const Outcome there = checkNewSealedVault(path); !there.ok())
        return there;
    sealed::SealedVault keys;
    if (const Outcome made = keys.createKeyFile(path, password, limits); !made.ok())
        return made;
    keys.lock();
    // The same settings file as for a vault of the old kind: only the data
    // directory tells the two apart.
    if (const Outcome written = WriteDataPath(m_settingsFile, path); !written.ok()) {
        QFile::remove(sealed::KeyFilePath(path));
        return written;
    }
    return {};
}

} // namespace vornak
