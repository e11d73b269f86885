// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/document_search.h"

#include "core/system/secret.h"
#include "core/text/codepage.h"
#include "core/text/line_match.h"

#include <QRegularExpression>

namespace vornak {
namespace {

Outcome SearchCodePage(const DocumentFormat &format, const QString &path, const LineQuery &query,
                       const FoundLine &found, int threads) {
    LineMatcher matcher(query.pattern, query.expression, query.ignoreCase);
    QByteArray utf8;
    bool stopped = false;
    const auto onLine = [&](QByteArrayView line, qsizetype number) {
        if (!matcher.matches(line))
            return true;
        utf8.resize(0);
        AppendUtf8(line, utf8);
        stopped = !found(number, utf8);
        return !stopped;
    };
    DecipherOptions options;
    options.threads = threads;
    Outcome read;
    if (threads == 1) {
        LineSplitter lines(
            onLine, [&](QByteArrayView text, qsizetype from) { return matcher.find(text, from); });
        read = format.read(
            path, [&](QByteArrayView piece) { return lines.feed(piece); }, options);
        if (read.ok() && !stopped)
            lines.finish();
    } else {
        // The pieces are searched where they are deciphered, on every
        // processor; only the lines cut between them are searched here.
        options.transform = [&query](QByteArrayView plain, QByteArray &notes) {
            SearchPiece(query.pattern, query.expression, query.ignoreCase, plain, notes);
        };
        PieceJoiner joiner(matcher, onLine);
        read = format.read(
            path, [&](QByteArrayView notes) { return joiner.feed(notes); }, options);
        if (read.ok() && !stopped)
            joiner.finish();
    }
    WipeBytes(utf8);
    return read;
}

// A sealed document opens whole, every character kept: its lines are matched
// as text, with the same line ends and options.
Outcome SearchText(const DocumentFormat &format, const QString &path, const LineQuery &query,
                   const FoundLine &found) {
    Result<QString> opened = format.readText(path);
    if (!opened.ok())
        return opened;
    const QString &text = opened.value;
    const Qt::CaseSensitivity cs = query.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QRegularExpression expression;
    if (query.expression)
        expression = QRegularExpression(
            query.pattern, QRegularExpression::UseUnicodePropertiesOption |
                               (query.ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                 : QRegularExpression::NoPatternOption));
    qsizetype number = 0, from = 0;
    while (from < text.size()) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = QStringView(text).mid(from, end - from);
        ++number;
        const bool match =
            query.expression ? expression.match(line).hasMatch() : line.contains(query.pattern, cs);
        if (match) {
            QByteArray utf8 = line.toUtf8();
            const bool goOn = found(number, utf8);
            WipeBytes(utf8);
            if (!goOn)
                break;
        }
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
            text[end + 1] == u'\n')
            ++end;
        from = end + 1;
    }
    WipeString(opened.value);
    return {};
}

} // namespace

Outcome SearchDocument(const DocumentFormat &format, const QString &path, const LineQuery &query,
                       const FoundLine &found, int threads) {
    if (format.encoding() == TextEncoding::CodePage)
        return SearchCodePage(format, path, query, found, threads);
    return SearchText(format, path, query, found);
}

} // namespace vornak
