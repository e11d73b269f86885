// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stored lines read as two independent streams, each over its own half of a
// chunk, so that one stream's next window never waits for the other's line
// positions. Private to fast_cipher.cpp, fast_line_streams.cpp and
// fast_line_streams_x86.cpp.
//
// The window of a stream takes five lines as the window readers do, but
// checks less on the way: whatever it cannot vouch for (a byte from "2" to
// "9", a CR without its LF, a line that is not 7 to 9 digits long, a value
// that is not a byte) only marks the chunk, and a marked chunk is read again
// by the window readers, which decide line by line. Any other byte counts as
// a 0 digit there as it does in the plain reading, so what a clean chunk
// gives is what the plain reading gives.

#include "core/digit/fast_cipher.h"
#include "core/digit/fast_line_windows.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <vector>

namespace vornak {

// Chunks of this size keep both halves and their results in the processor's
// cache; a range shorter than kStreamChunkMin is not worth the split.
constexpr qsizetype kStreamChunk = 128 * 1024;
constexpr qsizetype kStreamChunkMin = 512;

// A window is 64 bytes and the byte after them, whose LF closes a CR at 63.
constexpr qsizetype kStreamReach = kWindowBytes + 1;

// The key bits of each line position for the streams, by the distance from
// the line's CR back to the one before it (line length + 2; the first line
// of a window counts from a CR two bytes before its start). Distances of 9
// to 11 hold the key bits for 7 to 9 digits, the others kNoQuickGap, which
// leaves the result above any byte.
constexpr int kGapSlots = 68;
constexpr quint16 kNoQuickGap = 0x8000;

// Windows a stream reads between looking at its room and its key position;
// the key runs on for that many windows past the period, so it needs no
// turning back inside a run.
constexpr int kStreamRun = 16;
constexpr qsizetype kStreamKeyRunOn = kWindowLines * (kStreamRun + 1);

struct StreamKey {
    const quint16 *bits; // kGapSlots for each position, `period` + kStreamKeyRunOn positions
    qsizetype period;
};

// The 64 bytes at a stream's line: its CRs (bit i for byte i) and its "1"s,
// byte j at bit 54 - j, so that the nine bytes before a CR at c are the top
// nine bits of `ones << c`. (A CR past byte 53 ends a line that is too long
// or follows one that is, so the bytes past 54 are never needed.)
struct StreamMasks {
    quint64 cr;
    quint64 ones;
};

// One stream over [line, end); its results, the plain byte + 100 of each
// line (anything above 355 marks the chunk), go to [out, outEnd).
struct LineStream {
    const char *line;
    const char *end;
    const quint16 *key; // the key bits of the next line
    quint16 *out;
    quint16 *outEnd;
};

// One window of five lines. `Masks` makes the masks of a window and keeps
// what is in doubt (Doubt; NoDoubt, Get and Any, which take it by reference).
// Gives where the fifth CR is, 64 when the window holds fewer than five: the
// chunk is then not one for the streams.
template <class Masks>
VORNAK_ALWAYS_INLINE qsizetype StreamStep(LineStream &s, typename Masks::Doubt &doubt) {
    const StreamMasks m = Masks::Get(s.line, doubt);
    const quint16 *k = s.key;
    quint64 crs = m.cr;
    quint16 *o = s.out;
    qsizetype previous = -2;
#pragma GCC unroll 5
    for (int i = 0; i < kWindowLines; ++i) {
        // 64 when the CRs have run out.
        const qsizetype c = std::countr_zero(crs);
        crs &= crs - 1;
        const quint64 digits = (m.ones << (c & 63)) >> 55;
        o[i] = static_cast<quint16>(digits ^ k[i * kGapSlots + (c - previous)]);
        previous = c;
    }
    s.out = o + kWindowLines;
    s.key = k + kWindowLines * kGapSlots;
    s.line += (previous & 63) + 2; // stays in the window when a CR was missing
    return previous;
}

// Windows `s` may read before its room is looked at again: each takes at
// most kStreamReach bytes and gives kWindowLines results.
inline qsizetype StreamRun(const LineStream &s) {
    if (s.end - s.line < kStreamReach)
        return 0;
    return std::min<qsizetype>(
        {(s.end - s.line) / kStreamReach, (s.outEnd - s.out) / kWindowLines, kStreamRun});
}

// The key position back below the period.
inline void TurnKeyBack(LineStream &s, const StreamKey &key) {
    const quint16 *const turn = key.bits + key.period * kGapSlots;
    while (s.key >= turn)
        s.key -= key.period * kGapSlots;
}

// Both streams in turn while both have room, then each alone. False when a
// window had fewer than five lines or something was in doubt.
template <class Masks>
VORNAK_ALWAYS_INLINE bool ReadStreams(LineStream &first, LineStream &second, const StreamKey &key) {
    LineStream a = first, b = second;
    typename Masks::Doubt doubt;
    Masks::NoDoubt(doubt);
    // The fifth CRs of all windows: 64 shows among them when one was missing.
    // A run goes on after such a window (a run never leaves its stream), and
    // the chunk is given up at its end.
    qsizetype fifths = 0;
    for (qsizetype run; (run = std::min(StreamRun(a), StreamRun(b))) > 0;) {
        for (; run > 0; --run)
            fifths |= StreamStep<Masks>(a, doubt) | StreamStep<Masks>(b, doubt);
        if (fifths >= 64)
            return false;
        TurnKeyBack(a, key);
        TurnKeyBack(b, key);
    }
    for (LineStream *s : {&a, &b}) {
        for (qsizetype run; (run = StreamRun(*s)) > 0;) {
            for (; run > 0; --run)
                fifths |= StreamStep<Masks>(*s, doubt);
            if (fifths >= 64)
                return false;
            TurnKeyBack(*s, key);
        }
    }
    first = a;
    second = b;
    return !Masks::Any(doubt);
}

#if defined(__x86_64__) || defined(_M_X64)
bool ReadStreamsSse2(LineStream &first, LineStream &second, const StreamKey &key);
bool ReadStreamsAvx2(LineStream &first, LineStream &second, const StreamKey &key);
// The plain bytes of `n` results go to `out`, each result less 100: false
// when one of them is not a byte then.
bool PackStreamResultsSse2(const quint16 *results, qsizetype n, char *out);
bool PackStreamResultsAvx2(const quint16 *results, qsizetype n, char *out);
#endif

// The stream key of `key` (code-page bytes, not empty) for `period` positions
// and kStreamKeyRunOn more.
std::vector<quint16> MakeStreamKey(QByteArrayView key, qsizetype period);

// How a chunk is read in streams, and what the lines read one by one need.
struct StreamReading {
    LineReader kind;
    StreamKey key;
    const quint8 *keyBytes;
    qsizetype keyLength;
    std::vector<quint16> *results; // room, reused from chunk to chunk
};

// Reads the lines of [begin, end), which begins at a line start and ends
// just after a CR LF, with the key at `position`. Gives the plain bytes
// written at `out`, which has room for `outRoom` (one for each CR of the
// chunk), or -1 when the chunk is not one the streams can vouch for; the
// window readers read it then.
qsizetype ReadChunkInStreams(const char *begin, const char *end, const StreamReading &reading,
                             qsizetype position, char *out, qsizetype outRoom);

// Where the line after the first CR LF of [from, end) begins, or nullptr.
// (Every CR ends a line and takes the LF after it, so a line begins there
// whatever came before.)
const char *LineBoundaryFrom(const char *from, const char *end);
// The same for the last CR LF of [begin, end).
const char *LastLineBoundary(const char *begin, const char *end);

} // namespace vornak
