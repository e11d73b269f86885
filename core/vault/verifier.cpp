// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/verifier.h"

#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/text/codepage.h"
#include "core/vault/document_format.h"

#include <QFileInfo>

#include <cerrno>

namespace vornak {

// 104 printable ASCII characters. Never change it: every vault depends on it.
const QString PasswordCheckText =
    QStringLiteral("Vornak password check: the quick brown fox jumps over the lazy dog; "
                   "0123456789 and back again. Keep it!!");

Outcome CheckVerifier(const QString &dataPath, const QString &password) {
    const QString verifier = dataPath + kVerifierFile;
    const QFileInfo info(verifier);
    // exists() follows links, so a link whose target is gone would pass for no verifier; with
    // isSymLink() beside it such a link goes on to the read, whose failure is reported instead of
    // NoVault.
    if (!info.exists() && !info.isSymLink())
        return Outcome::failed(Fault::NoVault);
    if (info.isDir())
        return Outcome::failed(Fault::ReadFailed, text::kIsADirectory);
    const Result<SecretBytes> plain = ReadWhole(*MakeDigitFormat(password), verifier);
    if (plain.fault == Fault::Undecipherable)
        return Outcome::failed(Fault::PasswordUndecodable);
    if (!plain.ok())
        return plain;

    Outcome outcome;
    // For the right password the 104 characters come back as 106, and dropping two leaves the
    // exact text to compare. A text shorter than two is left as it is; it cannot match, so it ends
    // as WrongPassword with EINVAL beside it.
    QString text = SplitLines(plain.value.get());
    if (text.size() < 2)
        outcome.unexpected = {EINVAL, text::kEmptyVerifier};
    else
        text.chop(2); // the CR LF that line reading added
    if (text != PasswordCheckText)
        outcome.fault = Fault::WrongPassword;
    return outcome;
}

Outcome WriteVerifier(const QString &dataPath, const QString &password) {
    const QByteArray check = ToCodePage(PasswordCheckText);
    const Outcome written =
        MakeDigitFormat(password)->write(dataPath + kVerifierFile, OnePiece(check));
    // Whatever fault the write met, callers see CipherFailed and can tell causes apart by the
    // reason text alone.
    if (!written.ok())
        return Outcome::failed(Fault::CipherFailed, written.why);
    return {};
}

} // namespace vornak
