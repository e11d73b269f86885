// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One change to a byte string, described by four input bytes, for fuzz
// targets that seal something and check that any change is refused.

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace vornak::fuzz {

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// `spec`: kind, position (two bytes, little-endian, taken modulo the size),
// and a value. Kinds: flip bits, cut off, append, remove a byte, insert a
// byte, swap two runs of 17 bytes (a chunk's overhead), repeat a run.
inline QByteArray Mutated(QByteArray bytes, const uint8_t spec[4]) {
    const qsizetype size = bytes.size();
    const qsizetype at = size == 0 ? 0 : ((spec[1] | (spec[2] << 8)) * 257 + spec[3]) % size;
    const char value = char(spec[3] == 0 ? 1 : spec[3]);
    switch (spec[0] % 7) {
    case 0:
        if (size > 0)
            bytes[at] = char(bytes[at] ^ value);
        break;
    case 1:
        bytes.truncate(at);
        break;
    case 2:
        bytes.append(value);
        break;
    case 3:
        if (size > 0)
            bytes.remove(at, 1);
        break;
    case 4:
        bytes.insert(at, value);
        break;
    case 5: {
        const qsizetype other = (at + 17 * (1 + spec[3])) % (size == 0 ? 1 : size);
        if (at + 17 <= size && other + 17 <= size) {
            const QByteArray a = bytes.mid(at, 17), b = bytes.mid(other, 17);
            bytes.replace(at, 17, b);
            bytes.replace(other, 17, a);
        }
        break;
    }
    default:
        bytes.insert(at, bytes.mid(at, 1 + spec[3]));
        break;
    }
    return bytes;
}

} // namespace vornak::fuzz
