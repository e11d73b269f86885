// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/fast_cipher.h"

#include "core/digit/fast_line_streams.h"
#include "core/digit/fast_line_windows.h"
#include "core/system/cpu.h"
#include "core/system/secret.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace vornak {
namespace {

// One stored line (digits and CR LF) for every plain byte under one key byte.
struct LineTable {
    struct Line {
        char text[11];
        quint8 length;
    };
    std::array<Line, 256> lines;

    explicit LineTable(quint8 key) {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned p = b + kDigitOffset;
            const int width = BitLength(p);
            const unsigned d = p ^ KeyBitsForWidth(key, width);
            Line &line = lines[b];
            for (int i = 0; i < width; ++i)
                line.text[i] = (d >> (width - 1 - i)) & 1u ? '1' : '0';
            line.text[width] = '\r';
            line.text[width + 1] = '\n';
            line.length = static_cast<quint8>(width + 2);
        }
    }
};

// The tables of all 256 key bytes (about 800 KB), built once on first use;
// a function-local static, so building them is safe from several threads.
struct LineTables {
    std::vector<LineTable> byKey;
    LineTables() {
        byKey.reserve(256);
        for (unsigned k = 0; k < 256; ++k)
            byKey.emplace_back(static_cast<quint8>(k));
    }
};

const LineTable &TableForKey(quint8 key) {
    static const LineTables tables;
    return tables.byKey[key];
}

int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

constexpr qsizetype kMaxDigits = 32767;

// What is left over between pieces is one unfinished line, perhaps with its
// CR: more than this can only be a line too long to decipher.
constexpr qsizetype kMaxPending = kMaxDigits + 1;

// Where the readers keep their place: the key byte for the next line and
// where its plain byte goes.
struct ReadState {
    const quint8 *key;
    qsizetype keyLength;
    qsizetype position; // 0 <= position < keyLength
    char *out;
};

// Reads the lines of [begin, end) one at a time, digit by digit, at most
// `maxLines` of them. Unless `last` says the range ends the stored form, a
// line is taken only when its CR is followed by one more byte (which may be
// the LF that belongs to it). Gives where the first line not taken starts,
// or nullptr when a line failed.
const char *ReadPlain(const char *begin, const char *end, bool last, ReadState &state,
                      qsizetype maxLines = std::numeric_limits<qsizetype>::max()) {
    const char *line = begin;
    for (; line < end && maxLines > 0; --maxLines) {
        const void *cr = std::memchr(line, '\r', size_t(end - line));
        const char *lineEnd = cr ? static_cast<const char *>(cr) : end;
        if (!last && end - lineEnd < 2)
            break; // the rest of this line, or what follows its CR, is still to come
        const quint8 k = state.key[state.position];
        if (++state.position == state.keyLength)
            state.position = 0;
        const auto byte = DecipherStoredLine(QByteArrayView(line, lineEnd - line), k);
        if (!byte)
            return nullptr;
        *state.out++ = static_cast<char>(*byte);
        if (lineEnd == end)
            return end;
        line = lineEnd + 1;
        if (line < end && *line == '\n')
            ++line;
    }
    return line;
}

const char *ReadWindowsPortable(const char *line, const char *end, const WindowKey &key,
                                qsizetype &position, char *&out) {
    return ReadWindows<PortableMasks>(line, end, key, position, out);
}

// Reads [begin, end) by windows where they take the lines and by the plain
// reader where they do not; gives what ReadPlain gives for the range.
const char *ReadQuickly(const char *begin, const char *end, bool last, ReadState &state,
                        LineReader kind, const WindowKey &key) {
    const char *line = begin;
    while (end - line >= kWindowBytes) {
        qsizetype position = state.position;
        switch (kind) {
#if defined(__x86_64__) || defined(_M_X64)
        case LineReader::Avx2:
            line = ReadWindowsAvx2(line, end, key, position, state.out);
            break;
        case LineReader::Sse2:
            line = ReadWindowsSse2(line, end, key, position, state.out);
            break;
#endif
        default:
            line = ReadWindowsPortable(line, end, key, position, state.out);
            break;
        }
        state.position = position % state.keyLength;
        if (end - line < kWindowBytes)
            break;
        // A line the windows do not take: one of another shape, or a
        // failing one. The plain reader decides.
        const char *next = ReadPlain(line, end, last, state, 1);
        if (!next)
            return nullptr;
        if (next == line)
            break; // a line longer than the rest of the piece
        line = next;
    }
    return ReadPlain(line, end, last, state);
}

// The window readers see the key as 16 bit patterns a line: the key bits for
// lines of 7, 8 and 9 digits and, for every other length, one that makes the
// line fail the quick reading (so it is read digit by digit instead).
constexpr unsigned short kNoQuickWidth = 0x8000;

} // namespace

