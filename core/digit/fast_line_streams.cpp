// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/fast_line_streams.h"

#include <cstring>

namespace vornak {
namespace {

// The stream masks in plain C++, eight bytes at a time.
struct PortableStreams {
    using Doubt = quint64; // the top bit of a byte that is in doubt
    static void NoDoubt(Doubt &doubt) { doubt = 0; }
    static bool Any(const Doubt &doubt) { return doubt != 0; }

    static StreamMasks Get(const char *p, Doubt &doubt) {
        constexpr quint64 kHigh = 0x8080808080808080ULL;
        constexpr quint64 kEach = 0x0101010101010101ULL;
        quint64 crs = 0;
        quint64 ones = 0;
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            const quint64 word = PortableMasks::Load(p + 8 * i);
            const quint64 cr = PortableMasks::Equal(word, '\r');
            const quint64 lfAfter = PortableMasks::Equal(PortableMasks::Load(p + 8 * i + 1), '\n');
            // Bytes "2" to "9": at most 9 above "0", at least 2, and below 0x80.
            const quint64 y = word ^ (kEach * '0');
            const quint64 atLeast2 = ((y | kHigh) - kEach * 2) & kHigh;
            const quint64 atLeast10 = ((y | kHigh) - kEach * 10) & kHigh;
            doubt |= (atLeast2 & ~atLeast10 & ~y) | (cr & ~lfAfter);
            crs |= PortableMasks::Gather(cr) << (8 * i);
            ones |= PortableMasks::Gather(PortableMasks::Equal(word, '1')) << (8 * i);
        }
        return {crs, ReverseBits(ones) >> 9};
    }
};

bool ReadStreamsPortable(LineStream &first, LineStream &second, const StreamKey &key) {
    return ReadStreams<PortableStreams>(first, second, key);
}

bool PackStreamResultsPortable(const quint16 *results, qsizetype n, char *out) {
    unsigned over = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned v = static_cast<quint16>(results[i] - unsigned(kDigitOffset));
        over |= v;
        out[i] = static_cast<char>(v);
    }
    return over <= 0xFF;
}

// The lines a stream's windows left (fewer than a window's reach, or all of
// them when the windows had no room), one at a time as the plain reading
// reads them. False when one fails or there is no room.
bool ReadRest(LineStream &s, const StreamReading &reading) {
    qsizetype position = (s.key - reading.key.bits) / kGapSlots % reading.keyLength;
    while (s.line < s.end) {
        const void *cr = std::memchr(s.line, '\r', size_t(s.end - s.line));
        if (!cr || s.out == s.outEnd)
            return false;
        const char *lineEnd = static_cast<const char *>(cr);
        const auto byte = DecipherStoredLine(QByteArrayView(s.line, lineEnd - s.line),
                                             reading.keyBytes[position]);
        if (!byte)
            return false;
        *s.out++ = static_cast<quint16>(*byte + kDigitOffset);
        if (++position == reading.keyLength)
            position = 0;
        s.line = lineEnd + 1;
        if (s.line < s.end && *s.line == '\n')
            ++s.line;
    }
    return true;
}

} // namespace

std::vector<quint16> MakeStreamKey(QByteArrayView key, qsizetype period) {
    std::vector<quint16> bits(size_t((period + kStreamKeyRunOn) * kGapSlots), kNoQuickGap);
    for (qsizetype i = 0; i < period + kStreamKeyRunOn; ++i) {
        const quint8 k = static_cast<quint8>(key[i % key.size()]);
        for (int width = kMinLineDigits; width <= kMaxLineDigits; ++width)
            bits[size_t(i * kGapSlots + width + 2)] =
                static_cast<quint16>(KeyBitsForWidth(k, width));
    }
    return bits;
}

const char *LineBoundaryFrom(const char *from, const char *end) {
    const qsizetype at = QByteArrayView(from, end - from).indexOf("\r\n");
    return at < 0 ? nullptr : from + at + 2;
}

const char *LastLineBoundary(const char *begin, const char *end) {
    const qsizetype at = QByteArrayView(begin, end - begin).lastIndexOf("\r\n");
    return at < 0 ? nullptr : begin + at + 2;
}

qsizetype ReadChunkInStreams(const char *begin, const char *end, const StreamReading &reading,
                             qsizetype position, char *out, qsizetype outRoom) {
    const char *mid = LineBoundaryFrom(begin + (end - begin) / 2, end);
    if (!mid || mid == end)
        return -1;
    // The first half's lines set where the second half's key begins.
    const qsizetype firstLines = CountStoredLines(QByteArrayView(begin, mid - begin));
    // Room for the second half in lines of nine bytes or more, which every
    // line the windows take has.
    const qsizetype room = firstLines + (end - mid) / 9 + 2 * kWindowLines;
    if (room > outRoom)
        return -1; // lines too short for the streams to give bytes from
    std::vector<quint16> &results = *reading.results;
    if (qsizetype(results.size()) < room)
        results.resize(size_t(room));
    quint16 *const firstOut = results.data();
    quint16 *const secondOut = firstOut + firstLines;
    const quint16 *const key = reading.key.bits;
    LineStream first{begin, mid, key + position * kGapSlots, firstOut, secondOut};
    LineStream second{mid, end, key + (position + firstLines) % reading.keyLength * kGapSlots,
                      secondOut, firstOut + room};

    bool clean = false;
    switch (reading.kind) {
#if defined(__x86_64__) || defined(_M_X64)
    case LineReader::Avx2:
        clean = ReadStreamsAvx2(first, second, reading.key);
        break;
    case LineReader::Sse2:
        clean = ReadStreamsSse2(first, second, reading.key);
        break;
#endif
    default:
        clean = ReadStreamsPortable(first, second, reading.key);
        break;
    }
    if (!clean || !ReadRest(first, reading) || first.out != secondOut || !ReadRest(second, reading))
        return -1;

    const qsizetype n = second.out - firstOut;
    bool bytes = false;
    switch (reading.kind) {
#if defined(__x86_64__) || defined(_M_X64)
    case LineReader::Avx2:
        bytes = PackStreamResultsAvx2(firstOut, n, out);
        break;
    case LineReader::Sse2:
        bytes = PackStreamResultsSse2(firstOut, n, out);
        break;
#endif
    default:
        bytes = PackStreamResultsPortable(firstOut, n, out);
        break;
    }
    return bytes ? n : -1;
}

} // namespace vornak
