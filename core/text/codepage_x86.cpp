// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 to UTF-8 for x86-64 processors with AVX2, on 16 bytes at a
// time: Russian text is mostly ASCII and the letters А to я (0xC0 to 0xFF),
// whose UTF-8 forms follow from the byte by arithmetic, with now and then a
// byte of 0xA0 to 0xBF (ё, Ё, « », a no-break space), whose two-byte forms
// come from a small table. A block holding any other byte (those of 0x80 to
// 0x9F, №) goes through the whole table.

#if defined(__x86_64__) || defined(_M_X64)

#include "core/text/codepage_x86.h"

#include <immintrin.h>

#include <array>
#include <cstring>

namespace vornak {
namespace {

#define VORNAK_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// For eight bytes given as (lead, continuation) pairs: which of the 16 bytes
// to keep when bit i of the index says byte i is ASCII (its continuation
// dropped). That keeps 16 less one for each ASCII byte.
struct Compaction {
    alignas(16) std::array<std::array<char, 16>, 256> shuffle;
    Compaction() {
        for (int mask = 0; mask < 256; ++mask) {
            int n = 0;
            for (int i = 0; i < 8; ++i) {
                shuffle[mask][n++] = char(2 * i);
                if (!(mask >> i & 1))
                    shuffle[mask][n++] = char(2 * i + 1);
            }
            for (; n < 16; ++n)
                shuffle[mask][n] = char(0x80); // zero
        }
    }
};

const Compaction &Compactions() {
    static const Compaction table;
    return table;
}

// The two UTF-8 bytes of 0xA0 to 0xBF (0xB9, №, takes three and is left
// out), by the byte's low five bits: ten lead bytes and their continuations.
struct HighForms {
    alignas(16) char lead[2][16];
    alignas(16) char next[2][16];
    HighForms() {
        static constexpr char16_t kCodes[32] = {
            0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404,
            0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5,
            0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
        };
        for (int i = 0; i < 32; ++i) {
            const char16_t c = kCodes[i];
            lead[i / 16][i % 16] = char(0xC0 | (c >> 6));
            next[i / 16][i % 16] = char(0x80 | (c & 0x3F));
        }
    }
};

const HighForms &High() {
    static const HighForms forms;
    return forms;
}

} // namespace

VORNAK_AVX2 qsizetype AppendUtf8Avx2(const unsigned char *in, qsizetype size, char *out) {
    const Compaction &compaction = Compactions();
    const HighForms &high = High();
    const __m128i leadLow = _mm_load_si128(reinterpret_cast<const __m128i *>(high.lead[0]));
    const __m128i leadHigh = _mm_load_si128(reinterpret_cast<const __m128i *>(high.lead[1]));
    const __m128i nextLow = _mm_load_si128(reinterpret_cast<const __m128i *>(high.next[0]));
    const __m128i nextHigh = _mm_load_si128(reinterpret_cast<const __m128i *>(high.next[1]));
    char *o = out;
    qsizetype i = 0;
    const __m128i belowC0 = _mm_set1_epi8(char(0xBF));
    const __m128i belowA0 = _mm_set1_epi8(char(0x9F));
    const __m128i numero = _mm_set1_epi8(char(0xB9));
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i bit4 = _mm_set1_epi8(0x10);
    const __m128i belowF0 = _mm_set1_epi8(char(0xEF));
    const __m128i leadD0 = _mm_set1_epi8(char(0xD0));
    const __m128i minus30 = _mm_set1_epi8(0x30);
    const __m128i minus40 = _mm_set1_epi8(0x40);
    for (; i + 16 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const unsigned high = unsigned(_mm_movemask_epi8(x));
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), x);
            o += 16;
            continue;
        }
        // Signed, 0xC0 to 0xFF are -64 to -1, 0xA0 to 0xBF -96 to -65, and
        // ASCII is positive.
        const __m128i isHigh = _mm_cmpgt_epi8(_mm_setzero_si128(), x);
        const __m128i isLetter = _mm_and_si128(isHigh, _mm_cmpgt_epi8(x, belowC0));
        const __m128i isA0 =
            _mm_andnot_si128(isLetter, _mm_and_si128(isHigh, _mm_cmpgt_epi8(x, belowA0)));
        const __m128i taken =
            _mm_or_si128(_mm_or_si128(_mm_andnot_si128(isHigh, _mm_set1_epi8(-1)), isLetter),
                         _mm_andnot_si128(_mm_cmpeq_epi8(x, numero), isA0));
        if (unsigned(_mm_movemask_epi8(taken)) != 0xFFFF) {
            o += AppendUtf8Bytes(in + i, 16, o);
            continue;
        }
        const __m128i isF = _mm_and_si128(isLetter, _mm_cmpgt_epi8(x, belowF0));
        // А-п (0xC0-0xEF) are D0 90-BF, р-я (0xF0-0xFF) D1 80-8F.
        const __m128i letterLead = _mm_sub_epi8(leadD0, isF);
        const __m128i letterNext =
            _mm_sub_epi8(_mm_sub_epi8(x, minus30), _mm_and_si128(isF, minus40));
        const __m128i nibble = _mm_and_si128(x, lowNibble);
        const __m128i upper = _mm_cmpeq_epi8(_mm_and_si128(x, bit4), bit4);
        const __m128i a0Lead =
            _mm_or_si128(_mm_andnot_si128(upper, _mm_shuffle_epi8(leadLow, nibble)),
                         _mm_and_si128(upper, _mm_shuffle_epi8(leadHigh, nibble)));
        const __m128i a0Next =
            _mm_or_si128(_mm_andnot_si128(upper, _mm_shuffle_epi8(nextLow, nibble)),
                         _mm_and_si128(upper, _mm_shuffle_epi8(nextHigh, nibble)));
        const __m128i lead = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(isLetter, letterLead), _mm_and_si128(isA0, a0Lead)),
            _mm_andnot_si128(isHigh, x));
        const __m128i next =
            _mm_or_si128(_mm_and_si128(isLetter, letterNext), _mm_and_si128(isA0, a0Next));
        const __m128i first = _mm_unpacklo_epi8(lead, next);
        const __m128i second = _mm_unpackhi_epi8(lead, next);
        const unsigned ascii = ~high & 0xFFFF;
        const unsigned a = ascii & 0xFF;
        const unsigned b = ascii >> 8;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                         _mm_shuffle_epi8(first, _mm_load_si128(reinterpret_cast<const __m128i *>(
                                                     compaction.shuffle[a].data()))));
        o += 16 - _mm_popcnt_u32(a);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                         _mm_shuffle_epi8(second, _mm_load_si128(reinterpret_cast<const __m128i *>(
                                                      compaction.shuffle[b].data()))));
        o += 16 - _mm_popcnt_u32(b);
    }
    o += AppendUtf8Bytes(in + i, size - i, o);
    return o - out;
}

} // namespace vornak

#endif
