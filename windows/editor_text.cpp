// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_text.h"

#include "core/text/codepage.h"

#include <array>

namespace vornak {

// Converts text between the program's line ends and the text widget's, in both directions. On the
// way in, CR LF and a lone CR become one paragraph break and a bare LF becomes U+2028; on the way
// out, U+2029 becomes CR LF and U+2028 becomes LF again. A lone CR therefore comes back as CR LF.
// The results are allocated up front at their largest possible length, filled through a raw
// pointer and cut to the count written.
QString ToWidgetText(const QString &text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    const qsizetype size = text.size();
    const QChar *src = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = src[i].unicode();
        if (c == u'\r') {
            if (i + 1 < size && src[i + 1] == u'\n')
                ++i;
            dst[n++] = QLatin1Char('\n');
        } else if (c == u'\n') {
            dst[n++] = QChar::LineSeparator;
        } else {
            dst[n++] = src[i];
        }
    }
    out.truncate(n);
    return out;
}

namespace {

// The widget's character for every byte: the code page's, except that CR is
// a paragraph break and a bare LF a break within the paragraph (CR LF is
// handled before the lookup).
struct WidgetChars {
    std::array<char16_t, 256> of{};
    WidgetChars() {
        for (int b = 0; b < 256; ++b)
            of[b] = FromCodePageByte(static_cast<unsigned char>(b)).unicode();
        of['\r'] = u'\n';
        of['\n'] = QChar::LineSeparator;
    }
};

} // namespace

QString BytesToWidgetText(const QByteArray &bytes) {
    static const WidgetChars table;
    const qsizetype size = bytes.size();
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    const char *src = bytes.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        dst[n++] = QChar(table.of[c]);
        // The table has already given "\n" for the CR, so the LF of a pair is skipped: the four
        // bytes "a", CR, LF, "b" give three characters.
        if (c == '\r' && i + 1 < size && src[i + 1] == '\n')
            ++i;
    }
    out.truncate(n);
    return out;
}

QString FromWidgetText(const QString &raw) {
    const qsizetype size = raw.size();
    const QChar *src = raw.constData();
    qsizetype paragraphs = 0;
    for (qsizetype i = 0; i < size; ++i)
        paragraphs += src[i] == QChar::ParagraphSeparator;
    // A paragraph break grows from one character to two, so 10 characters with 2 breaks need 12.
    // Without this count the writes below would run past the buffer.
    QString out(size + paragraphs, Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = src[i];
        if (c == QChar::ParagraphSeparator) {
            dst[n++] = QLatin1Char('\r');
            dst[n++] = QLatin1Char('\n');
        } else if (c == QChar::LineSeparator) {
            dst[n++] = QLatin1Char('\n');
        } else {
            dst[n++] = c;
        }
    }
    out.truncate(n);
    return out;
}

} // namespace vornak
