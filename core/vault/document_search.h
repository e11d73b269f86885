// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"
#include "core/vault/document_format.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace vornak {

// What a search for lines asks: a fixed string or a regular expression
// (Perl's syntax), letter case ignored or not (Cyrillic folds too). A line
// ends at LF, CR LF or a lone CR, as the editor shows it.
struct LineQuery {
    QString pattern;
    bool expression = false;
    bool ignoreCase = false;
};

// Receives a line that holds the pattern, in UTF-8 and without its end, with
// its number from 1; false stops the search.
using FoundLine = std::function<bool(qsizetype number, QByteArrayView line)>;

// Searches the document at `path`, stored in `format`, deciphering it a
// piece at a time on `threads` (as DecipherOptions takes it): a document of
// the digit form is searched in its code-page bytes, piece by piece; a
// sealed one opens whole first. Gives the document's faults; a search that
// `found` stopped is ok.
Outcome SearchDocument(const DocumentFormat &format, const QString &path, const LineQuery &query,
                       const FoundLine &found, int threads);

} // namespace vornak
