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
    if (ignoreCase)
        m_needle = folded(m_needle).toByteArray();
}

QByteArrayView LineMatcher::folded(QByteArrayView bytes) {
    if (!m_ignoreCase)
        return bytes;
    const auto &lower = LowerCaseBytes();
    m_scratch.resize(bytes.size());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    auto *out = reinterpret_cast<unsigned char *>(m_scratch.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = lower[in[i]];
    return m_scratch;
}

bool LineMatcher::mayMatch(QByteArrayView text) {
    if (m_expression)
        return true;
    if (m_never)
        return false;
    if (m_needle.isEmpty())
        return true;
    const QByteArrayView haystack = folded(text);
    return ::memmem(haystack.data(), size_t(haystack.size()), m_needle.constData(),
                    size_t(m_needle.size())) != nullptr;
}

bool LineMatcher::matches(QByteArrayView line) {
    if (m_expression)
        return m_regex.match(FromCodePage(line.toByteArray())).hasMatch();
    return mayMatch(line);
}

bool LineSplitter::lines(QByteArrayView text) {
    if (m_wanted && !m_wanted(text)) {
        // Counted only: every end is a LF, a CR LF or a lone CR.
        const char *data = text.data();
        qsizetype ends = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            ends += data[i] == '\r' || (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'));
        m_number += ends;
        return true;
    }
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype end = FindLineEnd(text, at);
        if (!m_sink(text.sliced(at, end - at), ++m_number)) {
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
    m_pending.append('\n');
    const bool going = lines(m_pending);
    m_pending.clear();
    return going;
}

} // namespace vornak
