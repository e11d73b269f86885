/*
 * Splits a text that arrives in pieces into numbered lines and tests lines for a pattern in their
 * code-page bytes. feed() holds back an unfinished line until a later piece or finish() ends it,
 * and passes whole lines to lines(), which hands them to the sink. With m_find set, lines() jumps
 * to the next candidate and only counts the lines it skips; LineMatcher::find() can give such
 * candidates and matches() decides for one line. Folded bytes live in buffers kept between calls,
 * so a view from folded() lasts only until the next fold into the same buffer.
 */
#include "linematch.h"

#include "codepage.h"

#include <array>
#include <cstring>

namespace vornak {
namespace {

// Each code-page byte to the byte of its lower-case letter (itself when it
// has none in the code page).
const std::array<unsigned char, 256> &LowerCaseBytes() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            // Stays the byte itself unless its lower-case letter encodes to exactly one byte: in
            // Windows-1251 "Ё" (A8) becomes "ё" (B8), while a digit keeps its value.
            t[b] = static_cast<unsigned char>(b);
            const QChar lower = FromCodePageByte(static_cast<unsigned char>(b)).toLower();
            QString missing;
            const QByteArray back = ToCodePage(QString(lower), &missing);
            if (missing.isEmpty() && back.size() == 1)
                t[b] = static_cast<unsigned char>(back[0]);
        }
        return t;
    }();
    return table;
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

LineMatcher::LineMatcher(const QString &pattern, bool expression, bool ignoreCase)
    : m_expression(expression), m_ignoreCase(ignoreCase) {
    if (expression) {
        // Makes \w, \d and \b follow Unicode properties; without it \w would not match Cyrillic
        // letters.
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
    // A character outside the code page cannot occur in code-page text, so such a needle matches
    // no line.
    m_never = !missing.isEmpty();
    // The copy matters: the view points into m_foldedLine, which matches() overwrites.
    if (ignoreCase)
        m_needle = folded(m_needle, m_foldedLine).toByteArray();
}

QByteArrayView LineMatcher::folded(QByteArrayView bytes, QByteArray &into) {
    if (!m_ignoreCase)
        return bytes;
    const auto &lower = LowerCaseBytes();
    into.resize(bytes.size());
    // Unsigned, because a plain char above 7F may be negative and would index before the table.
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    auto *out = reinterpret_cast<unsigned char *>(into.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = lower[in[i]];
    return into;
}

qsizetype LineMatcher::find(QByteArrayView text, qsizetype from) {
    if (from >= text.size())
        return -1;
    // An expression is not searched for here: every line stays a candidate, and matches() decides.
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
    const char *haystack = m_ignoreCase ? m_foldedText.constData() : text.data();
    // Takes lengths, so zero bytes in the text do not end the search.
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
    return m_needle.isEmpty() ||
           ::memmem(haystack.data(), size_t(haystack.size()), m_needle.constData(),
                    size_t(m_needle.size())) != nullptr;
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
    // A CR LF was counted twice and is taken off once: "a\r\nb\rc\n" has 2 CR, 2 LF and 1 pair, so
    // 3 line ends.
    if (cr != 0 && lf != 0)
        for (qsizetype i = 0; i + 1 < n; ++i)
            pairs += (d[i] == '\r') & (d[i + 1] == '\n');
    return cr + lf - pairs;
}

} // namespace

bool LineSplitter::lines(QByteArrayView text) {
    qsizetype at = 0;
    // `text` must end with a line end; otherwise FindLineEnd below would give -1 for the last
    // line.
    while (at < text.size()) {
        qsizetype start = at;
        if (m_find) {
            const qsizetype hit = m_find(text, at);
            if (hit < 0) {
                // No candidate is left, but later pieces still need the right line numbers.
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
    // The CR already ended its line, so a LF opening this piece is dropped instead of making an
    // empty line. An empty piece leaves the flag set.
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
        // With "ab" pending and the piece "c\r\nd\ne", this makes "abc\r"; `rest` is 3, past the
        // LF, then "d\n" is split and "e" becomes pending.
        m_pending.append(piece.first(firstEnd + 1));
        const qsizetype rest = firstEnd + 1 +
                               (piece[firstEnd] == '\r' && firstEnd + 1 < piece.size() &&
                                piece[firstEnd + 1] == '\n');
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
    // Gives the last line the end that lines() relies on; the sink does not see it.
    m_pending.append('\n');
    const bool going = lines(m_pending);
    m_pending.clear();
    return going;
}

} // namespace vornak
