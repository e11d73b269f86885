// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sealed_stream.h"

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

struct StoredKindResult {
    bool ok = false;
    StoredKind kind = StoredKind::Empty;
    QString error; // why the file could not be read, when !ok
};
StoredKindResult DetectStoredKindOfFile(const QString &path);

enum class DocumentOutcome {
    Ok,
    Damaged,        // changed, cut off, lengthened, swapped chunks, or another vault's
    UnknownVersion, // sealed by a later version of the format
    NoKey,          // the key given is no vault key, or libsodium failed
    ReadFailed,     // description: the system's reason
    WriteFailed,    // description: the system's reason; the old file is left whole
};

struct SealedDocumentResult {
    DocumentOutcome outcome = DocumentOutcome::Ok;
    QString description;
    bool ok() const { return outcome == DocumentOutcome::Ok; }
};

struct OpenedSealedDocument {
    DocumentOutcome outcome = DocumentOutcome::Ok;
    QString description;
    QString text; // empty unless Ok: never part of a damaged document
    bool ok() const { return outcome == DocumentOutcome::Ok; }
};

// Seals a text (as UTF-8, every character kept) a piece at a time, for
// WriteFileAtomicallyInPieces: the text is read in slices, so the output is
// never held whole. `text` and `vaultKey` must outlive the writer.
class SealedTextWriter {
public:
    SealedTextWriter(QStringView text, const SecureBuffer &vaultKey);
    bool ok() const { return m_writer.ok(); }
    // The next piece of the sealed form; false when there is no more.
    bool next(QByteArray &piece);

private:
    QStringView m_rest;
    SealedWriter m_writer;
    bool m_done = false;
};

// Opens a sealed form given piece by piece into the text it holds.
class SealedTextReader {
public:
    // `storedSizeHint`, when known, saves growing the text as it comes.
    explicit SealedTextReader(const SecureBuffer &vaultKey, qint64 storedSizeHint = 0);
    Q_DISABLE_COPY_MOVE(SealedTextReader) // the reader's sink refers to this object
    // False once the form has failed; later pieces are then ignored.
    bool feed(QByteArrayView stored);
    // After the last piece: the text, or why there is none.
    OpenedSealedDocument finish();

private:
    void take(QByteArrayView plain);

    QString m_text;
    QStringDecoder m_decoder;
    QByteArray m_tail; // the last four plain bytes, to tell a cut UTF-8 sequence at the end
    SealedReader m_reader;
};

// Whole-buffer forms of the same.
struct SealedBytes {
    DocumentOutcome outcome = DocumentOutcome::Ok;
    QString description;
    QByteArray bytes;
    bool ok() const { return outcome == DocumentOutcome::Ok; }
};
SealedBytes SealText(QStringView text, const SecureBuffer &vaultKey);
OpenedSealedDocument UnsealText(QByteArrayView stored, const SecureBuffer &vaultKey);

// Replaces the file at `path` with the sealed form of `text`, atomically.
SealedDocumentResult SaveSealedDocument(const QString &path, QStringView text,
                                        const SecureBuffer &vaultKey);
// Reads and opens the sealed document at `path`, a piece at a time.
OpenedSealedDocument OpenSealedDocument(const QString &path, const SecureBuffer &vaultKey);

} // namespace vornak::sealed
