// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_vault.h"

#include "key_file.h"
#include "sealed_texts.h"

#include "core/files/file_io.h"

#include <QFileInfo>

namespace vornak::sealed {
namespace {

Outcome FromKeyFile(KeyFileOutcome outcome, const QString &why, const QString &keyFile) {
    switch (outcome) {
    case KeyFileOutcome::Ok:
        return {};
    case KeyFileOutcome::WrongPassword:
        return Outcome::failed(Fault::KeyRefused, texts::WrongPassword());
    case KeyFileOutcome::Damaged:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileDamaged(keyFile, why));
    case KeyFileOutcome::AbsurdLimits:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileAbsurd(keyFile, why));
    case KeyFileOutcome::Unreadable:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileUnreadable(keyFile, why));
    case KeyFileOutcome::UnknownVersion:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileUnknownVersion(keyFile));
    case KeyFileOutcome::LibraryFailed:
        break;
    }
    return Outcome::failed(Fault::KeyFileFailed, texts::LibraryFailed(why));
}

Outcome WriteKeyFile(const QString &path, const QByteArray &bytes) {
    const IoResult written = WriteFileAtomically(path, bytes);
    if (!written.ok)
        return Outcome::failed(Fault::WriteFailed, written.error);
    return {};
}

} // namespace

QString KeyFilePath(const QString &dataPath) {
    return dataPath + kKeyFileName;
}

bool HoldsKeyFile(const QString &dataPath) {
    const QFileInfo info(KeyFilePath(dataPath));
    return info.exists() || info.isSymLink();
}

Outcome SealedVault::unlock(const QString &dataPath, const QString &password,
                            const LimitBounds &bounds) {
    const QString path = KeyFilePath(dataPath);
    const KeyFileRead read = ReadKeyFile(path);
    if (!read.ok())
        return FromKeyFile(read.outcome, read.description, path);
    UnlockedKeyFile unlocked = UnlockKeyFile(read.bytes, password, bounds);
    if (!unlocked.ok())
        return FromKeyFile(unlocked.outcome, unlocked.description, path);
    m_vaultKey = std::move(unlocked.vaultKey);
    return {};
}

Outcome SealedVault::createKeyFile(const QString &dataPath, const QString &password,
                                   const ArgonLimits &limits) {
    lock();
    NewKeyFile made = CreateKeyFile(password, limits);
    if (!made.ok())
        return FromKeyFile(made.outcome, made.description, KeyFilePath(dataPath));
    if (const Outcome written = WriteKeyFile(KeyFilePath(dataPath), made.fileBytes); !written.ok())
        return written;
    m_vaultKey = std::move(made.vaultKey);
    return {};
}

Outcome SealedVault::rewrapKeyFile(const QString &dataPath, const QString &oldPassword,
                                   const QString &newPassword, const ArgonLimits &limits,
                                   const LimitBounds &bounds) {
    const QString path = KeyFilePath(dataPath);
    const KeyFileRead read = ReadKeyFile(path);
    if (!read.ok())
        return FromKeyFile(read.outcome, read.description, path);
    const RewrappedKeyFile rewrapped =
        RewrapKeyFile(read.bytes, oldPassword, newPassword, limits, bounds);
    if (!rewrapped.ok())
        return FromKeyFile(rewrapped.outcome, rewrapped.description, path);
    return WriteKeyFile(path, rewrapped.fileBytes);
}

void SealedVault::lock() {
    m_vaultKey.wipe();
}

} // namespace vornak::sealed
