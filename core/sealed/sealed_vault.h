// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "argon_limits.h"
#include "key_file.h"
#include "sealed_document.h"
#include "secure_buffer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace vornak::sealed {

// A data directory as a whole: which kind of vault it is, its documents of
// either kind as text, and the two ways a vault changes kind or key. The
// kind goes by the key file: a directory that holds one is sealed, whatever
// else it holds, so a vault half-way through sealing opens as sealed, with
// the same password, and still reads its documents of the old kind.

enum class VaultKind { Digit, Sealed };
VaultKind KindOfVault(const QString &dataPath); // dataPath ends with the separator
QString KeyFilePath(const QString &dataPath);

enum class VaultOutcome {
    Ok,
    WrongPassword,
    KeyFileDamaged,
    AbsurdLimits,
    UnknownVersion,
    Unreadable,        // the key file (or the verifier) cannot be read
    LibraryFailed,     // libsodium did not start or found no memory
    WriteFailed,       // the key file or a document could not be written
    VaultAlreadyThere, // a new sealed vault refused: the directory has one, or documents
    NotSealed,         // a change of password asked of a vault of the old kind
    NoVault,           // neither a key file nor a verifier
    Unfinished,        // documents of the old kind left: the password cannot change yet
    DocumentsLeft,     // sealing done but for these documents (description lists them)
    VerifierLeft,      // every document sealed, general.ps could not be removed
};

struct VaultResult {
    VaultOutcome outcome = VaultOutcome::Ok;
    QString description; // the user's text, in Russian, when not Ok
    bool ok() const { return outcome == VaultOutcome::Ok; }
};

enum class TextOutcome {
    Ok,
    Damaged,        // a sealed document changed, cut off, lengthened or from another vault
    Undecipherable, // a document of the old kind whose lines do not decipher (password?)
    UnknownVersion,
    Unreadable,    // the file cannot be read (description: why)
    NeedsVaultKey, // a sealed document, and no vault key to open it
};

struct DocumentText {
    TextOutcome outcome = TextOutcome::Ok;
    StoredKind kind = StoredKind::Empty;
    QString text;        // empty unless Ok
    QString description; // the user's text, in Russian, when not Ok
    bool ok() const { return outcome == TextOutcome::Ok; }
};

// The text of the document at `path`, of whichever kind its header says: a
// sealed one with `vaultKey` (UTF-8, every character), one of the old kind
// with `digitKey` (the code-page bytes of the password; every byte becomes
// its character, so nothing is lost by sealing it). An empty file and a
// document created and never saved (one empty line) are an empty text.
DocumentText ReadDocumentText(const QString &path, const SecureBuffer &vaultKey,
                              QByteArrayView digitKey);

// Replaces the document at `path` with the sealed form of `text`, atomically
// and readable by its owner alone.
VaultResult WriteSealedText(const QString &path, QStringView text, const SecureBuffer &vaultKey);

// A sealed vault with its keys in locked memory while it is unlocked.
class SealedVault {
public:
    SealedVault() = default;
    SealedVault(SealedVault &&) = default;
    SealedVault &operator=(SealedVault &&) = default;

    // Makes a new sealed vault in `dataPath` (which exists): the key file
    // alone, written atomically. Refused when the directory holds a key file,
    // a verifier or documents. The vault is unlocked afterwards.
    VaultResult create(const QString &dataPath, const QString &password,
                       const ArgonLimits &limits = DefaultLimits());
    // Opens the key file of `dataPath` with `password`.
    VaultResult unlock(const QString &dataPath, const QString &password,
                       const LimitBounds &bounds = {});
    // Forgets both keys at once.
    void lock();

    bool isUnlocked() const { return !m_vaultKey.isEmpty(); }
    const QString &dataPath() const { return m_dataPath; }
    const SecureBuffer &vaultKey() const { return m_vaultKey; }
    QByteArrayView digitKey() const;

    DocumentText read(const QString &fileName) const;
    VaultResult write(const QString &fileName, QStringView text) const;

private:
    friend struct SealOutcome SealVault(const QString &, const QString &,
                                        const std::function<void(int, int)> &, const ArgonLimits &,
                                        const LimitBounds &);
    void keep(const QString &dataPath, SecureBuffer vaultKey, const QString &password);

    QString m_dataPath;
    SecureBuffer m_vaultKey;
    SecureBuffer m_digitKey; // for documents of the old kind not yet sealed
    std::size_t m_digitKeySize = 0;
};

// Turns the vault of the old kind in `dataPath` into a sealed one under the
// same password: checks it against general.ps, writes the key file, rewrites
// every document that is not sealed yet (each atomically, the same text)
// and removes general.ps last. Interrupted anywhere, the vault opens with
// that password and a second call finishes the work (it then checks the
// password against the key file). A document that cannot be read is left
// as it was, and with it general.ps. The caller holds the vault's lock.
using SealProgress = std::function<void(int done, int total)>;
struct SealOutcome {
    VaultResult result;
    int converted = 0;
    int total = 0; // documents that were still of the old kind
};
SealOutcome SealVault(const QString &dataPath, const QString &password,
                      const SealProgress &progress = nullptr,
                      const ArgonLimits &limits = DefaultLimits(), const LimitBounds &bounds = {});

// Wraps the vault key under `newPassword`: one atomic write of the key file,
// no document touched, so after a crash one of the two passwords opens
// everything. Refused for a vault of the old kind, and for a sealed one that
// still holds documents of the old kind (they open with the old password
// alone). The caller holds the vault's lock.
VaultResult ChangeSealedPassword(const QString &dataPath, const QString &oldPassword,
                                 const QString &newPassword,
                                 const ArgonLimits &limits = DefaultLimits(),
                                 const LimitBounds &bounds = {});

// Whether the password of `dataPath` may change now (Ok), or why not: the
// checks of ChangeSealedPassword that need no password, for asking none.
VaultResult PasswordChangeAllowed(const QString &dataPath);

// Whether `password` is the one general.ps of `dataPath` was made with;
// silent, as the vault's own check without its messages.
VaultResult CheckDigitPassword(const QString &dataPath, const QString &password);

} // namespace vornak::sealed
