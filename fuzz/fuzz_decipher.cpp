// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stored forms of any shape: the fast reader must give exactly what the
// line-by-line algorithm gives (same bytes, same failures), whole or read in
// pieces, and enciphering any bytes must come back unchanged.
//
// Input: one byte giving the key length (mod 12, so an empty key occurs), the
// key bytes, then the stored text.

#include "core/digit/fast_cipher.h"
#include "core/digit/reference_cipher.h"

#include <QString>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace vornak;

namespace {

// One line deciphered with the digit-string helpers, step by step.
std::optional<quint8> LiteralDecipherLine(QByteArrayView line, quint8 key) {
    if (line.size() > 32767)
        return std::nullopt;
    QString k = NumberToDigits(static_cast<qint16>(key + 100));
    while (k.size() < line.size())
        k.prepend(QLatin1Char('0'));
    QString d;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const int value = c >= '0' && c <= '9' ? c - '0' : 0;
        d += QString::number(value ^ (k[i].unicode() - u'0'));
    }
    const auto n = DigitsToNumber(d);
    if (!n)
        return std::nullopt;
    const qint32 v = *n - 100;
    if (v < 0 || v > 255)
        return std::nullopt;
    return static_cast<quint8>(v);
}

std::optional<QByteArray> LiteralDecipher(QByteArrayView stored, QByteArrayView key) {
    QByteArray plain;
    qsizetype i = 0, position = 0;
    while (i < stored.size()) {
        if (key.isEmpty())
            return std::nullopt;
        qsizetype end = i;
        while (end < stored.size() && stored[end] != '\r')
            ++end;
        const auto byte = LiteralDecipherLine(stored.sliced(i, end - i), quint8(key[position]));
        if (!byte)
            return std::nullopt;
        plain.append(char(*byte));
        position = (position + 1) % key.size();
        i = end;
        if (i < stored.size()) {
            ++i;
            if (i < stored.size() && stored[i] == '\n')
                ++i;
        }
    }
    return plain;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const auto *chars = reinterpret_cast<const char *>(data);
    const size_t keyLength = std::min<size_t>(data[0] % 12, size - 1);
    const QByteArrayView key(chars + 1, qsizetype(keyLength));
    const QByteArrayView rest(chars + 1 + keyLength, qsizetype(size - 1 - keyLength));

    const auto whole = DecipherStoredForm(rest, key);
    Check(whole == LiteralDecipher(rest, key));

    // The same stored form read in pieces of sizes 1 to 16 and 33 000 or
    // so (past the longest line that can decipher), cut by the input itself.
    for (int round = 0; round < 2; ++round) {
        StoredFormReader reader(key, round == 0 ? rest.size() : 0);
        qsizetype at = 0;
        unsigned cut = unsigned(size) * 2654435761u;
        while (at < rest.size()) {
            cut = cut * 1103515245u + 12345u;
            const qsizetype piece = round == 0 ? 1 + (cut >> 16) % 16 : 32700 + (cut >> 16) % 200;
            const qsizetype n = std::min(piece, rest.size() - at);
            reader.feed(rest.sliced(at, n));
            at += n;
        }
        Check(reader.finish() == whole);
    }

    if (key.isEmpty())
        return 0;
    QByteArray stored;
    StoredFormEncoder(key).append(rest, stored);
    Check(stored.count("\r\n") == rest.size());
    Check(DecipherStoredForm(stored, key) == std::optional<QByteArray>(rest.toByteArray()));
    return 0;
}
