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

// The code-page bytes of a password, wiped when they are no longer needed.
class KeyOf {
public:
    explicit KeyOf(const QString &password) : m_bytes(ToCodePage(password)) {}
    ~KeyOf() { WipeBytes(m_bytes); }
    KeyOf(const KeyOf &) = delete;
    KeyOf &operator=(const KeyOf &) = delete;
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

Outcome FromStream(const StreamResult &result) {
    switch (result.outcome) {
    case StreamResult::Outcome::Done:
    case StreamResult::Outcome::Stopped:
        return {};
    case StreamResult::Outcome::BadLine:
        return Outcome::failed(Fault::Undecipherable);
    case StreamResult::Outcome::ReadFailed:
        return Outcome::failed(Fault::ReadFailed, result.error);
    case StreamResult::Outcome::WriteFailed:
        return Outcome::failed(Fault::WriteFailed, result.error);
    case StreamResult::Outcome::Exists:
        return Outcome::failed(Fault::Exists, result.error);
    }
    return Outcome::failed(Fault::ReadFailed, result.error);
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
        const KeyOf key(m_password);
        return FromStream(DecipherFile(path, key.bytes(), sink, options));
    }

    // Every byte as its character, line ends as they are: a save of the
    // text unchanged writes the same bytes, nothing added at the end.
    Result<QString> readText(const QString &path) const override {
        Result<QByteArray> plain = ReadWhole(*this, path);
        if (!plain.ok())
            return plain;
        Result<QString> text(FromCodePage(plain.value));
        WipeBytes(plain.value);
        return text;
    }

    Outcome write(const QString &path, const TextSource &source, IfExists ifExists) const override {
        const KeyOf key(m_password);
        // An empty text needs no key; any other does.
        if (key.bytes().isEmpty()) {
            bool any = false;
            const TextSource probe = [&](QByteArrayView &piece) {
                const SourceStatus status = source(piece);
                if (status == SourceStatus::Piece && !piece.isEmpty())
                    any = true;
                return any ? SourceStatus::Failed : status;
            };
            const StreamResult written = EncipherToFile(path, key.bytes(), probe, ifExists);
            if (any)
                return Outcome::failed(Fault::WriteFailed, text::kNoKey);
            return FromStream(written);
        }
        return FromStream(EncipherToFile(path, key.bytes(), source, ifExists));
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

Result<QByteArray> ReadWhole(const DocumentFormat &format, const QString &path) {
    QByteArray plain;
    plain.reserve(MaxPlainSize(QFileInfo(path).size()));
    const Outcome read = format.read(path, [&](QByteArrayView piece) {
        plain.append(piece);
        return true;
    });
    if (!read.ok()) {
        WipeBytes(plain);
        return read;
    }
    plain.squeeze();
    return Result<QByteArray>(std::move(plain));
}

bool NeverSaved(const QString &path) {
    if (QFileInfo(path).size() != 2)
        return false;
    const ReadResult read = ReadWholeFile(path);
    return read.ok && read.bytes == QByteArrayLiteral("\r\n");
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
