// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The quick readers of stored lines against the plain one: for any stored
// form, every kind this processor runs gives the same bytes and the same
// failures, whole and cut into pieces, with the key starting anywhere, and
// read as two streams once the form is long enough.
//
// Input: one byte giving the key length (mod 12), one giving the key
// position, the key bytes, then the stored text.

#include "core/digit/fast_cipher.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace vornak;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::optional<QByteArray> Read(QByteArrayView stored, QByteArrayView key, qsizetype position,
                               LineReader kind, unsigned cut) {
    StoredFormDecoder decoder(key, position, kind);
    QByteArray plain;
    bool ok = true;
    qsizetype at = 0;
    while (at < stored.size()) {
        // Pieces of 1 to 200 bytes when cut, chosen by the input itself.
        cut = cut * 1103515245u + 12345u;
        const qsizetype piece = cut & 1 ? stored.size() : 1 + (cut >> 16) % 200;
        const qsizetype n = std::min(piece, stored.size() - at);
        ok = decoder.feed(stored.sliced(at, n), plain) && ok;
        at += n;
    }
    if (!decoder.finish(plain) || !ok)
        return std::nullopt;
    return plain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QList<LineReader> kinds = AvailableLineReaders();
    if (size < 2)
        return 0;
    const auto *chars = reinterpret_cast<const char *>(data);
    const size_t keyLength = std::min<size_t>(data[0] % 12, size - 2);
    const qsizetype position = data[1];
    const QByteArrayView key(chars + 2, qsizetype(keyLength));
    const QByteArrayView stored(chars + 2 + keyLength, qsizetype(size - 2 - keyLength));

    const auto expected = Read(stored, key, position, LineReader::Plain, 0);
    for (const LineReader kind : kinds) {
        Check(Read(stored, key, position, kind, 0) == expected);
        Check(Read(stored, key, position, kind, unsigned(size)) == expected);
    }
    // The same bytes over and over, past the size from which the readers
    // split a range into two streams: every shape the fuzzer makes then
    // lands in both halves, their last lines and where they meet.
    if (!stored.isEmpty()) {
        QByteArray repeated;
        while (repeated.size() < 3000)
            repeated += stored.toByteArray();
        const auto longer = Read(repeated, key, position, LineReader::Plain, 0);
        for (const LineReader kind : kinds)
            Check(Read(repeated, key, position, kind, 0) == longer);
    }
    Check(CountStoredLines(stored) == QByteArray(stored.data(), stored.size()).count('\r'));
    return 0;
}
