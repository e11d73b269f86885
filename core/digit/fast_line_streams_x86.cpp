// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stream masks and the packing of results for x86-64: SSE2, which every
// such processor has, and AVX2, used only where the processor says it has it.

#if defined(__x86_64__) || defined(_M_X64)

#include "core/digit/fast_line_streams.h"

#include <immintrin.h>

namespace vornak {
namespace {

#define VORNAK_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// Both mark what is in doubt in a window: a byte from "2" to "9" (which
// lands on -128 to -121 once 0x4E is added) or a CR whose next byte is not
// its LF.
struct Sse2Streams {
    using Doubt = __m128i;
    static void NoDoubt(Doubt &doubt) { doubt = _mm_setzero_si128(); }
    static bool Any(const Doubt &doubt) { return _mm_movemask_epi8(doubt) != 0; }

    static VORNAK_ALWAYS_INLINE StreamMasks Get(const char *p, Doubt &doubt) {
        const __m128i one = _mm_set1_epi8('1');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i shift = _mm_set1_epi8(0x4E);
        const __m128i below = _mm_set1_epi8(-120);
        quint64 crs = 0, ones = 0;
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
            const __m128i after =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i + 1));
            const __m128i isCr = _mm_cmpeq_epi8(x, cr);
            doubt =
                _mm_or_si128(doubt, _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(after, lf), isCr),
                                                 _mm_cmpgt_epi8(below, _mm_add_epi8(x, shift))));
            crs |= quint64(unsigned(_mm_movemask_epi8(isCr))) << (16 * i);
            ones |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, one)))) << (16 * i);
        }
        return {crs, ReverseBits(ones) >> 9};
    }
};

struct Avx2Streams {
    using Doubt = __m256i;
    static inline VORNAK_AVX2 void NoDoubt(Doubt &doubt) { doubt = _mm256_setzero_si256(); }
    static inline VORNAK_AVX2 bool Any(const Doubt &doubt) {
        return !_mm256_testz_si256(doubt, doubt);
    }

    static inline VORNAK_AVX2 StreamMasks Get(const char *p, Doubt &doubt) {
        const __m256i one = _mm256_set1_epi8('1');
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i shift = _mm256_set1_epi8(0x4E);
        const __m256i below = _mm256_set1_epi8(-120);
        // Byte i of each half to byte 15 - i of its lane.
        const __m256i reverse =
            _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12,
                             11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        // The stream's bytes a chunk ahead, for the count of the next chunk
        // and its windows: a mapped file is not in the cache yet.
        _mm_prefetch(p + kStreamChunk, _MM_HINT_T0);
        const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        const __m256i after0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 1));
        const __m256i after1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 33));
        const __m256i cr0 = _mm256_cmpeq_epi8(x0, cr);
        const __m256i cr1 = _mm256_cmpeq_epi8(x1, cr);
        const __m256i doubt0 =
            _mm256_or_si256(_mm256_andnot_si256(_mm256_cmpeq_epi8(after0, lf), cr0),
                            _mm256_cmpgt_epi8(below, _mm256_add_epi8(x0, shift)));
        const __m256i doubt1 =
            _mm256_or_si256(_mm256_andnot_si256(_mm256_cmpeq_epi8(after1, lf), cr1),
                            _mm256_cmpgt_epi8(below, _mm256_add_epi8(x1, shift)));
        doubt = _mm256_or_si256(doubt, _mm256_or_si256(doubt0, doubt1));
        const quint64 crs = quint64(unsigned(_mm256_movemask_epi8(cr0))) |
                            quint64(unsigned(_mm256_movemask_epi8(cr1))) << 32;
        // Within each half, byte j at bit 31 - j once the lanes' halves of
        // the mask are swapped.
        const unsigned r0 = unsigned(
            _mm256_movemask_epi8(_mm256_shuffle_epi8(_mm256_cmpeq_epi8(x0, one), reverse)));
        const unsigned r1 = unsigned(
            _mm256_movemask_epi8(_mm256_shuffle_epi8(_mm256_cmpeq_epi8(x1, one), reverse)));
        const quint64 ones = quint64(std::rotl(r0, 16)) << 23 | quint64(std::rotl(r1, 16)) >> 9;
        return {crs, ones};
    }
};

} // namespace

bool ReadStreamsSse2(LineStream &first, LineStream &second, const StreamKey &key) {
    return ReadStreams<Sse2Streams>(first, second, key);
}

VORNAK_AVX2 bool ReadStreamsAvx2(LineStream &first, LineStream &second, const StreamKey &key) {
    return ReadStreams<Avx2Streams>(first, second, key);
}

bool PackStreamResultsSse2(const quint16 *results, qsizetype n, char *out) {
    const __m128i offset = _mm_set1_epi16(kDigitOffset);
    __m128i over = _mm_setzero_si128();
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a =
            _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(results + i)), offset);
        const __m128i b = _mm_sub_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(results + i + 8)), offset);
        over = _mm_or_si128(over, _mm_or_si128(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
    }
    unsigned rest = 0;
    for (; i < n; ++i) {
        const unsigned v = static_cast<quint16>(results[i] - unsigned(kDigitOffset));
        rest |= v;
        out[i] = static_cast<char>(v);
    }
    // Nothing above 255: no high byte of a 16-bit result set.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(over, 8), _mm_setzero_si128())) ==
               0xFFFF &&
           rest <= 0xFF;
}

VORNAK_AVX2 bool PackStreamResultsAvx2(const quint16 *results, qsizetype n, char *out) {
    const __m256i offset = _mm256_set1_epi16(kDigitOffset);
    __m256i over = _mm256_setzero_si256();
    qsizetype i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_sub_epi16(
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(results + i)), offset);
        const __m256i b = _mm256_sub_epi16(
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(results + i + 16)), offset);
        over = _mm256_or_si256(over, _mm256_or_si256(a, b));
        // packus works within lanes: put the quarters back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
    }
    unsigned rest = 0;
    for (; i < n; ++i) {
        const unsigned v = static_cast<quint16>(results[i] - unsigned(kDigitOffset));
        rest |= v;
        out[i] = static_cast<char>(v);
    }
    return _mm256_testz_si256(over, _mm256_set1_epi16(static_cast<short>(0xFF00))) && rest <= 0xFF;
}

} // namespace vornak

#endif
