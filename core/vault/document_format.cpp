// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/document_format.h"

#include "core/digit/fast_cipher.h"
#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/text/codepage.h"

#include <QFileInfo>

namespace vornak {
namespace {

// The code-page bytes of a password: the key of the digit form.
SecretBytes KeyOf(const QString &password) {
    return SecretBytes(ToCodePage(password));
}

class DigitFormat final : public DocumentFormat {
public:
    explicit DigitFormat(const QString &password) : m_password(password) {}

    // Any character of a line counts (a letter as 0), so any bytes may be
    // a document of this form: it is asked last.
    bool recognises(QByteArrayView) const override { return true; }
    TextEncoding encoding() const override { return TextEncoding::CodePage; }

    Outcome read(const QString &path, const PieceSink &sink,
                 const DecipherOptions &options) const override {
        const SecretBytes key = KeyOf(m_password);
        return DecipherFile(path, key.get(), sink, options);
    }

    // Every byte as its character, line ends as they are: a save of the
    // text unchanged writes the same bytes, nothing added at the end.
    Result<QString> readText(const QString &path) const override {
        const Result<SecretBytes> plain = ReadWhole(*this, path);
        if (!plain.ok())
            return Outcome(plain);
        return Result<QString>(FromCodePage(plain.value.get()));
    }

    Outcome write(const QString &path, const TextSource &source, IfExists ifExists) const override {
        const SecretBytes key = KeyOf(m_password);
        // An empty text needs no key; any other does.
        if (key.isEmpty()) {
            bool any = false;
            const TextSource probe = [&](QByteArrayView &piece) {
                const SourceStatus status = source(piece);
                if (status == SourceStatus::Piece && !piece.isEmpty())
                    any = true;
                return any ? SourceStatus::Failed : status;
            };
            const Outcome written = EncipherToFile(path, key.get(), probe, ifExists);
            if (any)
                return Outcome::failed(Fault::WriteFailed, text::kNoKey);
            return written;
        }
        return EncipherToFile(path, key.get(), source, ifExists);
    }

    QString unsavable(const QString &text) const override {
        QString lost;
        ToCodePage(text, &lost);
        return lost;
    }
    QByteArray encode(const QString &text) const override { return ToCodePage(text); }

private:
    const QString &m_password;
};

} // namespace

Result<SecretBytes> ReadWhole(const DocumentFormat &format, const QString &path) {
    SecretBytes plain;
    plain.edit().reserve(MaxPlainSize(QFileInfo(path).size()));
    const Outcome read = format.read(path, [&](QByteArrayView piece) {
        plain.edit().append(piece);
        return true;
    });
    if (!read.ok())
        return read;
    return Result<SecretBytes>(std::move(plain));
}

bool NeverSaved(const QString &path) {
    if (QFileInfo(path).size() != 2)
        return false;
    const Result<QByteArray> read = ReadWholeFile(path);
    return read.ok() && read.value == QByteArrayLiteral("\r\n");
}

TextSource OnePiece(QByteArrayView bytes) {
    return [bytes, given = false](QByteArrayView &piece) mutable {
        if (given)
            return SourceStatus::End;
        piece = bytes;
        given = true;
        return SourceStatus::Piece;
    };
}

std::unique_ptr<DocumentFormat> MakeDigitFormat(const QString &password) {
    return std::make_unique<DigitFormat>(password);
}

} // namespace vornak
