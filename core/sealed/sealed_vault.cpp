// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_vault.h"

#include "sealed_texts.h"

#include "core/codepage.h"
#include "core/cryptmod.h"
#include "core/doclist.h"
#include "core/docstream.h"
#include "core/fileio.h"
#include "core/password_rules.h"
#include "core/secret.h"
#include "core/storage.h"
#include "core/vault.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vornak::sealed {
namespace {

bool Exists(const QString &path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

VaultResult FromKeyFile(KeyFileOutcome outcome, const QString &why, const QString &keyFile) {
    switch (outcome) {
    case KeyFileOutcome::Ok:
        return {};
    case KeyFileOutcome::WrongPassword:
        return {VaultOutcome::WrongPassword, texts::WrongPassword()};
    case KeyFileOutcome::Damaged:
        return {VaultOutcome::KeyFileDamaged, texts::KeyFileDamaged(keyFile, why)};
    case KeyFileOutcome::AbsurdLimits:
        return {VaultOutcome::AbsurdLimits, texts::KeyFileAbsurd(keyFile, why)};
    case KeyFileOutcome::Unreadable:
        return {VaultOutcome::Unreadable, texts::KeyFileUnreadable(keyFile, why)};
    case KeyFileOutcome::UnknownVersion:
        return {VaultOutcome::UnknownVersion, texts::KeyFileUnknownVersion(keyFile)};
    case KeyFileOutcome::LibraryFailed:
        return {VaultOutcome::LibraryFailed, texts::LibraryFailed(why)};
    }
    return {VaultOutcome::LibraryFailed, texts::LibraryFailed(why)};
}

// The vault key of the key file in `dataPath`, when `password` opens it.
struct Unlocked {
    VaultResult result;
    SecureBuffer vaultKey;
};
Unlocked UnlockFile(const QString &dataPath, const QString &password, const LimitBounds &bounds) {
    const QString path = KeyFilePath(dataPath);
    const KeyFileRead read = ReadKeyFile(path);
    if (!read.ok())
        return {FromKeyFile(read.outcome, read.description, path), {}};
    UnlockedKeyFile unlocked = UnlockKeyFile(read.bytes, password, bounds);
    if (!unlocked.ok())
        return {FromKeyFile(unlocked.outcome, unlocked.description, path), {}};
    return {{}, std::move(unlocked.vaultKey)};
}

DocumentText Failed(TextOutcome outcome, StoredKind kind, const QString &description) {
    return {outcome, kind, QString(), description};
}

DocumentText ReadDigitText(const QString &path, QByteArrayView digitKey) {
    const QString name = QFileInfo(path).fileName();
    const QFileInfo info(path);
    // A document created and never saved holds one empty line.
    if (info.size() == 2) {
        const ReadResult read = ReadWholeFile(path);
        if (read.ok && read.bytes == QByteArrayView("\r\n"))
            return {TextOutcome::Ok, StoredKind::DigitLines, QString(), QString()};
    }
    QByteArray plain;
    plain.reserve(qsizetype(info.size() / 9));
    const StreamResult result = DecipherFile(path, digitKey, [&plain](QByteArrayView piece) {
        plain.append(piece);
        return true;
    });
    if (!result.ok()) {
        WipeBytes(plain);
        if (result.outcome == StreamResult::Outcome::BadLine)
            return Failed(TextOutcome::Undecipherable, StoredKind::DigitLines,
                          texts::DocumentUndecipherable(name));
        return Failed(TextOutcome::Unreadable, StoredKind::DigitLines,
                      texts::DocumentUnreadable(name, result.error));
    }
    DocumentText text{TextOutcome::Ok, StoredKind::DigitLines, FromCodePage(plain), QString()};
    WipeBytes(plain);
    return text;
}

} // namespace

QString KeyFilePath(const QString &dataPath) {
    return dataPath + kKeyFileName;
}

VaultKind KindOfVault(const QString &dataPath) {
    return Exists(KeyFilePath(dataPath)) ? VaultKind::Sealed : VaultKind::Digit;
}

DocumentText ReadDocumentText(const QString &path, const SecureBuffer &vaultKey,
                              QByteArrayView digitKey) {
    const QString name = QFileInfo(path).fileName();
    const StoredKindResult kind = DetectStoredKindOfFile(path);
    if (!kind.ok)
        return Failed(TextOutcome::Unreadable, StoredKind::Empty,
                      texts::DocumentUnreadable(name, kind.error));
    switch (kind.kind) {
    case StoredKind::Empty:
        return {TextOutcome::Ok, StoredKind::Empty, QString(), QString()};
    case StoredKind::DigitLines:
        return ReadDigitText(path, digitKey);
    case StoredKind::Sealed:
        break;
    }
    if (vaultKey.isEmpty())
        return Failed(TextOutcome::NeedsVaultKey, StoredKind::Sealed,
                      texts::DocumentNeedsVaultKey(name));
    OpenedSealedDocument opened = OpenSealedDocument(path, vaultKey);
    switch (opened.outcome) {
    case DocumentOutcome::Ok:
        return {TextOutcome::Ok, StoredKind::Sealed, std::move(opened.text), QString()};
    case DocumentOutcome::Damaged:
        return Failed(TextOutcome::Damaged, StoredKind::Sealed, texts::DocumentDamaged(name));
    case DocumentOutcome::UnknownVersion:
        return Failed(TextOutcome::UnknownVersion, StoredKind::Sealed,
                      texts::DocumentUnknownVersion(name));
    case DocumentOutcome::NoKey:
        return Failed(TextOutcome::NeedsVaultKey, StoredKind::Sealed,
                      texts::DocumentNeedsVaultKey(name));
    case DocumentOutcome::ReadFailed:
    case DocumentOutcome::WriteFailed:
        break;
    }
    return Failed(TextOutcome::Unreadable, StoredKind::Sealed,
                  texts::DocumentUnreadable(name, opened.description));
}

VaultResult WriteSealedText(const QString &path, QStringView text, const SecureBuffer &vaultKey) {
    const SealedDocumentResult saved = SaveSealedDocument(path, text, vaultKey);
    if (saved.ok())
        return {};
    if (saved.outcome == DocumentOutcome::NoKey)
        return {VaultOutcome::LibraryFailed, texts::LibraryFailed(saved.description)};
    return {VaultOutcome::WriteFailed, texts::WriteFailed(saved.description)};
}

VaultResult CheckDigitPassword(const QString &dataPath, const QString &password) {
    const QString verifier = dataPath + kVerifierFile;
    if (!Exists(verifier))
        return {VaultOutcome::NoVault, texts::NoDigitVault(dataPath)};
    // Such a character is keyed as "?": no password holding one matches.
    if (!PasswordCharacterRefusal(password).isEmpty())
        return {VaultOutcome::WrongPassword, texts::WrongPassword()};
    const ReadResult read = ReadWholeFile(verifier);
    if (!read.ok)
        return {VaultOutcome::Unreadable, texts::DocumentUnreadable(kVerifierFile, read.error)};
    const KeyBytes key(ToCodePage(password));
    const std::optional<QByteArray> plain = DecipherStoredForm(read.bytes, key.bytes());
    if (!plain)
        return {VaultOutcome::WrongPassword, texts::WrongPassword()};
    // Read as the login reads it: as lines, the last one's CR LF dropped.
    QString text = SplitLines(*plain);
    text.chop(2);
    if (text != PasswordCheckText)
        return {VaultOutcome::WrongPassword, texts::WrongPassword()};
    return {};
}

// ---------------------------------------------------------------------------

void SealedVault::keep(const QString &dataPath, SecureBuffer vaultKey, const QString &password) {
    lock();
    m_dataPath = dataPath;
    m_vaultKey = std::move(vaultKey);
    QByteArray digit = ToCodePage(password);
    m_digitKey = SecureBuffer(std::size_t(digit.size()));
    m_digitKeySize = m_digitKey.isEmpty() ? 0 : std::size_t(digit.size());
    if (m_digitKeySize)
        std::memcpy(m_digitKey.data(), digit.constData(), m_digitKeySize);
    WipeBytes(digit);
}

QByteArrayView SealedVault::digitKey() const {
    return QByteArrayView(reinterpret_cast<const char *>(m_digitKey.data()),
                          qsizetype(m_digitKeySize));
}

void SealedVault::lock() {
    m_vaultKey.wipe();
    m_digitKey.wipe();
    m_digitKeySize = 0;
}

VaultResult SealedVault::create(const QString &dataPath, const QString &password,
                                const ArgonLimits &limits) {
    const DocumentList documents = ListDocuments(dataPath);
    if (Exists(KeyFilePath(dataPath)) || Exists(dataPath + kVerifierFile) || !documents.ok ||
        !documents.names.isEmpty())
        return {VaultOutcome::VaultAlreadyThere, texts::VaultAlreadyThere(dataPath)};
    NewKeyFile made = CreateKeyFile(password, limits);
    if (!made.ok())
        return FromKeyFile(made.outcome, made.description, KeyFilePath(dataPath));
    const IoResult written = WriteFileAtomically(KeyFilePath(dataPath), made.fileBytes);
    if (!written.ok)
        return {VaultOutcome::WriteFailed, texts::WriteFailed(written.error)};
    keep(dataPath, std::move(made.vaultKey), password);
    return {};
}

VaultResult SealedVault::unlock(const QString &dataPath, const QString &password,
                                const LimitBounds &bounds) {
    lock();
    Unlocked unlocked = UnlockFile(dataPath, password, bounds);
    if (unlocked.result.ok())
        keep(dataPath, std::move(unlocked.vaultKey), password);
    return unlocked.result;
}

DocumentText SealedVault::read(const QString &fileName) const {
    return ReadDocumentText(m_dataPath + fileName, m_vaultKey, digitKey());
}

VaultResult SealedVault::write(const QString &fileName, QStringView text) const {
    return WriteSealedText(m_dataPath + fileName, text, m_vaultKey);
}

// ---------------------------------------------------------------------------

SealOutcome SealVault(const QString &dataPath, const QString &password,
                      const SealProgress &progress, const ArgonLimits &limits,
                      const LimitBounds &bounds) {
    SealOutcome outcome;
    SealedVault vault;
    if (KindOfVault(dataPath) == VaultKind::Digit) {
        // The key file is written first under the same password: from then
        // on the vault is sealed, and its documents not yet rewritten still
        // open with that password's digit key.
        outcome.result = CheckDigitPassword(dataPath, password);
        if (!outcome.result.ok())
            return outcome;
        NewKeyFile made = CreateKeyFile(password, limits);
        if (!made.ok()) {
            outcome.result = FromKeyFile(made.outcome, made.description, KeyFilePath(dataPath));
            return outcome;
        }
        const IoResult written = WriteFileAtomically(KeyFilePath(dataPath), made.fileBytes);
        if (!written.ok) {
            outcome.result = {VaultOutcome::WriteFailed, texts::WriteFailed(written.error)};
            return outcome;
        }
        vault.keep(dataPath, std::move(made.vaultKey), password);
    } else {
        outcome.result = vault.unlock(dataPath, password, bounds);
        if (!outcome.result.ok())
            return outcome;
    }

    const DocumentList documents = ListDocuments(dataPath);
    if (!documents.ok) {
        outcome.result = {VaultOutcome::Unreadable, documents.error};
        return outcome;
    }
    QStringList failures;
    QStringList pending;
    for (const QString &name : documents.names) {
        const StoredKindResult kind = DetectStoredKindOfFile(dataPath + name);
        if (!kind.ok)
            failures << name + QStringLiteral(": ") + kind.error;
        else if (kind.kind != StoredKind::Sealed)
            pending << name;
    }
    outcome.total = int(pending.size());
    int done = 0;
    if (progress)
        progress(done, outcome.total);
    for (const QString &name : std::as_const(pending)) {
        DocumentText text = vault.read(name);
        if (!text.ok()) {
            failures << text.description;
        } else if (const VaultResult written = vault.write(name, text.text); !written.ok()) {
            failures << name + QStringLiteral(": ") + written.description;
        } else {
            ++outcome.converted;
        }
        WipeString(text.text);
        if (progress)
            progress(++done, outcome.total);
    }
    if (!failures.isEmpty()) {
        outcome.result = {VaultOutcome::DocumentsLeft, texts::DocumentsNotConverted(failures)};
        return outcome;
    }
    // Last: until now a kill left a vault that a second run finishes.
    const QString verifier = dataPath + kVerifierFile;
    if (Exists(verifier)) {
        QFile file(verifier);
        if (!file.remove()) {
            outcome.result = {VaultOutcome::VerifierLeft,
                              texts::VerifierNotRemoved(file.errorString())};
            return outcome;
        }
    }
    outcome.result = {};
    return outcome;
}

VaultResult PasswordChangeAllowed(const QString &dataPath) {
    if (KindOfVault(dataPath) == VaultKind::Digit)
        return {VaultOutcome::NotSealed, texts::NotSealed()};
    // A document of the old kind opens with the old password alone.
    if (Exists(dataPath + kVerifierFile))
        return {VaultOutcome::Unfinished, texts::ConversionUnfinished()};
    const DocumentList documents = ListDocuments(dataPath);
    if (!documents.ok)
        return {VaultOutcome::Unreadable, documents.error};
    for (const QString &name : documents.names) {
        const StoredKindResult kind = DetectStoredKindOfFile(dataPath + name);
        if (kind.ok && kind.kind == StoredKind::DigitLines)
            return {VaultOutcome::Unfinished, texts::ConversionUnfinished()};
    }
    return {};
}

VaultResult ChangeSealedPassword(const QString &dataPath, const QString &oldPassword,
                                 const QString &newPassword, const ArgonLimits &limits,
                                 const LimitBounds &bounds) {
    if (const VaultResult allowed = PasswordChangeAllowed(dataPath); !allowed.ok())
        return allowed;
    const QString path = KeyFilePath(dataPath);
    const KeyFileRead read = ReadKeyFile(path);
    if (!read.ok())
        return FromKeyFile(read.outcome, read.description, path);
    const RewrappedKeyFile rewrapped =
        RewrapKeyFile(read.bytes, oldPassword, newPassword, limits, bounds);
    if (!rewrapped.ok())
        return FromKeyFile(rewrapped.outcome, rewrapped.description, path);
    const IoResult written = WriteFileAtomically(path, rewrapped.fileBytes);
    if (!written.ok)
        return {VaultOutcome::WriteFailed, texts::WriteFailed(written.error)};
    return {};
}

} // namespace vornak::sealed
