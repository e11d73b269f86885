// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_file.h"

#include "sealed_texts.h"

#include "core/files/file_io.h"

#include <QFileInfo>
#include <QtEndian>

#include <sodium.h>

#include <cstring>

namespace vornak::sealed {
namespace layout = key_file_layout;
namespace {

// Builds, checks and opens the key file, in which a random vault key lies encrypted under a key
// derived from the password. Creating and rewrapping both end in Wrap, which fills the header,
// derives the wrapping key from the password and the header's salt and limits, encrypts the vault
// key and adds the checksum. Unlocking goes the other way: InspectKeyFile checks the bytes without
// the password, then the same derivation gives the key that decrypts. Failures travel up as the
// Outcome part of a Result. Nothing here writes to disk; the caller stores the bytes.
constexpr qsizetype kMagicBytes = sizeof(kKeyFileMagic) - 1;
constexpr qsizetype kSaltBytes = crypto_pwhash_argon2id_SALTBYTES;
constexpr qsizetype kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr qsizetype kChecksumBytes = crypto_generichash_BYTES;
// A file this large is certainly no key file; it is not even read.
constexpr qint64 kLargestReadKeyFile = 64 * 1024;

// Each assertion ties a field's offset to the end of the one before, so a changed size stops the
// build instead of shifting the format. For example, the wrapped key starts at 75 and takes 32 +
// 16 bytes, so the checksum starts at 123 and, with 32 bytes, ends at 155.
static_assert(layout::kVersion == layout::kMagic + kMagicBytes);
static_assert(layout::kSalt == layout::kVersion + 1);
static_assert(layout::kOpsLimit == layout::kSalt + kSaltBytes);
static_assert(layout::kMemLimit == layout::kOpsLimit + 8);
static_assert(layout::kNonce == layout::kMemLimit + 8);
static_assert(layout::kWrappedKey == layout::kNonce + kNonceBytes);
static_assert(layout::kChecksum == layout::kWrappedKey + qsizetype(kVaultKeyBytes) + kTagBytes);
static_assert(layout::kSize == layout::kChecksum + kChecksumBytes);
// DeriveKey makes its wrapping key kVaultKeyBytes long as well, so this size must also be the one
// the cipher takes.
static_assert(kVaultKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// No bounds are checked here: the caller must know that `at` lies within the bytes.
const unsigned char *Bytes(QByteArrayView bytes, qsizetype at = 0) {
    return reinterpret_cast<const unsigned char *>(bytes.data()) + at;
}
unsigned char *Bytes(QByteArray &bytes, qsizetype at = 0) {
    return reinterpret_cast<unsigned char *>(bytes.data()) + at;
}

// A hash without a key, so it shows accidental damage but proves nothing about the password; the
// cipher's tag does that.
QByteArray Checksum(QByteArrayView covered) {
    QByteArray sum(kChecksumBytes, Qt::Uninitialized);
    crypto_generichash(Bytes(sum), size_t(sum.size()), Bytes(covered), size_t(covered.size()),
                       nullptr, 0);
    return sum;
}

// The password as libsodium gets it: UTF-8 of its NFC form, so a letter typed
// as one character on one keyboard and as letter plus combining mark on
// another is the same password. Held in locked memory; the ordinary copies
// made on the way are zeroed.
struct PasswordBytes {
    SecureBuffer buffer; // one byte more than the password, so never empty
    std::size_t length = 0;
};
PasswordBytes ToPasswordBytes(const QString &password) {
    QString normal = password.normalized(QString::NormalizationForm_C);
    QByteArray utf8 = normal.toUtf8();
    // An é typed either way becomes the two bytes C3 A9: length 2, buffer 3. The spare byte is not
    // counted in `length`.
    PasswordBytes result{SecureBuffer(std::size_t(utf8.size()) + 1), std::size_t(utf8.size())};
    // An empty buffer means that no locked memory was had; DeriveKey reports it.
    if (!result.buffer.isEmpty())
        std::memcpy(result.buffer.data(), utf8.constData(), result.length);
    sodium_memzero(utf8.data(), std::size_t(utf8.size()));
    // data() detaches a shared string first, so if normalized() gave back the caller's own text,
    // that text is not zeroed.
    if (!normal.isEmpty())
        sodium_memzero(normal.data(), std::size_t(normal.size()) * sizeof(QChar));
    return result;
}

// The wrapping key derived from the password under the file's salt and limits.
Result<SecureBuffer> DeriveKey(const QString &password, QByteArrayView salt,
                               const ArgonLimits &limits) {
    // The limits must have passed CheckLimits by now; Wrap and UnlockKeyFile both see to it.
    PasswordBytes pw = ToPasswordBytes(password);
    SecureBuffer key(kVaultKeyBytes);
    if (pw.buffer.isEmpty() || key.isEmpty())
        return Outcome::failed(Fault::LibraryFailed, texts::kNoLockedMemory);
    // The algorithm is named rather than left to the library's default, since another one would
    // derive another key and existing files would no longer open.
    if (crypto_pwhash(key.data(), key.size(), reinterpret_cast<const char *>(pw.buffer.data()),
                      pw.length, Bytes(salt), limits.opsLimit, std::size_t(limits.memLimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return Outcome::failed(Fault::LibraryFailed,
                               texts::NoMemoryForTheCheck(limits.memLimit / (1024 * 1024)));
    return Result<SecureBuffer>(std::move(key));
}

// A whole key file for `vaultKey` under `password`: new salt, new nonce.
Result<QByteArray> Wrap(const SecureBuffer &vaultKey, const QString &password,
                        const ArgonLimits &limits) {
    // Checked against the default bounds, whatever bounds the old file was opened with when
    // rewrapping.
    if (const Outcome acceptable = CheckLimits(limits); !acceptable.ok())
        return acceptable;
    QByteArray file(layout::kSize, '\0');
    std::memcpy(file.data(), kKeyFileMagic, kMagicBytes);
    file[layout::kVersion] = char(kKeyFileVersion);
    randombytes_buf(Bytes(file, layout::kSalt), kSaltBytes);
    // A fixed byte order, so the file reads the same on every machine.
    qToLittleEndian<quint64>(limits.opsLimit, Bytes(file, layout::kOpsLimit));
    qToLittleEndian<quint64>(limits.memLimit, Bytes(file, layout::kMemLimit));
    randombytes_buf(Bytes(file, layout::kNonce), kNonceBytes);

    const Result<SecureBuffer> derived =
        DeriveKey(password, QByteArrayView(file).sliced(layout::kSalt, kSaltBytes), limits);
    if (!derived.ok())
        return Outcome(derived);
    unsigned long long wrappedLength = 0;
    // The first 75 bytes go in as associated data, so every header field must be final before this
    // call. It writes 48 bytes, from 75 to 122.
    crypto_aead_xchacha20poly1305_ietf_encrypt(Bytes(file, layout::kWrappedKey), &wrappedLength,
                                               vaultKey.data(), vaultKey.size(), Bytes(file),
                                               layout::kWrappedKey, nullptr,
                                               Bytes(file, layout::kNonce), derived.value.data());
    // Last of all, since it covers the wrapped key too.
    const QByteArray sum = Checksum(QByteArrayView(file).first(layout::kChecksum));
    std::memcpy(file.data() + layout::kChecksum, sum.constData(), kChecksumBytes);
    return Result<QByteArray>(std::move(file));
}

Outcome LibraryMissing() {
    return Outcome::failed(Fault::LibraryFailed, texts::kLibraryDidNotStart);
}

} // namespace

Result<ArgonLimits> InspectKeyFile(QByteArrayView fileBytes, const LimitBounds &bounds) {
    // The reason alone: the vault's message names the file and says it is damaged.
    auto damaged = [](const QString &why) { return Outcome::failed(Fault::Damaged, why); };
    // At least 19 bytes are needed: 18 of magic and the version read below.
    if (fileBytes.size() <= layout::kVersion ||
        std::memcmp(fileBytes.data(), kKeyFileMagic, kMagicBytes) != 0)
        return damaged(texts::kKeyFileWithoutMagic);
    const quint8 version = quint8(fileBytes[layout::kVersion]);
    // Tested before the length, as another version may have another size.
    if (version != kKeyFileVersion)
        return Outcome::failed(Fault::UnknownVersion,
                               texts::KeyFileVersion(version, kKeyFileVersion));
    // From here on each field's offset is known to lie within the bytes.
    if (fileBytes.size() != layout::kSize)
        return damaged(texts::KeyFileSize(fileBytes.size(), layout::kSize));
    Result<ArgonLimits> limits(
        ArgonLimits{qFromLittleEndian<quint64>(Bytes(fileBytes, layout::kOpsLimit)),
                    qFromLittleEndian<quint64>(Bytes(fileBytes, layout::kMemLimit))});
    if (const Outcome acceptable = CheckLimits(limits.value, bounds); !acceptable.ok()) {
        // Only the Outcome part is replaced, so the caller still gets the limits that were read
        // beside the refusal.
        static_cast<Outcome &>(limits) = acceptable;
        return limits;
    }
    if (!SodiumReady()) {
        static_cast<Outcome &>(limits) = LibraryMissing();
        return limits;
    }
    const QByteArray sum = Checksum(fileBytes.first(layout::kChecksum));
    if (sodium_memcmp(sum.constData(), fileBytes.data() + layout::kChecksum, kChecksumBytes) != 0)
        return damaged(texts::kKeyFileChecksum);
    return limits;
}

Result<NewKeyFile> CreateKeyFile(const QString &password, const ArgonLimits &limits) {
    if (!SodiumReady())
        return LibraryMissing();
    // Needs libsodium started, hence the check above.
    SecureBuffer vaultKey = SecureBuffer::Random(kVaultKeyBytes);
    if (vaultKey.isEmpty())
        return Outcome::failed(Fault::LibraryFailed, texts::kNoLockedMemory);
    Result<QByteArray> wrapped = Wrap(vaultKey, password, limits);
    if (!wrapped.ok())
        return Outcome(wrapped);
    return Result<NewKeyFile>(NewKeyFile{std::move(wrapped.value), std::move(vaultKey)});
}

Result<SecureBuffer> UnlockKeyFile(QByteArrayView fileBytes, const QString &password,
                                   const LimitBounds &bounds) {
    // Besides refusing bad files, this guarantees the exact size that the slices below rely on,
    // and that libsodium has started.
    const Result<ArgonLimits> inspection = InspectKeyFile(fileBytes, bounds);
    if (!inspection.ok())
        return Outcome(inspection);
    const Result<SecureBuffer> derived =
        DeriveKey(password, fileBytes.sliced(layout::kSalt, kSaltBytes), inspection.value);
    if (!derived.ok())
        return Outcome(derived);
    SecureBuffer vaultKey(kVaultKeyBytes);
    if (vaultKey.isEmpty())
        return Outcome::failed(Fault::LibraryFailed, texts::kNoLockedMemory);
    unsigned long long keyLength = 0;
    // The checksum has already matched, so a tag that fails here is reported as a wrong password.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            vaultKey.data(), &keyLength, nullptr, Bytes(fileBytes, layout::kWrappedKey),
            kVaultKeyBytes + kTagBytes, Bytes(fileBytes), layout::kWrappedKey,
            Bytes(fileBytes, layout::kNonce), derived.value.data()) != 0 ||
        keyLength != kVaultKeyBytes)
        return Outcome::failed(Fault::KeyRefused, texts::WrongPassword());
    return Result<SecureBuffer>(std::move(vaultKey));
}

Result<QByteArray> RewrapKeyFile(QByteArrayView fileBytes, const QString &oldPassword,
                                 const QString &newPassword, const ArgonLimits &newLimits,
                                 const LimitBounds &bounds) {
    const Result<SecureBuffer> unlocked = UnlockKeyFile(fileBytes, oldPassword, bounds);
    if (!unlocked.ok())
        return Outcome(unlocked);
    // The same vault key goes in again, so documents sealed with it still open.
    return Wrap(unlocked.value, newPassword, newLimits);
}

Result<QByteArray> ReadKeyFile(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return Outcome::failed(Fault::ReadFailed, texts::NoKeyFile(path));
    if (!info.isFile())
        return Outcome::failed(Fault::ReadFailed, texts::NotARegularFile(path));
    // A coarse limit; a smaller file of the wrong size is read, and InspectKeyFile refuses it.
    if (info.size() > kLargestReadKeyFile)
        return Outcome::failed(Fault::Damaged, texts::KeyFileSize(info.size(), layout::kSize));
    return ReadWholeFile(path);
}

} // namespace vornak::sealed
