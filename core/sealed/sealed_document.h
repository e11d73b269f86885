// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sealed_stream.h"

#include "core/report/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

namespace vornak::sealed {

// Which stored form a document file has, from its first bytes: a sealed
// document begins with "VNKS" (a cut-off file with only part of it counts as
// sealed, and is then refused as damaged); the digit format is everything
// else, as it always was; a file without bytes is empty.
enum class StoredKind { Empty, Sealed, DigitLines };
constexpr qsizetype kKindProbeBytes = 4; // the bytes that decide
StoredKind DetectStoredKind(QByteArrayView firstBytes);

// A sealed document's text fails as its stream does (SealedReader::finish:
// Damaged, UnknownVersion, LibraryFailed), or Damaged when the plain bytes
// are no UTF-8; a file fails with ReadFailed (why: the system's reason).

// Opens a sealed form given piece by piece into the text it holds.
class SealedTextReader {
public:
    // `storedSizeHint`, when known, saves growing the text as it comes.
    explicit SealedTextReader(const SecureBuffer &vaultKey, qint64 storedSizeHint = 0);
    ~SealedTextReader();                  // wipes what it decoded of a text that did not open
    Q_DISABLE_COPY_MOVE(SealedTextReader) // the reader's sink refers to this object
    // False once the form has failed; later pieces are then ignored.
    bool feed(QByteArrayView stored);
    // After the last piece: the text, or why there is none (never part of a
    // damaged document).
    Result<QString> finish();

private:
    void take(QByteArrayView plain);

    QString m_text;
    QStringDecoder m_decoder;
    QByteArray m_tail; // the last four plain bytes, to tell a cut UTF-8 sequence at the end
    SealedReader m_reader;
};

// The sealed form of a whole text, as UTF-8, every character kept.
// LibraryFailed when the key is no vault key.
Result<QByteArray> SealText(QStringView text, const SecureBuffer &vaultKey);
// The text of a whole sealed form.
Result<QString> UnsealText(QByteArrayView stored, const SecureBuffer &vaultKey);

// Reads and opens the sealed document at `path`, a piece at a time.
Result<QString> OpenSealedDocument(const QString &path, const SecureBuffer &vaultKey);

} // namespace vornak::sealed
