#include "slices.h"

#include "core/cryptmod.h"

#include <QByteArrayView>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>
#include <vector>

namespace vornak::cli {
namespace {

// Below this many bytes a thread costs more than it saves.
constexpr qsizetype kMinPlainSlice = qsizetype(1) << 19;
constexpr qsizetype kMinStoredSlice = kMinPlainSlice * 10;

int SliceCount(qsizetype size, qsizetype minSlice) {
    // The processors this process may run on, not all the machine has.
    const qsizetype wanted = std::clamp(QThread::idealThreadCount(), 1, 32);
    return int(std::clamp<qsizetype>(size / minSlice, 1, wanted));
}

// The key as the schedule stands at position `offset`.
QByteArray TurnedKey(QByteArrayView key, qsizetype offset) {
    const qsizetype turn = key.isEmpty() ? 0 : offset % key.size();
    QByteArray turned;
    turned.reserve(key.size());
    turned.append(key.sliced(turn));
    turned.append(key.first(turn));
    return turned;
}

// Runs job(i) for i in [0, count) on as many threads, the first here.
template <typename Job> void RunAll(int count, Job job) {
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (int i = 1; i < count; ++i)
        threads.emplace_back(job, i);
    if (count > 0)
        job(0);
    for (std::thread &t : threads)
        t.join();
}

// The CRs in [begin, end), eight bytes at a time: a byte of x is zero where
// the text holds a CR, and the sum sets the top bit of every byte that is not.
qsizetype CountCarriageReturns(const char *begin, const char *end) {
    constexpr quint64 kCr = 0x0D0D0D0D0D0D0D0DULL;
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    qsizetype count = 0;
    const char *p = begin;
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
}

// The first line start at or after `from`: every CR ends a line and a LF
// right after it belongs to that end, so a line starts after each of them.
qsizetype NextLineStart(QByteArrayView stored, qsizetype from) {
    if (from <= 0)
        return 0;
    const char *begin = stored.data();
    const char *end = begin + stored.size();
    // A CR just before `from` may end the line `from` starts.
    const char *cr = static_cast<const char *>(
        std::memchr(begin + from - 1, '\r', size_t(end - (begin + from - 1))));
    if (!cr)
        return stored.size();
    qsizetype start = cr - begin + 1;
    if (start < stored.size() && stored[start] == '\n')
        ++start;
    return start;
}

} // namespace

QList<QByteArray> EncipherInSlices(QByteArrayView plain, QByteArrayView key, int slices) {
    const int count = slices > 0 ? slices : SliceCount(plain.size(), kMinPlainSlice);
    QList<QByteArray> out(count);
    RunAll(count, [&](int i) {
        const qsizetype from = plain.size() * i / count;
        const qsizetype to = plain.size() * (i + 1) / count;
        out[i] = EncipherToStoredForm(plain.sliced(from, to - from), TurnedKey(key, from));
    });
    return out;
}

std::optional<QList<QByteArray>> DecipherInSlices(QByteArrayView stored, QByteArrayView key,
                                                  SliceConversion convert, int slices) {
    const int count = slices > 0 ? slices : SliceCount(stored.size(), kMinStoredSlice);
    std::vector<qsizetype> starts(count + 1);
    for (int i = 0; i < count; ++i)
        starts[i] = NextLineStart(stored, stored.size() * i / count);
    starts[count] = stored.size();
    for (int i = 1; i <= count; ++i) // a long line may swallow a slice whole
        starts[i] = std::max(starts[i], starts[i - 1]);

    // Lines before a slice = CRs before it, as every earlier slice ends a line.
    std::vector<qsizetype> lines(count + 1, 0);
    if (count > 1) {
        RunAll(count, [&](int i) {
            lines[i + 1] =
                CountCarriageReturns(stored.data() + starts[i], stored.data() + starts[i + 1]);
        });
    }
    for (int i = 1; i <= count; ++i)
        lines[i] += lines[i - 1];

    QList<QByteArray> out(count);
    std::atomic<bool> failed = false;
    RunAll(count, [&](int i) {
        const QByteArrayView slice = stored.sliced(starts[i], starts[i + 1] - starts[i]);
        std::optional<QByteArray> plain = DecipherStoredForm(slice, TurnedKey(key, lines[i]));
        if (!plain) {
            failed = true;
            return;
        }
        out[i] = convert ? convert(*plain) : std::move(*plain);
    });
    if (failed)
        return std::nullopt;
    return out;
}

} // namespace vornak::cli
