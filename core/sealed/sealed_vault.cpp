// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_vault.h"

#include "key_file.h"
#include "sealed_texts.h"

#include "core/files/file_io.h"

#include <QFileInfo>

namespace vornak::sealed {
namespace {

// A key file's failure as the user reads it, the file named.
Outcome FromKeyFile(const Outcome &failed, const QString &keyFile) {
    // A refused password keeps its own fault, so callers can tell it from an unusable file; the
    // other faults become KeyFileFailed and differ only in their text.
    switch (failed.fault) {
    case Fault::KeyRefused:
        return Outcome::failed(Fault::KeyRefused, texts::WrongPassword());
    case Fault::Damaged:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileDamaged(keyFile, failed.why));
    case Fault::AbsurdLimits:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileAbsurd(keyFile, failed.why));
    case Fault::ReadFailed:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileUnreadable(keyFile, failed.why));
    case Fault::UnknownVersion:
        return Outcome::failed(Fault::KeyFileFailed, texts::KeyFileUnknownVersion(keyFile));
    // Must only be given failures: a success would land here and turn into an error.
    default:
        return Outcome::failed(Fault::KeyFileFailed, texts::LibraryFailed(failed.why));
    }
}

Outcome WriteKeyFile(const QString &path, const QByteArray &bytes) {
    return WriteFileAtomically(path, bytes);
}

} // namespace

QString KeyFilePath(const QString &dataPath) {
    return dataPath + kKeyFileName;
}

bool HoldsKeyFile(const QString &dataPath) {
    const QFileInfo info(KeyFilePath(dataPath));
    // exists() follows links and is false for a dangling one; isSymLink() makes such a link count
    // as a key file too.
    return info.exists() || info.isSymLink();
}

Outcome SealedVault::unlock(const QString &dataPath, const QString &password,
                            const LimitBounds &bounds) {
    const QString path = KeyFilePath(dataPath);
    const Result<QByteArray> read = ReadKeyFile(path);
    if (!read.ok())
        return FromKeyFile(read, path);
    Result<SecureBuffer> unlocked = UnlockKeyFile(read.value, password, bounds);
    if (!unlocked.ok())
        return FromKeyFile(unlocked, path);
    // Reached only when everything succeeded, so a failed attempt leaves an earlier key in place.
    m_vaultKey = std::move(unlocked.value);
    return {};
}

Outcome SealedVault::createKeyFile(const QString &dataPath, const QString &password,
                                   const ArgonLimits &limits) {
    // The earlier key goes first, so after any failure below the vault is locked.
    lock();
    Result<NewKeyFile> made = CreateKeyFile(password, limits);
    if (!made.ok())
        return FromKeyFile(made, KeyFilePath(dataPath));
    // The file is written before the key is adopted: otherwise documents could be sealed under a
    // key that no file holds.
    if (const Outcome written = WriteKeyFile(KeyFilePath(dataPath), made.value.fileBytes);
        !written.ok())
        return written;
    m_vaultKey = std::move(made.value.vaultKey);
    return {};
}

Outcome SealedVault::rewrapKeyFile(const QString &dataPath, const QString &oldPassword,
                                   const QString &newPassword, const ArgonLimits &limits,
                                   const LimitBounds &bounds) {
    const QString path = KeyFilePath(dataPath);
    const Result<QByteArray> read = ReadKeyFile(path);
    if (!read.ok())
        return FromKeyFile(read, path);
    // Works on bytes in memory; the file on disk is untouched until the rewrapped bytes are
    // complete.
    const Result<QByteArray> rewrapped =
        RewrapKeyFile(read.value, oldPassword, newPassword, limits, bounds);
    if (!rewrapped.ok())
        return FromKeyFile(rewrapped, path);
    return WriteKeyFile(path, rewrapped.value);
}

void SealedVault::lock() {
    // The buffer object itself stays, so holders of a reference from vaultKey() then see an empty
    // key.
    m_vaultKey.wipe();
}

} // namespace vornak::sealed
