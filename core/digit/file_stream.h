// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"
#include "core/report/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace vornak {

// A document file enciphered and deciphered in pieces, so a text of any size
// passes through a few megabytes of memory; large files are deciphered on
// several processors at once. The bytes are those of cryptmod.h exactly.

// Both directions fail with ReadFailed (the file, or the text's source, could
// not be read; why: the platform's description), Undecipherable (a stored
// line does not decipher, or there is no key) or WriteFailed (the target could
// not be written; why). A receiver that stops the work is no failure.

// Receives the pieces in order; false stops the work.
using PieceSink = std::function<bool(QByteArrayView piece)>;
// Turns one deciphered piece into what the sink receives, appending to
// `out`; it may run on another thread, several pieces at once.
using PieceTransform = std::function<void(QByteArrayView plain, QByteArray &out)>;

struct DecipherOptions {
    // Threads to decipher with: 0 for as many as the processors this process
    // may use, 1 to decipher on the calling thread alone. Small files always
    // take one.
    int threads = 0;
    PieceTransform transform; // none: the sink receives the plain bytes
};

// Deciphers the file at `path` under `key` (the code-page bytes of the
// password) and gives its plain bytes to `sink`, a piece at a time, always
// from the calling thread. On failure the sink may have received the pieces
// before it.
Outcome DecipherFile(const QString &path, QByteArrayView key, const PieceSink &sink,
                     const DecipherOptions &options = {});

// Points `piece` at the next piece of a text, which stays as it is until
// the next call.
enum class SourceStatus { Piece, End, Failed };
using TextSource = std::function<SourceStatus(QByteArrayView &piece)>;

// Enciphers the text `source` gives into `target`, replacing it as a whole
// once the text has ended (or, with IfExists::Keep, only where nothing stands
// then: Exists otherwise): a failure (of the source too) leaves the target as
// it was. A source that fails reports its own reason (ReadFailed, no why).
Outcome EncipherToFile(const QString &target, QByteArrayView key, const TextSource &source,
                       IfExists ifExists = IfExists::Replace);

} // namespace vornak
