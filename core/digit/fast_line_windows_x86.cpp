// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window readers and the line count for x86-64: SSE2, which every such
// processor has, and AVX2, used only where the processor says it has it.

#if defined(__x86_64__) || defined(_M_X64)

#include "core/digit/fast_line_windows.h"

#include <immintrin.h>

#include <algorithm>

namespace vornak {
namespace {

// Lets single functions use these instructions while the rest of the file is built for plain
// x86-64. A function marked with it may run only after the processor has been found to have all
// four features; elsewhere it can stop on an illegal instruction.
#define VORNAK_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// Reads the 64 bytes from `p`, all of which must be readable, in four steps of 16 and gives one
// bit per byte. Bit i stands for p[i] in the CR, LF and unknown masks, but for p[63 - i] in the
// mask of '1's. Avx2Masks must give the same masks, since ReadWindows takes either.
struct Sse2Masks {
    static VORNAK_ALWAYS_INLINE WindowMasks Get(const char *p) {
        const __m128i one = _mm_set1_epi8('1');
        const __m128i zero = _mm_set1_epi8('0');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        quint64 ones = 0, crs = 0, lfs = 0, known = 0;
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
            const __m128i isOne = _mm_cmpeq_epi8(x, one);
            const __m128i isCr = _mm_cmpeq_epi8(x, cr);
            const __m128i isLf = _mm_cmpeq_epi8(x, lf);
            // Gathers the four expected characters; inverted at the end, the mask marks every
            // other byte of the window.
            const __m128i isKnown = _mm_or_si128(_mm_or_si128(isOne, _mm_cmpeq_epi8(x, zero)),
                                                 _mm_or_si128(isCr, isLf));
            const int shift = 16 * i;
            ones |= quint64(unsigned(_mm_movemask_epi8(isOne))) << shift;
            crs |= quint64(unsigned(_mm_movemask_epi8(isCr))) << shift;
            lfs |= quint64(unsigned(_mm_movemask_epi8(isLf))) << shift;
            known |= quint64(unsigned(_mm_movemask_epi8(isKnown))) << shift;
        }
        // Reversed, the digits read as a binary number with the first one highest: "101" at the
        // start of the window sets bits 63 and 61.
        return {ReverseBits(ones), crs, lfs, ~known};
    }
};

struct Avx2Masks {
    static inline VORNAK_AVX2 WindowMasks Get(const char *p) {
        const __m256i one = _mm256_set1_epi8('1');
        const __m256i zero = _mm256_set1_epi8('0');
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        // Byte i of each half to byte 31 - i, so the mask of '1's comes out
        // with its bits in reverse order.
        const __m256i reverse =
            _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12,
                             11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        quint64 reversedOnes = 0, crs = 0, lfs = 0, known = 0;
#pragma GCC unroll 2
        for (int i = 0; i < 2; ++i) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32 * i));
            const __m256i isOne = _mm256_cmpeq_epi8(x, one);
            const __m256i isCr = _mm256_cmpeq_epi8(x, cr);
            const __m256i isLf = _mm256_cmpeq_epi8(x, lf);
            const __m256i isKnown = _mm256_or_si256(
                _mm256_or_si256(isOne, _mm256_cmpeq_epi8(x, zero)), _mm256_or_si256(isCr, isLf));
            // The shuffle works within each 16-byte half only, so 0x4E then swaps the halves. Byte
            // 0 goes to 15 and from there to 31.
            const __m256i flipped =
                _mm256_permute4x64_epi64(_mm256_shuffle_epi8(isOne, reverse), 0x4E);
            const int shift = 32 * i;
            // The first 32 bytes go to the upper half here, unlike in the other masks: a '1' at
            // p[0] comes out at bit 31 and lands on bit 63, as ReverseBits places it in the SSE2
            // version.
            reversedOnes |= quint64(unsigned(_mm256_movemask_epi8(flipped))) << (32 - shift);
            // The mask comes as a signed int. Without the step through unsigned, a CR at byte 31
            // would make it negative and set all the upper 32 bits too.
            crs |= quint64(unsigned(_mm256_movemask_epi8(isCr))) << shift;
            lfs |= quint64(unsigned(_mm256_movemask_epi8(isLf))) << shift;
            known |= quint64(unsigned(_mm256_movemask_epi8(isKnown))) << shift;
        }
        return {reversedOnes, crs, lfs, ~known};
    }
};

} // namespace

const char *ReadWindowsSse2(const char *line, const char *end, const WindowKey &key,
                            qsizetype &position, char *&out) {
    return ReadWindows<Sse2Masks>(line, end, key, position, out);
}

// Carries the same target as Avx2Masks::Get, which the compiler could not otherwise inline into
// it.
VORNAK_AVX2 const char *ReadWindowsAvx2(const char *line, const char *end, const WindowKey &key,
                                        qsizetype &position, char *&out) {
    return ReadWindows<Avx2Masks>(line, end, key, position, out);
}

// Both count the CRs of each byte position in a vector of bytes, 127 steps
// of two at most before the counts are summed (a byte holds 255).

qsizetype CountCarriageReturnsSse2(const char *p, qsizetype size) {
    const __m128i cr = _mm_set1_epi8('\r');
    qsizetype count = 0;
    qsizetype i = 0;
    while (size - i >= 32) {
        // For 5000 bytes the first round takes 127 steps (4064 bytes), the second 29 (928), and
        // the last 8 bytes are left to the loop at the end.
        const qsizetype steps = std::min<qsizetype>(127, (size - i) / 32);
        __m128i counts = _mm_setzero_si128();
        for (qsizetype k = 0; k < steps; ++k, i += 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 16));
            // A match is 0xFF, that is -1, so subtracting it adds one to the count of that byte
            // position.
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(a, cr));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(b, cr));
        }
        // Against zero, the sum of differences is the plain sum of each eight counts, at most 8 *
        // 254, in a 64-bit half of its own, so nothing overflows.
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
    // At most 31 bytes are left here, or the whole input when it is shorter than 32.
    for (; i < size; ++i)
        count += p[i] == '\r';
    return count;
}

VORNAK_AVX2 qsizetype CountCarriageReturnsAvx2(const char *p, qsizetype size) {
    const __m256i cr = _mm256_set1_epi8('\r');
    qsizetype count = 0;
    qsizetype i = 0;
    // The batches work as in the SSE2 version with twice the bytes per step, so a position still
    // gains at most 254.
    while (size - i >= 64) {
        const qsizetype steps = std::min<qsizetype>(127, (size - i) / 64);
        __m256i counts = _mm256_setzero_si256();
        for (qsizetype k = 0; k < steps; ++k, i += 64) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 32));
            counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(a, cr));
            counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(b, cr));
        }
        // Gives four partial sums, one for each eight byte positions, which are added up below.
        const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
        count += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
    }
    // Takes the last bytes, up to 63, one at a time, so no load reaches past `size`.
    for (; i < size; ++i)
        count += p[i] == '\r';
    return count;
}

} // namespace vornak

#endif
