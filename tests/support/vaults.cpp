// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/vaults.h"

#include "core/digit/fast_cipher.h"
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"

#include <QTest>

namespace vornak::test {
namespace {

void Make(const QString &dataPath, const QString &password, const QString &settingsFile,
          VaultKind kind) {
    // State and service last only for this call, so a test opens the vault afterwards with a
    // session of its own, from what create() left on disk.
    State state;
    VaultService vault(state, settingsFile);
    // The quick limits are passed for both kinds, so the two public functions differ only in the
    // kind they ask for.
    const Outcome made = vault.create(dataPath, password, kind, kQuickLimits);
    if (!made.ok())
        QTest::qFail(qPrintable(QStringLiteral("no vault: ") + made.why), __FILE__, __LINE__);
}

} // namespace

void MakeVault(const QString &dataPath, const QString &password, const QString &settingsFile) {
    Make(dataPath, password, settingsFile, VaultKind::Digit);
}

void MakeSealedVault(const QString &dataPath, const QString &password,
                     const QString &settingsFile) {
    Make(dataPath, password, settingsFile, VaultKind::Sealed);
}

QByteArray StoredLines(QByteArrayView plain, QByteArrayView key) {
    QByteArray stored;
    // Empty text gives no lines either, and the encoder is never built with an empty key.
    if (plain.isEmpty() || key.isEmpty())
        return stored;
    StoredFormEncoder(key).append(plain, stored);
    return stored;
}

QByteArray DigitLines(QByteArrayView plain, const QString &password) {
    // The key is the password in code-page bytes, the same conversion PlainOfDigitLines() uses, so
    // the two undo each other under one password.
    return StoredLines(plain, ToCodePage(password));
}

QByteArray PlainOfDigitLines(QByteArrayView stored, const QString &password) {
    QByteArray plain;
    StoredFormDecoder decoder(ToCodePage(password));
    // finish() has to follow feed(), and a failure in either drops what was already decoded. The
    // marker keeps such a failure apart from a document that is merely empty.
    if (!decoder.feed(stored, plain) || !decoder.finish(plain))
        return QByteArrayLiteral("<undecipherable>");
    return plain;
}

} // namespace vornak::test
