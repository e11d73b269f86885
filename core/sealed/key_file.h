// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "argon_limits.h"
#include "secure_buffer.h"

#include "core/report/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vornak::sealed {

// The key file of a sealed vault, in its data directory. It holds the vault
// key (random, 256 bits) wrapped under a key derived from the password, so
// the password can change without touching a document. docs/sealed-format.md
// gives its layout byte by byte.
inline const QString kKeyFileName = QStringLiteral("vault.key");
constexpr std::size_t kVaultKeyBytes = 32;

inline constexpr char kKeyFileMagic[] = "VORNAK-SEALED-KEY\n"; // 18 bytes, no NUL stored
constexpr quint8 kKeyFileVersion = 1;

// Offsets of the fields, in bytes; everything before kWrappedKey is bound to
// the wrapped key as associated data, and the checksum covers all before it.
namespace key_file_layout {
constexpr qsizetype kMagic = 0;
constexpr qsizetype kVersion = 18;
constexpr qsizetype kSalt = 19;       // 16 bytes
constexpr qsizetype kOpsLimit = 35;   // unsigned 64 bits, little-endian
constexpr qsizetype kMemLimit = 43;   // unsigned 64 bits, little-endian, bytes
constexpr qsizetype kNonce = 51;      // 24 bytes
constexpr qsizetype kWrappedKey = 75; // 32 bytes of key and a 16-byte tag
constexpr qsizetype kChecksum = 123;  // 32 bytes
constexpr qsizetype kSize = 155;
} // namespace key_file_layout

// Each gives, when it fails: Damaged (not a key file, cut off, or changed
// since it was written; why: the reason alone), UnknownVersion (written by a
// later format), AbsurdLimits (asks for a check too costly or too small to
// try), ReadFailed (why: the system's reason), LibraryFailed (libsodium did
// not start or found no memory for the check), or KeyRefused (the file is
// whole and the password does not open it).

// What is known of a key file without the password: its limits. Checks, in
// this order: the magic line, the version, the length, the limits against
// `bounds`, the checksum. Runs no key derivation, so it is instant.
Result<ArgonLimits> InspectKeyFile(QByteArrayView fileBytes, const LimitBounds &bounds = {});

struct NewKeyFile {
    QByteArray fileBytes; // for the caller to write atomically as kKeyFileName
    SecureBuffer vaultKey;
};
// A new vault key with its key file under `password`. Tests pass small
// limits; every vault of the program has DefaultLimits().
Result<NewKeyFile> CreateKeyFile(const QString &password,
                                 const ArgonLimits &limits = DefaultLimits());

// The vault key (kVaultKeyBytes), when `password` opens the file. Limits
// outside `bounds` are refused before any derivation. A salt or limits
// changed together with the checksum fail the tag exactly as a wrong
// password does: the two cannot be told apart.
Result<SecureBuffer> UnlockKeyFile(QByteArrayView fileBytes, const QString &password,
                                   const LimitBounds &bounds = {});

// The key file's new bytes with the vault key wrapped under `newPassword`
// (a new salt); fails as UnlockKeyFile for `oldPassword`. The caller replaces
// the file atomically: no document changes, and whichever file is on disk
// after a crash, its password opens every document.
Result<QByteArray> RewrapKeyFile(QByteArrayView fileBytes, const QString &oldPassword,
                                 const QString &newPassword,
                                 const ArgonLimits &newLimits = DefaultLimits(),
                                 const LimitBounds &bounds = {});

// Reads the key file at `path`. Only a regular file is read, and one far
// larger than a key file is refused as damaged without reading it.
Result<QByteArray> ReadKeyFile(const QString &path);

} // namespace vornak::sealed
