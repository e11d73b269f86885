#include "editor_text.h"

#include "core/codepage.h"

namespace vornak {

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

QString BytesToWidgetText(const QByteArray &bytes) {
    const qsizetype size = bytes.size();
    QString out(size + 1, Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    const char *src = bytes.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = src[i];
        if (c == '\r') {
            if (i + 1 < size && src[i + 1] == '\n')
                ++i;
            dst[n++] = QLatin1Char('\n');
        } else if (c == '\n') {
            dst[n++] = QChar::LineSeparator;
        } else {
            dst[n++] = FromCodePageByte(static_cast<unsigned char>(c));
        }
    }
    // Line reading ends the last line with a line break.
    if (n > 0 && dst[n - 1] != QLatin1Char('\n'))
        dst[n++] = QLatin1Char('\n');
    out.truncate(n);
    return out;
}

QString FromWidgetText(const QString &raw) {
    const qsizetype size = raw.size();
    const QChar *src = raw.constData();
    qsizetype paragraphs = 0;
    for (qsizetype i = 0; i < size; ++i)
        paragraphs += src[i] == QChar::ParagraphSeparator;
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
