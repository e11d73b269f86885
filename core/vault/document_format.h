// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/digit/file_stream.h"
#include "core/report/outcome.h"
#include "core/system/secret.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace vornak {

// How the plain text of a document is given out and taken in.
enum class TextEncoding {
    CodePage, // Windows-1251 bytes, one a character
    Utf8,
};

// One stored form of documents. A vault's documents may be in several: the
// service picks the form of a document from its first bytes, and the form of
// new documents from the vault (see VaultService). Every form gives the same
// outcomes for the same faults, so the front ends never ask which it is.
class DocumentFormat {
public:
    virtual ~DocumentFormat() = default;

    // Whether a document that begins with `firstBytes` (up to kProbeBytes;
    // fewer for a short file) is in this form.
    virtual bool recognises(QByteArrayView firstBytes) const = 0;
    static constexpr qsizetype kProbeBytes = 4;

    // The encoding of the plain pieces read() gives and write() takes.
    virtual TextEncoding encoding() const = 0;

    // Deciphers the document at `path` onto `sink`, a piece at a time;
    // `options.transform`, when given, turns each plain piece into what the
    // sink gets, on as many threads as `options.threads` allows.
    virtual Outcome read(const QString &path, const PieceSink &sink,
                         const DecipherOptions &options = {}) const = 0;
    // The whole text of the document at `path`, as the editor takes it: its
    // characters and line ends exactly as stored.
    virtual Result<QString> readText(const QString &path) const = 0;
    // Replaces the document at `path` with the text `source` gives, as a
    // whole: a failure leaves the old file as it was. With IfExists::Keep a
    // file that stands there, or comes meanwhile, stays (Exists).
    virtual Outcome write(const QString &path, const TextSource &source,
                          IfExists ifExists = IfExists::Replace) const = 0;

    // The characters of `text` this form cannot keep (they would be stored
    // as "?"), each once, in order; "" when it keeps them all.
    virtual QString unsavable(const QString &text) const = 0;
    // `text` as write() takes it.
    virtual QByteArray encode(const QString &text) const = 0;
};

// The whole plain content of the document at `path` in `format`.
Result<SecretBytes> ReadWhole(const DocumentFormat &format, const QString &path);

// Whether the file at `path` is a document created and never saved: one
// empty line, which opens as an empty text in any vault.
bool NeverSaved(const QString &path);

// A source that gives `bytes` as its one piece; `bytes` must outlive it.
TextSource OnePiece(QByteArrayView bytes);

// The digit lines of the program's first vaults: every plain byte one line
// of binary digits, keyed by the password's code-page bytes. Its documents
// begin with a digit (or a line end, for one created and never saved), but
// any bytes can be read as such lines: it recognises every file, and so is
// the form asked last. `password` is read at every operation, so a password
// forgotten meanwhile (freeze mode) is no key.
std::unique_ptr<DocumentFormat> MakeDigitFormat(const QString &password);

} // namespace vornak
