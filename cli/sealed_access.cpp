// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_access.h"

#include "console.h"

#include "core/codepage.h"
#include "core/doclist.h"
#include "core/messagebox.h"
#include "core/privacy.h"
#include "core/sealed/sealed_texts.h"
#include "core/secret.h"
#include "core/settings.h"
#include "core/storage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <unistd.h>

namespace vornak::cli {

// Brings plain text into a sealed vault, recognises such a vault and creates one. An import is
// gathered whole in memory, decoded and only then saved, so nothing reaches `target` when the
// input fails, is too long or is refused as UTF-8. A key file in the data directory marks a vault
// as sealed: creation makes the vault before the settings file that points at it, and the lookup
// goes from the settings to the directory to the key file.
Exit ImportSealed(const Vault &vault, TextInput &input, const QString &target, bool utf8,
                  bool replace) {
    QByteArray bytes;
    QByteArrayView piece;
    while (input.next(piece)) {
        // Tested before the append, so a text of exactly kMaxTextFileBytes passes and one byte
        // more is refused.
        if (bytes.size() + piece.size() > kMaxTextFileBytes) {
            WipeBytes(bytes);
            Report(ReadFailureText(sealed::texts::TextTooLarge(kMaxTextFileBytes)));
            return Exit::FileError;
        }
        bytes.append(piece);
    }
    // next() returns false both at the end and on failure; without this test a broken read would
    // be saved as if the text were complete.
    if (!input.error().isEmpty()) {
        WipeBytes(bytes);
        Report(ReadFailureText(input.error()));
        return Exit::FileError;
    }
    QString text;
    if (utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder.decode(bytes);
        if (decoder.hasError() && !replace) {
            WipeBytes(bytes);
            WipeString(text);
            Report(sealed::texts::InvalidUtf8Text());
            return Exit::Refused;
        }
    } else {
        text = FromCodePage(bytes);
    }
    WipeBytes(bytes);
    const Outcome written = vault.service->save(target, text);
    // Wiped before the outcome is looked at, so the failing way out is covered too.
    WipeString(text);
    if (!written.ok()) {
        Report(written.why);
        return Exit::FileError;
    }
    return Exit::Done;
}

bool HoldsAnyDocument(const QString &path) {
    return !ListFileNamesUnsorted(path, QStringLiteral("*.vnk")).isEmpty();
}

bool HoldsKeyFile(const QString &path) {
    const QFileInfo info(sealed::KeyFilePath(path));
    // exists() follows a link and is false for a dangling one, so isSymLink() is asked as well.
    return info.exists() || info.isSymLink();
}

QString SealedVaultNamedBy(const QString &settingsFile) {
    if (!QFileInfo(settingsFile).isFile())
        return QString();
    const QString path =
        ReadSetting(settingsFile, QStringLiteral("general"), QStringLiteral("path"));
    // A path without its final separator gives an empty string even when a key file is there.
    return EndsWithSeparator(path) && HoldsKeyFile(path) ? path : QString();
}

Exit CreateSealedVault(const QString &path, const QString &password, const QString &settingsFile) {
    sealed::SealedVault vault;
    const sealed::VaultResult created = vault.create(path, password);
    if (!created.ok()) {
        Report(created.description);
        return created.outcome == sealed::VaultOutcome::VaultAlreadyThere ? Exit::Refused
                                                                          : Exit::FileError;
    }
    vault.lock();
    // The same settings file as for a vault of the old kind: only the data
    // directory tells the two apart.
    const IoResult settings = WriteRaw(
        settingsFile, QStringLiteral("[general]") + CRLF + QStringLiteral("path=") + path + CRLF,
        WriteKind::Settings);
    if (!settings.ok) {
        // Takes the key file back, or HoldsKeyFile() would go on finding a vault whose setup
        // failed.
        QFile::remove(sealed::KeyFilePath(path));
        Report(sealed::texts::WriteFailed(settings.error));
        return Exit::FileError;
    }
    // A folder that was there already is closed at once, as a new one is.
    TightenVaultAccess(path);
    WriteAll(STDOUT_FILENO, sealed::texts::SealedVaultCreated(path, settingsFile).toUtf8());
    return Exit::Done;
}

} // namespace vornak::cli
