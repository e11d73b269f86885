// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"
#include "core/vault/document_format.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

namespace vornak {

class VaultService;

// What a search for lines asks: the one matching of "Поиск по всем
// материалам" and of vornak-cli grep. A fixed string or a regular expression
// (Perl's syntax), letter case ignored or not (Cyrillic folds too); with
// `yoAsYe` a fixed string's "е" and "ё" match one another. A line ends at
// LF, CR LF or a lone CR, as the editor shows it.
struct LineQuery {
    QString pattern;
    bool expression = false;
    bool ignoreCase = false;
    bool yoAsYe = false;
    bool firstLineOnly = false; // one line a document is enough (grep -l)
};

// Whether the query can be searched for: QueryRefused (why: the message,
// with the parser's reason) for an expression that does not parse.
Outcome CheckQuery(const LineQuery &query);

// A line that holds the pattern.
struct LineFound {
    qsizetype number = 0; // from 1
    QString text;         // without its line end
    // The first match in the line, in characters of `text`.
    qsizetype matchStart = 0;
    qsizetype matchLength = 0;
};
// Receives each line found; false stops the search.
using FoundLine = std::function<bool(const LineFound &line)>;

// Searches the document at `path`, stored in `format`, deciphering it a
// piece at a time on `threads` (as DecipherOptions takes it): a document of
// the digit form is searched in its code-page bytes, piece by piece; a
// sealed one opens whole first. `cancelled`, when given, is asked between
// pieces. Gives the document's faults; a search that `found` stopped or
// that was cancelled is ok.
Outcome SearchDocument(const DocumentFormat &format, const QString &path, const LineQuery &query,
                       const FoundLine &found, int threads,
                       const std::function<bool()> &cancelled = nullptr);

// What searching one of several documents gave, handed on in order: its
// lines a batch at a time, the last batch marked `done`, with `failure`
// saying why the document could not be searched to its end (ok otherwise).
struct DocumentFound {
    QString name;
    std::vector<LineFound> lines;
    bool done = false;
    Outcome failure;
};
// Receives the batches on the thread that searches; false stops the search.
using FoundSink = std::function<bool(DocumentFound &found)>;

// Searches the named documents of `vault` (as the list shows them): several
// small documents at once, a large one on every processor, each through the
// vault, so a vault of either kind is searched alike and no plain text
// reaches a file. Their batches reach `sink` in the order of `names`. Returns
// when every document is searched, the sink said stop, or `stop` became
// true (asked between pieces). The vault must stay unlocked meanwhile.
void SearchDocuments(const VaultService &vault, const QStringList &names, const LineQuery &query,
                     const FoundSink &sink, const std::atomic_bool *stop = nullptr);

} // namespace vornak
