// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The code page both ways: every byte string survives decoding and encoding,
// and any UTF-16 text encodes to one byte a character, the characters outside
// Windows-1251 (as the system's own decoder defines it) becoming "?" and
// being named once each.

#include "core/text/codepage.h"

#include <QSet>
#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

using namespace vornak;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

struct Oracle {
    QHash<char16_t, char> byteOf;
    Oracle() {
        QStringDecoder decoder("windows-1251");
        Check(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const QString c = decoder.decode(QByteArray(1, char(b)));
            Check(c.size() == 1);
            byteOf.insert(c[0].unicode(), char(b));
        }
        Check(byteOf.size() == 256);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Oracle oracle;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString bad;
    const QString decoded = FromCodePage(bytes);
    Check(decoded.size() == bytes.size());
    Check(ToCodePage(decoded, &bad) == bytes);
    Check(bad.isEmpty());

    // The same bytes read as UTF-16 units (little end first).
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    QByteArray expected;
    QString expectedBad;
    QSet<QString> named;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto found = oracle.byteOf.constFind(text[i].unicode());
        if (found != oracle.byteOf.constEnd()) {
            expected += *found;
            continue;
        }
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            one += text[++i];
        expected += '?';
        if (!named.contains(one)) {
            named.insert(one);
            expectedBad += one;
        }
    }
    bad.clear();
    Check(ToCodePage(text, &bad) == expected);
    Check(bad == expectedBad);
    Check(ToCodePage(text) == expected);
    return 0;
}
