// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The quick code-page conversions against the plain ones: code-page bytes
// to UTF-8 (AVX2 where the processor has it, and by table) give what Qt's
// decoding and encoding give, from any start; valid UTF-8 turned into
// code-page bytes in pieces gives what the whole text at once gives.
//
// Input: one byte choosing where the pieces are cut, then the bytes.

#include "core/text/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace vornak;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

struct Converted {
    QByteArray bytes;
    QString unrepresentable;
    bool invalid = false;
    bool operator==(const Converted &) const = default;
};

Converted FromUtf8(QByteArrayView utf8, unsigned cut) {
    Utf8ToCodePage converter;
    Converted out;
    qsizetype at = 0;
    while (at < utf8.size()) {
        cut = cut * 1103515245u + 12345u;
        const qsizetype n = std::min<qsizetype>(1 + (cut >> 16) % 70, utf8.size() - at);
        converter.append(utf8.sliced(at, n), out.bytes);
        at += n;
    }
    converter.finish(out.bytes);
    out.unrepresentable = converter.unrepresentable();
    out.invalid = converter.invalidUtf8();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const unsigned cut = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    for (qsizetype start = 0; start < std::min<qsizetype>(bytes.size(), 33); ++start) {
        const QByteArrayView from = bytes.sliced(start);
        const QByteArray expected = FromCodePage(from.toByteArray()).toUtf8();
        QByteArray quick("x");
        AppendUtf8(from, quick);
        QByteArray byTable("x");
        AppendUtf8ByTable(from, byTable);
        Check(quick == "x" + expected);
        Check(byTable == "x" + expected);
    }

    // Valid UTF-8 (Qt's own decoder, kept inside a character from one piece
    // to the next, gives malformed text a "?" count that depends on where
    // the pieces are cut) converts in pieces as whole, and without a byte
    // order mark as ToCodePage gives it.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = strict.decode(bytes);
    if (strict.hasError())
        return 0;
    const Converted whole = FromUtf8(bytes, 0xFFFFFFFFu);
    Check(FromUtf8(bytes, cut) == whole);
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QString missing;
        Check(whole.bytes == ToCodePage(text, &missing));
        Check(whole.unrepresentable == missing);
        Check(!whole.invalid);
    }
    return 0;
}
