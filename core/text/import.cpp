// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/import.h"

#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/report/messages.h"

#include <QStringDecoder>

namespace vornak {
namespace {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no encoded
// surrogates, nothing above U+10FFFF, no sequence cut short.
bool IsValidUtf8(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i <= extra)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += extra + 1;
    }
    return true;
}

// Line reading for text from a Unicode file: CR LF, a lone CR, a lone LF and
// the Unicode line and paragraph separators each end a line; every line is
// followed by CR LF.
QString UnicodeLines(const QString &decoded) {
    const qsizetype size = decoded.size();
    QString text;
    text.reserve(size + size / 16 + 2);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = decoded[i].unicode();
        if (c != u'\r' && c != u'\n' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            continue;
        text.append(QStringView(decoded).sliced(lineStart, i - lineStart));
        text.append(u"\r\n");
        if (c == u'\r' && i + 1 < size && decoded[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size) {
        text.append(QStringView(decoded).sliced(lineStart));
        text.append(u"\r\n");
    }
    return text;
}

QString DecodeAs(QStringConverter::Encoding encoding, const QByteArray &bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // A UTF-16 text cut in the middle of a character leaves a byte over.
    if ((encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE) &&
        bytes.size() % 2 != 0 && (text.isEmpty() || text.back() != QChar::ReplacementCharacter))
        text.append(QChar::ReplacementCharacter);
    return text;
}

bool StartsWith(const QByteArray &bytes, const char *mark) {
    return bytes.startsWith(mark);
}

} // namespace

QString EncodingName(ImportEncoding encoding) {
    switch (encoding) {
    case ImportEncoding::Windows1251:
        return QStringLiteral("Windows-1251");
    case ImportEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ImportEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8 (BOM)");
    case ImportEncoding::Utf16LittleEndian:
        return QStringLiteral("UTF-16 LE");
    case ImportEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16 BE");
    }
    return QString();
}

ImportedText DecodeImportedText(const QByteArray &bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return {UnicodeLines(DecodeAs(QStringConverter::Utf8, bytes.mid(3))),
                ImportEncoding::Utf8WithBom};
    if (StartsWith(bytes, "\xFF\xFE"))
        return {UnicodeLines(DecodeAs(QStringConverter::Utf16LE, bytes.mid(2))),
                ImportEncoding::Utf16LittleEndian};
    if (StartsWith(bytes, "\xFE\xFF"))
        return {UnicodeLines(DecodeAs(QStringConverter::Utf16BE, bytes.mid(2))),
                ImportEncoding::Utf16BigEndian};
    if (IsValidUtf8(bytes))
        return {UnicodeLines(DecodeAs(QStringConverter::Utf8, bytes)), ImportEncoding::Utf8};
    return {SplitLines(bytes), ImportEncoding::Windows1251};
}

Result<ImportedText> ReadImportFile(const QString &path) {
    // A link the user picked leads to the file to read; a device never ends
    // and a named pipe waits for a writer, so only a regular file is read.
    const Result<QByteArray> read = ReadWholeFile(path, ReadKind::Chosen, kMaxTextFileBytes);
    if (!read.ok())
        return Outcome(read);
    return Result<ImportedText>(DecodeImportedText(read.value));
}

} // namespace vornak
