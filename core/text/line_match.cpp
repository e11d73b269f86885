// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/line_match.h"

#include "core/text/codepage.h"
#include "core/text/russian_letters.h"

#include <array>
#include <cstring>

namespace vornak {
namespace {

using ByteTable = std::array<unsigned char, 256>;

unsigned char ByteOf(QChar c) {
    QString missing;
    const QByteArray back = ToCodePage(QString(c), &missing);
    return missing.isEmpty() && back.size() == 1 ? static_cast<unsigned char>(back[0]) : 0;
}

// Each code-page byte to the byte of its lower-case letter (itself when it
// has none in the code page) and, with `yoAsYe`, "ё" to "е" ("Ё" to "Е" when
// the case is kept).
ByteTable MakeFolding(bool lowerCase, bool yoAsYe) {
    ByteTable t{};
    const unsigned char yo = ByteOf(kSmallYo), yoCapital = ByteOf(kCapitalYo);
    const unsigned char ye = ByteOf(kSmallYe), yeCapital = ByteOf(kCapitalYe);
    for (int b = 0; b < 256; ++b) {
        t[b] = static_cast<unsigned char>(b);
        if (lowerCase)
            if (const unsigned char lower =
                    ByteOf(FromCodePageByte(static_cast<unsigned char>(b)).toLower()))
                t[b] = lower;
    }
    if (yoAsYe) {
        t[yo] = ye;
        t[yoCapital] = lowerCase ? ye : yeCapital;
    }
    return t;
}

const ByteTable *FoldingFor(bool ignoreCase, bool yoAsYe) {
    static const ByteTable lower = MakeFolding(true, false);
    static const ByteTable lowerYo = MakeFolding(true, true);
    static const ByteTable yo = MakeFolding(false, true);
    if (ignoreCase)
        return yoAsYe ? &lowerYo : &lower;
    return yoAsYe ? &yo : nullptr;
}

// Where a line end begins in `text` from `from` on, or -1.
qsizetype FindLineEnd(QByteArrayView text, qsizetype from) {
    const char *data = text.data();
    for (qsizetype i = from; i < text.size(); ++i)
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    return -1;
}

} // namespace

LineMatcher::LineMatcher(const QString &pattern, bool expression, bool ignoreCase, bool yoAsYe)
    : m_expression(expression) {
    if (expression) {
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (ignoreCase)
            options |= QRegularExpression::CaseInsensitiveOption;
        m_regex = QRegularExpression(pattern, options);
        if (!m_regex.isValid())
            m_error = m_regex.errorString();
        else
            m_regex.optimize();
        return;
    }
    QString missing;
    m_needle = ToCodePage(pattern, &missing);
    m_never = !missing.isEmpty();
    m_fold = FoldingFor(ignoreCase, yoAsYe);
    if (m_fold)
        m_needle = folded(m_needle, m_foldedLine).toByteArray();
}

QByteArrayView LineMatcher::folded(QByteArrayView bytes, QByteArray &into) {
    if (!m_fold)
        return bytes;
    const ByteTable &lower = *m_fold;
    into.resize(bytes.size());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    auto *out = reinterpret_cast<unsigned char *>(into.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = lower[in[i]];
    return into;
}

qsizetype LineMatcher::find(QByteArrayView text, qsizetype from) {
    if (from >= text.size())
        return -1;
    if (m_expression || m_needle.isEmpty())
        return from;
    if (m_never)
        return -1;
    // Folded once for the searches from one offset after another; a search
    // from the start is of a new text.
    if (from == 0 || text.data() != m_foldedFrom || text.size() != m_foldedSize) {
        m_foldedFrom = text.data();
        m_foldedSize = text.size();
        folded(text, m_foldedText);
    }
    const char *haystack = m_fold ? m_foldedText.constData() : text.data();
    const void *hit = ::memmem(haystack + from, size_t(text.size() - from), m_needle.constData(),
                               size_t(m_needle.size()));
    return hit ? static_cast<const char *>(hit) - haystack : -1;
}

bool LineMatcher::matches(QByteArrayView line) {
    if (m_expression)
        return m_regex.match(FromCodePage(line.toByteArray())).hasMatch();
    if (m_never)
        return false;
    const QByteArrayView haystack = folded(line, m_foldedLine);
    return m_needle.isEmpty() || ::memmem(haystack.data(), size_t(haystack.size()),
                                          m_needle.constData(), size_t(m_needle.size())) != nullptr;
}

namespace {

// The line ends in `text`, which does not begin with the LF of a CR LF.
qsizetype CountLineEnds(QByteArrayView text) {
    const char *d = text.data();
    const qsizetype n = text.size();
    qsizetype cr = 0, lf = 0, pairs = 0;
    for (qsizetype i = 0; i < n; ++i) {
        cr += d[i] == '\r';
        lf += d[i] == '\n';
    }
    if (cr != 0 && lf != 0)
        for (qsizetype i = 0; i + 1 < n; ++i)
            pairs += (d[i] == '\r') & (d[i + 1] == '\n');
    return cr + lf - pairs;
}

} // namespace

bool LineSplitter::lines(QByteArrayView text) {
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype start = at;
        if (m_find) {
            const qsizetype hit = m_find(text, at);
            if (hit < 0) {
                m_number += CountLineEnds(text.sliced(at));
                return true;
            }
            // Back from the hit to the start of its line.
            start = hit;
            while (start > at && text[start - 1] != '\n' && text[start - 1] != '\r')
                --start;
            m_number += CountLineEnds(text.sliced(at, start - at));
        }
        const qsizetype end = FindLineEnd(text, start);
        if (!m_sink(text.sliced(start, end - start), ++m_number)) {
            m_stopped = true;
            return false;
        }
        at = end + 1;
        if (text[end] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    return true;
}

bool LineSplitter::feed(QByteArrayView piece) {
    if (m_stopped)
        return false;
    if (m_afterCr && !piece.isEmpty()) {
        m_afterCr = false;
        if (piece[0] == '\n')
            piece = piece.sliced(1);
    }
    // Whole lines end at the last line end of the piece.
    qsizetype last = piece.size() - 1;
    while (last >= 0 && piece[last] != '\n' && piece[last] != '\r')
        --last;
    if (last < 0) {
        m_pending.append(piece);
        return true;
    }
    m_afterCr = last == piece.size() - 1 && piece[last] == '\r';
    // The lines, each with its end; the splitting sees the end of the last.
    bool going;
    if (m_pending.isEmpty()) {
        going = lines(piece.first(last + 1));
    } else {
        // The pending start joins the first line of the piece.
        const qsizetype firstEnd = FindLineEnd(piece, 0);
        m_pending.append(piece.first(firstEnd + 1));
        const qsizetype rest =
            firstEnd + 1 +
            (piece[firstEnd] == '\r' && firstEnd + 1 < piece.size() && piece[firstEnd + 1] == '\n');
        going = lines(m_pending);
        m_pending.clear();
        if (going && rest <= last)
            going = lines(piece.sliced(rest, last + 1 - rest));
    }
    if (going)
        m_pending.append(piece.sliced(last + 1));
    return going;
}

bool LineSplitter::finish() {
    if (m_stopped)
        return false;
    if (m_pending.isEmpty())
        return true;
    m_pending.append('\n');
    const bool going = lines(m_pending);
    m_pending.clear();
    return going;
}

// The notes of a piece: the size of its head (up to and with its first line
// end; -1 when it has none, the piece being all head), of its tail (after
// its last line end), how many whole lines lie between them, how many of
// those hold the pattern, whether the piece ends with a CR; then the head,
// the tail and each matching line (its number among the inner lines, its
// size, its bytes).
namespace {

void Put(QByteArray &out, qint64 value) {
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

qint64 Take(QByteArrayView &in) {
    qint64 value = 0;
    std::memcpy(&value, in.data(), sizeof value);
    in = in.sliced(sizeof value);
    return value;
}

} // namespace

void SearchPiece(const QString &pattern, bool expression, bool ignoreCase, bool yoAsYe,
                 QByteArrayView piece, QByteArray &notes) {
    const qsizetype firstEnd = FindLineEnd(piece, 0);
    if (firstEnd < 0) {
        for (const qint64 count : {-1, 0, 0, 0, 0})
            Put(notes, count);
        notes.append(piece);
        return;
    }
    qsizetype headEnd = firstEnd + 1;
    if (piece[firstEnd] == '\r' && headEnd < piece.size() && piece[headEnd] == '\n')
        ++headEnd;
    qsizetype lastEnd = piece.size() - 1;
    while (piece[lastEnd] != '\n' && piece[lastEnd] != '\r')
        --lastEnd;
    const QByteArrayView head = piece.first(headEnd);
    const QByteArrayView tail = piece.sliced(lastEnd + 1);
    const QByteArrayView inner =
        lastEnd + 1 > headEnd ? piece.sliced(headEnd, lastEnd + 1 - headEnd) : QByteArrayView();

    LineMatcher matcher(pattern, expression, ignoreCase, yoAsYe);
    QByteArray found;
    qint64 matches = 0;
    LineSplitter lines(
        [&](QByteArrayView line, qsizetype number) {
            if (matcher.matches(line)) {
                ++matches;
                Put(found, number);
                Put(found, line.size());
                found.append(line);
            }
            return true;
        },
        [&](QByteArrayView text, qsizetype from) { return matcher.find(text, from); });
    lines.feed(inner);
    const qsizetype innerLines = lines.count();
    for (const qint64 count : {qint64(head.size()), qint64(tail.size()), qint64(innerLines),
                               matches, qint64(piece.endsWith('\r'))})
        Put(notes, count);
    notes.append(head);
    notes.append(tail);
    notes.append(found);
}

bool PieceJoiner::line(QByteArrayView text) {
    // `text` ends with its line end.
    qsizetype end = text.size() - 1;
    if (text[end] == '\n' && end > 0 && text[end - 1] == '\r')
        --end;
    const QByteArrayView bare = text.first(end);
    ++m_number;
    if (m_matcher.matches(bare) && !m_sink(bare, m_number)) {
        m_stopped = true;
        return false;
    }
    return true;
}

bool PieceJoiner::feed(QByteArrayView notes) {
    if (m_stopped)
        return false;
    const qint64 headSize = Take(notes);
    const qint64 tailSize = Take(notes);
    const qint64 innerLines = Take(notes);
    qint64 matches = Take(notes);
    const bool endsWithCr = Take(notes) != 0;
    if (headSize < 0) { // no line end: all of it continues the pending line
        m_pending.append(notes);
        m_afterCr = m_afterCr && notes.isEmpty();
        return true;
    }
    QByteArrayView head = notes.first(headSize);
    notes = notes.sliced(headSize);
    const QByteArrayView tail = notes.first(tailSize);
    notes = notes.sliced(tailSize);
    if (m_afterCr && head.startsWith('\n'))
        head = head.sliced(1); // the LF of a CR LF that the piece before ended with
    if (!head.isEmpty()) {
        bool going;
        if (m_pending.isEmpty()) {
            going = line(head);
        } else {
            m_pending.append(head);
            going = line(m_pending);
            m_pending.clear();
        }
        if (!going)
            return false;
    }
    for (; matches > 0; --matches) {
        const qint64 number = Take(notes);
        const qint64 size = Take(notes);
        if (!m_sink(notes.first(size), m_number + number)) {
            m_stopped = true;
            return false;
        }
        notes = notes.sliced(size);
    }
    m_number += innerLines;
    m_pending = tail.toByteArray();
    m_afterCr = endsWithCr;
    return true;
}

bool PieceJoiner::finish() {
    if (m_stopped)
        return false;
    if (m_pending.isEmpty())
        return true;
    m_pending.append('\n');
    const bool going = line(m_pending);
    m_pending.clear();
    return going;
}

} // namespace vornak
