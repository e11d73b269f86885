// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick reading of stored lines, shared by the readers for each kind of
// processor: only how the masks of 64 bytes are made differs between them.
// Private to fast_cipher.cpp, fast_line_windows_x86.cpp and the stream
// readers (fast_line_streams.h).

#include <QtGlobal>

#include <bit>
#include <cstring>

namespace vornak {

// Bit i of each mask stands for byte i of a window of 64 bytes.
struct WindowMasks {
    quint64 reversedOnes; // bit 63 - i: byte i is "1"
    quint64 cr;
    quint64 lf;
    quint64 other; // neither a binary digit nor CR nor LF
};

// The key schedule of a password for the window readers: kWindowWidths
// patterns for each line position, from the first position on, for
// `period` + kWindowLines positions.
struct WindowKey {
    const unsigned short *bits;
    qsizetype period;
};

// A window reads this many lines; five lines of 7 to 9 digits with CR LF
// take 45 to 55 bytes, so they always fit in one window.
constexpr int kWindowLines = 5;
constexpr qsizetype kWindowBytes = 64;
constexpr int kWindowWidths = 16;

inline quint64 ReverseBits(quint64 x) {
    x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(x);
}

// Number of binary digits of v (v >= 1).
inline int BitLength(unsigned v) {
    return int(std::bit_width(v));
}

// The key's digits cut or padded to `width` digits: padding puts zeros in
// front, which leaves the value alone; cutting keeps the leading digits.
inline unsigned KeyBitsForWidth(quint8 key, int width) {
    const unsigned k = key + 100u;
    const int kLength = BitLength(k);
    return kLength > width ? k >> (kLength - width) : k;
}

// The masks of 64 bytes in plain C++, eight bytes at a time.
struct PortableMasks {
    // 0x80 in every byte of `word` equal to `c`.
    static quint64 Equal(quint64 word, char c) {
        constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        const quint64 x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    }
    // Bit i set when byte i of `flags` has its top bit set.
    static quint64 Gather(quint64 flags) { return ((flags >> 7) * 0x0102040810204080ULL) >> 56; }
    static quint64 Load(const char *p) {
        quint64 word;
        std::memcpy(&word, p, 8);
        return word;
    }
    static WindowMasks Get(const char *p) {
        WindowMasks m{};
        quint64 ones = 0;
        quint64 known = 0;
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            const quint64 word = Load(p + 8 * i);
            const quint64 one = Equal(word, '1');
            const quint64 cr = Equal(word, '\r');
            const quint64 lf = Equal(word, '\n');
            const quint64 digit = one | Equal(word, '0');
            ones |= Gather(one) << (8 * i);
            m.cr |= Gather(cr) << (8 * i);
            m.lf |= Gather(lf) << (8 * i);
            known |= Gather(digit | cr | lf) << (8 * i);
        }
        m.reversedOnes = ReverseBits(ones);
        m.other = ~known;
        return m;
    }
};

#if defined(__GNUC__)
#define VORNAK_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define VORNAK_ALWAYS_INLINE inline
#endif

// Reads windows of five well-formed lines (7 to 9 binary digits, CR, LF)
// from `line` while 64 bytes remain, without a branch that depends on the
// text. Stops at the first window that holds anything else, or a line whose
// value is not a byte, and gives where it stopped: a line start, from which
// the plain reader takes over for a line. `position` is the key's position
// in the schedule; `out` receives the bytes.
template <class Masks>
VORNAK_ALWAYS_INLINE const char *ReadWindows(const char *line, const char *end,
                                             const WindowKey &key, qsizetype &position,
                                             char *&out) {
    qsizetype p = position;
    char *o = out;
    while (end - line >= kWindowBytes) {
        const WindowMasks m = Masks::Get(line);
        const unsigned short *k = key.bits + p * kWindowWidths;
        // A window without five CRs finds a made-up one at bit 63, whose line
        // then has the wrong length or no LF.
        constexpr quint64 kMadeUp = quint64(1) << 63;
        quint64 crs = m.cr;
        const quint64 ones = m.reversedOnes >> 1;
        // Any value above a byte, and any length above 15 (shifted up, so it
        // shows above the byte too), collects above the low 8 bits.
        quint64 over = 0;
        quint64 start = 0;
#pragma GCC unroll 5
        for (int i = 0; i < kWindowLines; ++i) {
            const quint64 c = quint64(std::countr_zero(crs | kMadeUp));
            crs &= crs - 1;
            const quint64 length = c - start; // wraps for a CR before the start
            const unsigned width = unsigned(length) & 15;
            // The digits of [start, c), the last one lowest.
            const quint64 digits = (ones >> (63 - c)) & ((quint64(1) << width) - 1);
            const unsigned v = unsigned(digits ^ k[i * kWindowWidths + width]) - 100u;
            over |= v | (length << 4);
            o[i] = static_cast<char>(v);
            start = c + 2;
        }
        // Everything up to the last LF is digits, CRs and LFs, and every CR
        // has its LF right after it.
        const quint64 taken = start >= 64 ? ~quint64(0) : (quint64(1) << start) - 1;
        const quint64 bad =
            (over >> 8) | (start > 64) | (m.other & taken) | (((m.cr << 1) ^ m.lf) & taken);
        if (bad)
            break;
        o += kWindowLines;
        line += start;
        p += kWindowLines;
        if (p >= key.period)
            p -= key.period;
    }
    position = p;
    out = o;
    return line;
}

#if defined(__x86_64__) || defined(_M_X64)
const char *ReadWindowsSse2(const char *line, const char *end, const WindowKey &key,
                            qsizetype &position, char *&out);
const char *ReadWindowsAvx2(const char *line, const char *end, const WindowKey &key,
                            qsizetype &position, char *&out);
qsizetype CountCarriageReturnsSse2(const char *p, qsizetype size);
qsizetype CountCarriageReturnsAvx2(const char *p, qsizetype size);
#endif

} // namespace vornak
