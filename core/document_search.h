// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

namespace vornak {

class VaultService;

// What is looked for in the documents, and how: the one matching of
// "Поиск по всем материалам" and of vornak-cli grep.
struct SearchQuery {
    QString pattern;
    bool expression = false;    // a regular expression (Perl's syntax), as grep -E
    bool matchCase = true;      // letters only in the same case (grep without -i; "Аа")
    bool yoAsYe = false;        // a fixed string's "е" and "ё" match one another ("ё = е")
    bool firstLineOnly = false; // one line a document is enough (grep -l)
};

// Why a query cannot be searched for (an expression that does not parse),
// or "".
QString QueryError(const SearchQuery &query);

// One line of a document that holds the pattern.
struct FoundLine {
    qsizetype number = 0; // from 1; a line ends at LF, CR LF or a lone CR
    QString text;         // without its line end
    // The first match in the line, in characters of `text`.
    qsizetype matchStart = 0;
    qsizetype matchLength = 0;
};

// What searching a document gave, handed on in order: its lines a batch at
// a time, the last batch marked `done`, with `failure` saying why the
// document could not be searched to its end (ok otherwise).
struct DocumentFound {
    QString name;
    std::vector<FoundLine> lines;
    bool done = false;
    Outcome failure;
};

// Receives the batches on the thread that searches; false stops the search.
using FoundSink = std::function<bool(DocumentFound &found)>;

// Searches the named documents of `vault` (bare names, as the list shows
// them) for `query`, reading each through the vault, so a vault of either
// kind is searched alike and no plain text reaches a file. Several small
// documents are searched at once, a large one on every processor; their
// batches reach `sink` in the order of `names`, each document's last one
// marked done. Returns when every document is searched, the sink said stop,
// or `stop` became true (checked between pieces of a document). The vault
// and its password must stay as they are meanwhile.
void SearchDocuments(const VaultService &vault, const QStringList &names, const SearchQuery &query,
                     const FoundSink &sink, const std::atomic_bool *stop = nullptr);

} // namespace vornak
