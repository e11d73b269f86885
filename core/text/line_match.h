// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <functional>

namespace vornak {

// Whether a line of a text, in code-page bytes, holds a pattern: a fixed
// string, or a regular expression (Perl's syntax, as QRegularExpression
// reads it). Ignoring letter case folds Cyrillic letters as well as Latin
// ones ("Ёлка" holds "ЁЛ" and "ёл"). With `yoAsYe` a fixed string's "е" and
// "ё" match one another (in the same case unless case is ignored). One
// matcher is for one thread at a time.
class LineMatcher {
public:
    LineMatcher(const QString &pattern, bool expression, bool ignoreCase, bool yoAsYe = false);

    // False for a regular expression that does not parse; error() says why.
    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Whether `line` (without its line end) holds the pattern.
    bool matches(QByteArrayView line);
    // Where in `text` (whole lines), from `from` on, a line may hold the
    // pattern: a byte of the first such line, or -1 when no line after
    // `from` can hold it. A quick search over many lines at once for a
    // fixed string; for an expression every line may. A search from 0 is of
    // a new text; later ones must be of the same text, unchanged.
    qsizetype find(QByteArrayView text, qsizetype from);
    bool mayMatch(QByteArrayView text) { return find(text, 0) >= 0; }

private:
    QByteArrayView folded(QByteArrayView bytes, QByteArray &into);

    bool m_expression = false;
    const std::array<unsigned char, 256> *m_fold = nullptr; // none: bytes as they are
    bool m_never = false; // a fixed string with characters the code page lacks
    QByteArray m_needle;  // the fixed string's bytes, folded when case is ignored
    QRegularExpression m_regex;
    QString m_error;
    QByteArray m_foldedLine;
    QByteArray m_foldedText; // the text find() last searched, folded
    const char *m_foldedFrom = nullptr;
    qsizetype m_foldedSize = -1;
};

// The lines of a text given piece by piece (the pieces may cut a line or its
// end anywhere). A line ends at LF, at CR LF or at a lone CR, as the editor
// shows it; a last line without an end is still a line.
class LineSplitter {
public:
    // Receives each line (without its end) and its number from 1; false
    // stops the splitting.
    using LineSink = std::function<bool(QByteArrayView line, qsizetype number)>;
    // `find`, when given, says where in a run of whole lines, from an offset
    // on, the next line of interest lies (any byte of it), or -1 for none
    // (as LineMatcher::find does); the lines it passes over are only counted.
    using Finder = std::function<qsizetype(QByteArrayView lines, qsizetype from)>;

    LineSplitter(LineSink sink, Finder find = nullptr)
        : m_sink(std::move(sink)), m_find(std::move(find)) {}
    // False when the sink stopped the splitting.
    bool feed(QByteArrayView piece);
    bool finish();
    // The lines met so far.
    qsizetype count() const { return m_number; }

private:
    bool lines(QByteArrayView text);

    LineSink m_sink;
    Finder m_find;
    QByteArray m_pending;   // the start of a line not ended yet
    bool m_afterCr = false; // the last piece ended with a CR: a LF next is part of its end
    qsizetype m_number = 0;
    bool m_stopped = false;
};

// The same lines for a text whose pieces are searched on several threads at
// once. SearchPiece, on any thread, looks through the lines wholly inside
// one piece and notes the ones that hold the pattern; PieceJoiner, given
// those notes in order on one thread, numbers the lines, completes the ones
// cut between pieces and hands on every line that holds the pattern. The
// lines and their numbers are those LineSplitter gives.
void SearchPiece(const QString &pattern, bool expression, bool ignoreCase, bool yoAsYe,
                 QByteArrayView piece, QByteArray &notes);

class PieceJoiner {
public:
    PieceJoiner(LineMatcher &matcher, LineSplitter::LineSink sink)
        : m_matcher(matcher), m_sink(std::move(sink)) {}
    // False when the sink stopped.
    bool feed(QByteArrayView notes);
    bool finish();

private:
    bool line(QByteArrayView text);

    LineMatcher &m_matcher;
    LineSplitter::LineSink m_sink;
    QByteArray m_pending;
    bool m_afterCr = false;
    qsizetype m_number = 0;
    bool m_stopped = false;
};

} // namespace vornak