std::optional<quint8> DecipherStoredLine(QByteArrayView line, quint8 key) {
    const qsizetype m = line.size();
    if (m > kMaxDigits)
        return std::nullopt;
    const unsigned k = key + 100u;
    const int kLength = BitLength(k);
    // Key digit at place i (0-based from the left) after padding or cutting to m.
    auto keyDigit = [&](qsizetype i) -> int {
        if (kLength >= m)
            return (k >> (kLength - 1 - i)) & 1u;
        const qsizetype pad = m - kLength;
        return i < pad ? 0 : (k >> (kLength - 1 - (i - pad))) & 1u;
    };
    qint64 sum = 0;
    for (qsizetype i = 0; i < m; ++i) {
        const int d = DigitValue(line[i]) ^ keyDigit(i);
        if (d == 0)
            continue;
        const qsizetype place = m - 1 - i;
        if (place >= 31)
            return std::nullopt;
        sum += qint64(d) << place;
        if (sum > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    const qint64 v = sum - kDigitOffset;
    if (v < 0 || v > 255)
        return std::nullopt;
    return static_cast<quint8>(v);
}

LineReader FastestLineReader() {
#if defined(__x86_64__) || defined(_M_X64)
    return ProcessorHasAvx2() ? LineReader::Avx2 : LineReader::Sse2;
#else
    return LineReader::Portable;
#endif
}

QList<LineReader> AvailableLineReaders() {
    QList<LineReader> kinds{LineReader::Plain, LineReader::Portable};
#if defined(__x86_64__) || defined(_M_X64)
    kinds << LineReader::Sse2;
    if (ProcessorHasAvx2())
        kinds << LineReader::Avx2;
#endif
    return kinds;
}

const char *LineReaderName(LineReader kind) {
    switch (kind) {
    case LineReader::Plain:
        return "plain";
    case LineReader::Portable:
        return "portable";
    case LineReader::Sse2:
        return "SSE2";
    case LineReader::Avx2:
        return "AVX2";
    }
    return "?";
}

StoredFormEncoder::StoredFormEncoder(QByteArrayView key, qsizetype keyPosition)
    : m_key(key.toByteArray()), m_position(m_key.isEmpty() ? 0 : keyPosition % m_key.size()) {}

// A copy of a coder shares its key until one of them changes it: only the
// last owner wipes it.
static void WipeKey(QByteArray &key) {
    if (key.isDetached())
        WipeBytes(key);
}

StoredFormEncoder::~StoredFormEncoder() {
    WipeKey(m_key);
}

void StoredFormEncoder::append(QByteArrayView plain, QByteArray &stored) {
    if (plain.isEmpty() || m_key.isEmpty())
        return;
    const qsizetype before = stored.size();
    // The line copy writes 11 bytes whatever the line's length.
    stored.resize(before + maxStoredSize(plain.size()));
    char *dst = stored.data() + before;
    std::array<const LineTable *, 256> tables{};
    const qsizetype keyLength = m_key.size();
    const char *key = m_key.constData();
    qsizetype position = m_position;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const quint8 k = static_cast<quint8>(key[position]);
        if (++position == keyLength)
            position = 0;
        const LineTable *&table = tables[k];
        if (!table)
            table = &TableForKey(k);
        const auto &line = table->lines[static_cast<quint8>(plain[i])];
        std::memcpy(dst, line.text, sizeof line.text);
        dst += line.length;
    }
    m_position = position;
    stored.truncate(dst - stored.constData());
}

StoredFormDecoder::StoredFormDecoder(QByteArrayView key, qsizetype keyPosition, LineReader kind)
    : m_key(key.toByteArray()), m_position(m_key.isEmpty() ? 0 : keyPosition % m_key.size()),
      m_kind(kind) {
    if (m_kind == LineReader::Plain || m_key.isEmpty())
        return;
    // A period of at least eight lines, so one window never passes it twice.
    const qsizetype keyLength = m_key.size();
    m_period = keyLength * ((kWindowLines + 2 + keyLength) / keyLength);
    m_schedule.assign(size_t((m_period + kWindowLines) * kWindowWidths), kNoQuickWidth);
    for (qsizetype i = 0; i < m_period + kWindowLines; ++i) {
        const quint8 k = static_cast<quint8>(m_key[i % keyLength]);
        for (int width = kMinLineDigits; width <= kMaxLineDigits; ++width)
            m_schedule[size_t(i * kWindowWidths + width)] =
                static_cast<unsigned short>(KeyBitsForWidth(k, width));
    }
    m_streamKey = MakeStreamKey(m_key, m_period);
}

StoredFormDecoder::~StoredFormDecoder() {
    WipeKey(m_key);
    WipeBytes(m_pending);
    // The key's bits in another form, and bytes of the text.
    for (std::vector<quint16> *made : {&m_schedule, &m_streamKey, &m_results}) {
        std::fill(made->begin(), made->end(), 0);
        asm volatile("" : : "r"(made->data()) : "memory");
    }
}

bool StoredFormDecoder::decipher(const char *begin, const char *end, bool last, QByteArray &plain,
                                 const char *&rest) {
    const qsizetype before = plain.size();
    plain.resize(before + MaxPlainSize(end - begin));
    ReadState state{reinterpret_cast<const quint8 *>(m_key.constData()), m_key.size(), m_position,
                    plain.data() + before};
    const char *line = begin;
    if (m_kind != LineReader::Plain) {
        const WindowKey windows{m_schedule.data(), m_period};
        const StreamReading streams{
            m_kind, {m_streamKey.data(), m_period}, state.key, state.keyLength, &m_results};
        // Chunks that end after a CR LF go to the streams, and a chunk they
        // cannot vouch for to the windows; what is left of the range too.
        while (end - line >= kStreamChunkMin) {
            const char *chunkEnd = end - line >= kStreamChunk + kStreamChunk / 2
                                       ? LineBoundaryFrom(line + kStreamChunk, end)
                                       : LastLineBoundary(line, end);
            if (!chunkEnd || chunkEnd - line < kStreamChunkMin ||
                chunkEnd - line > 2 * kStreamChunk)
                break;
            const qsizetype n =
                ReadChunkInStreams(line, chunkEnd, streams, state.position, state.out,
                                   plain.constData() + plain.size() - state.out);
            if (n >= 0) {
                state.out += n;
                state.position = (state.position + n) % state.keyLength;
                line = chunkEnd;
                continue;
            }
            const char *next = ReadQuickly(line, chunkEnd, false, state, m_kind, windows);
            if (!next)
                return false;
            line = next;
            if (line != chunkEnd)
                break;
        }
        line = ReadQuickly(line, end, last, state, m_kind, windows);
    } else {
        line = ReadPlain(line, end, last, state);
    }
    if (!line)
        return false;
    m_position = state.position;
    plain.truncate(state.out - plain.constData());
    rest = line;
    return true;
}

bool StoredFormDecoder::feed(QByteArrayView piece, QByteArray &plain) {
    if (m_failed || piece.isEmpty())
        return !m_failed;
    m_any = true;
    if (m_key.isEmpty())
        return fail();
    const char *p = piece.data();
    const char *const end = p + piece.size();
    if (!m_pending.isEmpty()) {
        // Finish the line left over: up to its CR and one byte beyond.
        qsizetype take = piece.size();
        if (m_pending.endsWith('\r')) {
            take = 1;
        } else if (const void *cr = std::memchr(p, '\r', size_t(end - p))) {
            take = std::min<qsizetype>(static_cast<const char *>(cr) - p + 2, piece.size());
        }
        m_pending.append(p, take);
        p += take;
        const char *const pendingEnd = m_pending.constData() + m_pending.size();
        const char *rest = nullptr;
        if (!decipher(m_pending.constData(), pendingEnd, false, plain, rest))
            return fail();
        if (rest == m_pending.constData()) // still unfinished: the piece is used up
            return m_pending.size() <= kMaxPending || fail();
        p -= pendingEnd - rest; // a byte after the CR that starts the next line
        m_pending.clear();
    }
    const char *rest = nullptr;
    if (!decipher(p, end, false, plain, rest))
        return fail();
    m_pending = QByteArray(rest, end - rest);
    return m_pending.size() <= kMaxPending || fail();
}

bool StoredFormDecoder::finish(QByteArray &plain) {
    if (m_failed)
        return false;
    if (!m_any || m_pending.isEmpty())
        return true;
    const char *rest = nullptr;
    if (!decipher(m_pending.constData(), m_pending.constData() + m_pending.size(), true, plain,
                  rest))
        return fail();
    m_pending.clear();
    return true;
}

bool StoredFormDecoder::fail() {
    m_failed = true;
    m_pending.clear();
    return false;
}

qsizetype CountStoredLines(QByteArrayView stored) {
#if defined(__x86_64__) || defined(_M_X64)
    if (ProcessorHasAvx2())
        return CountCarriageReturnsAvx2(stored.data(), stored.size());
    return CountCarriageReturnsSse2(stored.data(), stored.size());
#else
    // A byte of x is zero where the text holds a CR; the sum sets the top bit
    // of every byte that is not.
    constexpr quint64 kCr = 0x0D0D0D0D0D0D0D0DULL;
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    qsizetype count = 0;
    const char *p = stored.data();
    const char *const end = p + stored.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        const quint64 x = word ^ kCr;
        const quint64 nonzero = ((x & kLow7) + kLow7) | x;
        count += std::popcount(~nonzero & ~kLow7);
    }
    for (; p < end; ++p)
        count += *p == '\r';
    return count;
#endif
}

} // namespace vornak
