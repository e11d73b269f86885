// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault service: finding the vault, the start-up decision, unlocking and
// the vault's kind. Setup, sealing and the documents have files of their own.
#include "core/vault/vault_service.h"

#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/vault/password_rules.h"
#include "core/vault/privacy.h"
#include "core/vault/settings_file.h"
#include "core/vault/verifier.h"

#include "core/sealed/sealed_format.h"
#include "core/sealed/sealed_vault.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace vornak {
namespace {

// Why the data directory `dataPath` (or the path to it) cannot be read, when
// it is there but the system refuses it: an unexpected failure, for a
// start-up that would otherwise bring up the setup window without a word. A
// missing directory is no such failure.
Unexpected DataDirectoryAccess(const QString &dataPath) {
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

} // namespace

VaultService::VaultService(State &state, QString settingsFile)
    : m_state(state), m_sealed(std::make_unique<sealed::SealedVault>()),
      m_settingsFile(std::move(settingsFile)) {
    useForms(false);
}

VaultService::~VaultService() = default;

void VaultService::useForms(bool sealedVault) {
    m_formats.clear();
    // A sealed document copied into a vault of the digit form still says
    // what it is (and does not open there).
    m_formats.push_back(sealed::MakeSealedFormat(m_sealed->vaultKey()));
    m_formats.push_back(MakeDigitFormat(m_state.Password.get()));
    m_own = sealedVault ? m_formats.front().get() : m_formats.back().get();
}

QString VaultService::soundFile() const {
    return m_state.DataPath + kSoundFile;
}

// Login when `path` names a data directory that holds a vault; a listing
// that fails counts as none.
bool VaultService::namesVault(const QString &path) const {
    if (!EndsWithSeparator(path) || !ListEntries(path, true).value)
        return false;
    // A sealed vault is its key file, whatever else the directory holds.
    if (sealed::HoldsKeyFile(path))
        return true;
    return ListEntries(path + kVerifierFile, false).value;
}

Outcome VaultService::settingsReadable() const {
    if (const Result<QString> named = DataPathInSettings(m_settingsFile);
        named.fault == Fault::SettingsUnreadable)
        return named;
    return {};
}

Outcome VaultService::startupDecision() {
    // One that is there and cannot be read names a vault all the same: it
    // is said so, never taken for a first start.
    const Result<QString> named = DataPathInSettings(m_settingsFile);
    if (named.fault == Fault::SettingsUnreadable)
        return named;
    if (!named.ok() || !FileExists(m_settingsFile))
        return Outcome::failed(Fault::NoSettings);
    m_state.DataPath = named.value;
    if (namesVault(m_state.DataPath))
        return {};
    Outcome setup = Outcome::failed(Fault::NoVault);
    // A vault the system will not let us read is not a first start: say why.
    setup.unexpected = DataDirectoryAccess(m_state.DataPath);
    return setup;
}

QString VaultService::vaultNamedBySettings() const {
    if (!QFileInfo(m_settingsFile).isFile())
        return QString();
    const QString path = ReadDataPath(m_settingsFile);
    return namesVault(path) ? path : QString();
}

PasswordChecked::PasswordChecked() = default;
PasswordChecked::~PasswordChecked() = default;
PasswordChecked::PasswordChecked(PasswordChecked &&) noexcept = default;
PasswordChecked &PasswordChecked::operator=(PasswordChecked &&) noexcept = default;

namespace {

// The login's finding of the vault, touching nothing: `named` is the data
// directory the settings file names, when it can be read.
Result<QString> LocateVault(const QString &settingsFile, std::optional<QString> &named) {
    const Result<QString> inSettings = DataPathInSettings(settingsFile);
    if (!inSettings.ok())
        return inSettings;
    named = inSettings.value;
    const QString &path = inSettings.value;
    Outcome failure;
    if (!EndsWithSeparator(path) || path.size() < kMinDataPathLength)
        return Outcome::failed(Fault::WrongPath, settingsFile);
    const Result<bool> listing = ListEntries(path, false);
    if (!listing.ok())
        failure.unexpected = {listing.errorNumber, listing.why};
    if (!listing.value) {
        failure.fault = Fault::WrongPath;
        failure.why = settingsFile;
        return failure;
    }
    if (sealed::HoldsKeyFile(path)) // a key file, whatever else is there
        return Result<QString>(path);
    const Result<bool> verifier = ListEntries(path + kVerifierFile, false);
    if (!verifier.ok())
        failure.unexpected = {verifier.errorNumber, verifier.why};
    if (!verifier.value) {
        failure.fault = Fault::NoVault;
        return failure;
    }
    return Result<QString>(path);
}

QByteArray CredentialBytes(const QString &file) {
    Result<QByteArray> read = ReadWholeFile(file);
    return read.ok() ? std::move(read.value) : QByteArray();
}

} // namespace

Result<QString> VaultService::locate() {
    std::optional<QString> named;
    const Result<QString> located = LocateVault(m_settingsFile, named);
    if (named)
        m_state.DataPath = *named;
    return located;
}

Outcome VaultService::unlock(const QString &password) {
    return acceptPassword(checkPassword(password));
}

PasswordChecked VaultService::checkPassword(const QString &password) const {
    PasswordChecked checked;
    const Result<QString> named = DataPathInSettings(m_settingsFile);
    if (named.fault == Fault::SettingsUnreadable) {
        checked.outcome = named;
        return checked;
    }
    checked.named = true;
    checked.dataPath = named.value;
    if (EndsWithSeparator(checked.dataPath) && sealed::HoldsKeyFile(checked.dataPath)) {
        // Every character of the password is keyed as it is.
        checked.credential = CredentialBytes(sealed::KeyFilePath(checked.dataPath));
        checked.keys = std::make_unique<sealed::SealedVault>();
        checked.outcome = checked.keys->unlock(checked.dataPath, password);
        if (checked.outcome.ok())
            checked.password = SecretText::copyOf(password);
        else
            checked.keys.reset();
        return checked;
    }
    // Such a character would be keyed as "?": no password holding one matches.
    if (const Outcome refused = CheckPasswordCharacters(password); !refused.ok()) {
        checked.outcome = refused;
        return checked;
    }
    std::optional<QString> namedAgain;
    const Result<QString> located = LocateVault(m_settingsFile, namedAgain);
    if (namedAgain)
        checked.dataPath = *namedAgain;
    if (!located.ok() && located.fault != Fault::NoSettings) {
        checked.outcome = located;
        return checked;
    }
    if (!located.ok()) { // read like any missing settings file: no path in it
        checked.outcome = Outcome::failed(Fault::WrongPath, m_settingsFile);
        return checked;
    }
    checked.credential = CredentialBytes(checked.dataPath + kVerifierFile);
    checked.outcome = CheckVerifier(checked.dataPath, password);
    if (checked.outcome.ok())
        checked.password = SecretText::copyOf(password);
    return checked;
}

Outcome VaultService::acceptPassword(PasswordChecked checked) {
    m_folderLeftOpen.clear();
    if (checked.named)
        m_state.DataPath = checked.dataPath;
    if (!checked.outcome.ok())
        return checked.outcome; // what was kept before stays
    if (checked.keys) {
        m_sealed->takeKeyOf(*checked.keys);
        useForms(true);
    } else {
        m_sealed->lock();
        useForms(false);
    }
    // A vault others can read gives them the password (a key file, the
    // chance to try passwords at leisure): it becomes private.
    m_folderLeftOpen = TightenVaultAccess(m_state.DataPath);
    m_state.Password = std::move(checked.password);
    m_credential = std::move(checked.credential);
    m_changedElsewhere = false;
    return checked.outcome;
}

bool VaultService::setupNeeded(const Outcome &outcome) {
    return outcome.fault == Fault::WrongPath || outcome.fault == Fault::NoVault ||
           outcome.fault == Fault::NoSettings;
}

void VaultService::keepPassword(const QString &password) {
    // A copy of its own: the caller may wipe what it typed.
    m_state.Password = SecretText::copyOf(password);
}

void VaultService::lock() {
    m_sealed->lock();
    m_state.Password.wipe();
    m_credential.clear();
    m_changedElsewhere = false;
}

void VaultService::rememberCredential() {
    const QString file = m_own == &digitForm() ? m_state.DataPath + kVerifierFile
                                               : sealed::KeyFilePath(m_state.DataPath);
    m_credential = CredentialBytes(file);
    m_changedElsewhere = false;
}

Outcome VaultService::stillAsUnlocked(bool forWriting) const {
    if (!isUnlocked())
        return Outcome::failed(Fault::Locked, text::kVaultLocked);
    const Outcome changed = Outcome::failed(Fault::VaultChanged, text::kVaultChangedElsewhere);
    if (m_changedElsewhere)
        return changed;
    const bool sealedOwn = m_own != &digitForm();
    // A key file makes the vault sealed, whatever else is there.
    if (sealed::HoldsKeyFile(m_state.DataPath) != sealedOwn) {
        m_changedElsewhere = true;
        return changed;
    }
    if (!forWriting)
        return {};
    const QString file =
        sealedOwn ? sealed::KeyFilePath(m_state.DataPath) : m_state.DataPath + kVerifierFile;
    Result<QByteArray> now = ReadWholeFile(file);
    if (now.ok() && now.value == m_credential)
        return {};
    // Gone with the data directory itself (a stick pulled out): no other
    // password comes of that, and the write says why it fails. A verifier
    // gone alone may be a seal elsewhere whose key file is still on its way.
    if (!now.ok() && now.errorNumber == ENOENT && !QFileInfo::exists(m_state.DataPath))
        return {};
    // Written anew: still fine when the password opens it to the same key
    // (a sync engine touched it, or it was rewritten the same).
    bool same = false;
    if (now.ok() && sealedOwn) {
        sealed::SealedVault probe;
        same = probe.unlock(m_state.DataPath, m_state.Password.get()).ok() &&
               probe.vaultKey() == m_sealed->vaultKey();
    } else if (now.ok()) {
        same = CheckVerifier(m_state.DataPath, m_state.Password.get()).ok();
    }
    if (!same) {
        m_changedElsewhere = true;
        return changed;
    }
    m_credential = std::move(now.value);
    return {};
}

bool VaultService::isUnlocked() const {
    if (m_state.Password.isEmpty())
        return false;
    return m_own == &digitForm() || m_sealed->isUnlocked();
}

Outcome VaultService::confirmPassword(const QString &password) const {
    if (sealed::HoldsKeyFile(m_state.DataPath)) {
        sealed::SealedVault keys;
        return keys.unlock(m_state.DataPath, password);
    }
    if (const Outcome refused = CheckPasswordCharacters(password); !refused.ok())
        return refused;
    return CheckVerifier(m_state.DataPath, password);
}

VaultKind VaultService::kind() const {
    return !m_state.DataPath.isEmpty() && sealed::HoldsKeyFile(m_state.DataPath) ? VaultKind::Sealed
                                                                                 : VaultKind::Digit;
}

bool VaultService::maySeal() const {
    const QFileInfo verifier(m_state.DataPath + kVerifierFile);
    return kind() == VaultKind::Digit || verifier.exists() || verifier.isSymLink();
}

} // namespace vornak
