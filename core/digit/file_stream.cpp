// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/file_stream.h"

#include "core/digit/fast_cipher.h"
#include "core/files/file_io.h"
#include "core/files/mapped_windows.h"
#include "core/report/messages.h"
#include "core/system/workers.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vornak {
namespace {

// How a piece of the work ended.
struct StreamResult {
    enum class Outcome {
        Done,
        ReadFailed,  // the file (or the text's source) could not be read
        BadLine,     // a stored line does not decipher, or there is no key
        WriteFailed, // the target could not be written
        Exists,      // a file stood at the target, which was to be kept
        Stopped,     // the receiver of the pieces refused one
    };
    Outcome outcome = Outcome::Done;
    QString error; // the platform's description for ReadFailed and WriteFailed

    bool ok() const { return outcome == Outcome::Done; }
};

vornak::Outcome ToOutcome(const StreamResult &result) {
    switch (result.outcome) {
    case StreamResult::Outcome::Done:
    case StreamResult::Outcome::Stopped:
        return {};
    case StreamResult::Outcome::BadLine:
        return vornak::Outcome::failed(Fault::Undecipherable);
    case StreamResult::Outcome::WriteFailed:
        return vornak::Outcome::failed(Fault::WriteFailed, result.error);
    case StreamResult::Outcome::Exists:
        return vornak::Outcome::failed(Fault::Exists, result.error);
    case StreamResult::Outcome::ReadFailed:
        break;
    }
    return vornak::Outcome::failed(Fault::ReadFailed, result.error);
}

// Pieces of the stored form read at a time: a megabyte stays in the
// processor's cache while it is deciphered.
constexpr qsizetype kStoredPiece = qsizetype(1) << 20;
// Plain bytes enciphered at a time (about 11 MB stored at most).
constexpr qsizetype kPlainPiece = qsizetype(1) << 20;

// Threads pay for themselves from a few pieces on (measured: a 4 MB file
// deciphers no faster on several processors than on one).
constexpr qsizetype kParallelFrom = 8 * kStoredPiece;

// A file read on one thread is mapped from this size on: the decoder then
// reads the page cache itself instead of a copy of it (measured on a 110 MB
// and a 1.1 GB document just written: a seventh less time).
constexpr qint64 kMappedFrom = 8 * kStoredPiece;

int UsableThreads(int wanted) {
    // The processors this process may run on, not all the machine has.
    const int available = std::max(1, QThread::idealThreadCount());
    return wanted > 0 ? wanted : std::min(available, 16);
}

// Hands the plain bytes of a piece on, through the transform when there is one.
class Emitter {
public:
    Emitter(const PieceSink &sink, const PieceTransform &transform)
        : m_sink(sink), m_transform(transform) {}
    bool operator()(QByteArrayView plain) {
        if (plain.isEmpty())
            return true;
        if (!m_transform)
            return m_sink(plain);
        m_out.resize(0); // keeps its room, as clear() would not
        m_transform(plain, m_out);
        return m_out.isEmpty() || m_sink(m_out);
    }

private:
    const PieceSink &m_sink;
    const PieceTransform &m_transform;
    QByteArray m_out;
};

StreamResult Fail(StreamResult::Outcome outcome, const QString &error = QString()) {
    return {outcome, error};
}

StreamResult ReadFailure(QFile &file) {
    return Fail(StreamResult::Outcome::ReadFailed,
                DescribeFailure(file, text::FileNotRead(file.fileName())));
}

#ifdef Q_OS_UNIX

// Whether `file` is shorter now than `size`.
bool ShorterThan(const QFile &file, qint64 size) {
    struct stat st {};
    return ::fstat(file.handle(), &st) == 0 && st.st_size < size;
}

// Feeds `decoder` from a mapping of `file` (a regular one) as far as it can
// be mapped; gives nothing when the reads are to go on from `file`'s
// position, which it leaves there, or how the work ended.
std::optional<StreamResult> DecipherMapped(QFile &file, StoredFormDecoder &decoder, Emitter &handOn,
                                           QByteArray &plain) {
    MappedWindows windows(file.handle(), file.size());
    if (!windows.usable())
        return std::nullopt;
    while (windows.next()) {
        const QByteArrayView window = windows.window();
        for (qsizetype at = 0; at < window.size(); at += kStoredPiece) {
            plain.resize(0);
            const bool fed =
                decoder.feed(window.sliced(at, std::min(kStoredPiece, window.size() - at)), plain);
            // Bytes read from lost pages are zeros, not the document.
            if (windows.lost())
                return ShorterThan(file, windows.end())
                           ? Fail(StreamResult::Outcome::ReadFailed, text::kFileShrank)
                           : Fail(StreamResult::Outcome::ReadFailed, SystemErrorText(EIO));
            if (!fed)
                return Fail(StreamResult::Outcome::BadLine);
            if (!handOn(plain))
                return Fail(StreamResult::Outcome::Stopped);
        }
    }
    // Cut short within the last page, which reads as zeros past the end
    // instead of failing.
    if (ShorterThan(file, windows.end()))
        return Fail(StreamResult::Outcome::ReadFailed, text::kFileShrank);
    // Reads take over where no window could be mapped, and for what was
    // added since the file was opened.
    if (!file.seek(windows.end()))
        return ReadFailure(file);
    return std::nullopt;
}

#endif

StreamResult DecipherInOrder(QFile &file, QByteArrayView key, const PieceSink &sink,
                             const PieceTransform &transform) {
    StoredFormDecoder decoder(key);
    Emitter handOn(sink, transform);
    QByteArray plain;
    const qint64 openedSize = file.isSequential() ? 0 : file.size();
#ifdef Q_OS_UNIX
    if (!key.isEmpty() && openedSize >= kMappedFrom)
        if (const std::optional<StreamResult> ended = DecipherMapped(file, decoder, handOn, plain))
            return *ended;
#endif
    QByteArray buffer(kStoredPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kStoredPiece);
        if (n < 0)
            return ReadFailure(file);
        if (n == 0)
            break;
        plain.resize(0);
        if (!decoder.feed(QByteArrayView(buffer.constData(), n), plain))
            return Fail(StreamResult::Outcome::BadLine);
        if (!handOn(plain))
            return Fail(StreamResult::Outcome::Stopped);
    }
    // Cut short by another program while it was read: what came is not the
    // document.
    if (file.pos() < openedSize)
        return Fail(StreamResult::Outcome::ReadFailed, text::kFileShrank);
    plain.resize(0);
    if (!decoder.finish(plain))
        return Fail(StreamResult::Outcome::BadLine);
    if (!handOn(plain))
        return Fail(StreamResult::Outcome::Stopped);
    return {};
}

#ifdef Q_OS_UNIX

// Deciphers the pieces of one file on several threads. Each piece owns the
// lines that begin in its megabyte; where they begin, and how many lines come
// before them (which sets the key position), follows from its own bytes and
// the line counts of the pieces before it, so a piece waits only for those
// counts, never for another piece to be deciphered. Results are handed on in
// order, and no piece is read further ahead of the one being handed on than a
// few per thread, so memory stays bounded.
class ParallelDecipher {
public:
    ParallelDecipher(int fd, qint64 size, QByteArrayView key, const PieceTransform &transform,
                     int threads)
        : m_fd(fd), m_size(size), m_key(key.toByteArray()), m_transform(transform),
          m_threads(threads), m_pieces((size + kStoredPiece - 1) / kStoredPiece),
          m_results(size_t(m_pieces)), m_counts(size_t(m_pieces), -1),
          m_linesBefore(size_t(m_pieces) + 1, 0) {}

    StreamResult run(const PieceSink &sink) {
        // The calling thread hands the pieces on; the others decipher them.
        SideBySide(m_threads + 1, [&](int part) {
            if (part == 0)
                handOnInOrder(sink);
            else
                work();
        });
        return m_failed ? m_failure : StreamResult();
    }

private:
    struct Result {
        bool done = false;
        QByteArray bytes;
    };

    void handOnInOrder(const PieceSink &sink) {
        for (qsizetype piece = 0; piece < m_pieces; ++piece) {
            std::unique_lock lock(m_mutex);
            m_resultDone.wait(lock, [&] { return m_results[piece].done || m_failed; });
            if (m_failed)
                break;
            QByteArray bytes = std::move(m_results[piece].bytes);
            m_results[piece].bytes = QByteArray();
            m_emitted = piece + 1;
            lock.unlock();
            m_roomAhead.notify_one();
            if (!bytes.isEmpty() && !sink(bytes)) {
                fail(Fail(StreamResult::Outcome::Stopped));
                break;
            }
        }
    }

    // Pieces read ahead of the one being handed on.
    qsizetype window() const { return 2 * qsizetype(m_threads); }

    void fail(const StreamResult &failure) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_failed) {
                m_failed = true;
                m_failure = failure;
            }
        }
        m_resultDone.notify_all();
        m_roomAhead.notify_all();
        m_countKnown.notify_all();
    }

    std::optional<qsizetype> claim() {
        std::unique_lock lock(m_mutex);
        m_roomAhead.wait(
            lock, [&] { return m_failed || m_next >= m_pieces || m_next < m_emitted + window(); });
        if (m_failed || m_next >= m_pieces)
            return std::nullopt;
        if (m_next + 1 == m_pieces)
            m_roomAhead.notify_all(); // no piece left: nobody need wait for room
        return m_next++;
    }

    // Reads [from, to) of the file onto `buffer`.
    bool read(qint64 from, qint64 to, QByteArray &buffer) {
        const qsizetype before = buffer.size();
        buffer.resize(before + (to - from));
        qsizetype got = 0;
        while (from + got < to) {
            const ssize_t n =
                ::pread(m_fd, buffer.data() + before + got, size_t(to - from - got), from + got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fail(
                    Fail(StreamResult::Outcome::ReadFailed,
                         n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : text::kFileShrank));
                return false;
            }
            got += n;
        }
        return true;
    }

    // Where the first line at or after `at` begins (`at` being where a piece
    // begins), read from `bytes`, which hold the file from `offset` on: after
    // the first CR from `at - 1` on, and after its LF.
    std::optional<qint64> lineStart(const QByteArray &bytes, qint64 offset, qint64 at) const {
        if (at == 0)
            return 0;
        const qint64 end = offset + bytes.size();
        const char *from = bytes.constData() + (at - 1 - offset);
        const void *cr = std::memchr(from, '\r', size_t(end - (at - 1)));
        if (!cr)
            return end == m_size ? std::optional<qint64>(m_size) : std::nullopt;
        qint64 start = offset + (static_cast<const char *>(cr) - bytes.constData()) + 1;
        if (start == end && end < m_size)
            return std::nullopt; // whether a LF follows is still to be read
        if (start < end && bytes[start - offset] == '\n')
            ++start;
        return start;
    }

    void work() {
        QByteArray stored;
        QByteArray plain;
        while (const std::optional<qsizetype> piece = claim()) {
            if (!decipherPiece(*piece, stored, plain))
                return;
        }
    }

    bool decipherPiece(qsizetype piece, QByteArray &stored, QByteArray &plain) {
        // The byte before the piece tells whether a line begins at its start;
        // a little more after it, where the next piece's first line begins.
        const qint64 offset = std::max<qint64>(0, piece * kStoredPiece - 1);
        const qint64 nextStart = std::min<qint64>(m_size, (piece + 1) * kStoredPiece);
        qint64 end = std::min<qint64>(m_size, nextStart + 64);
        stored.resize(0);
        if (!read(offset, end, stored))
            return false;
        const std::optional<qint64> from = lineStart(stored, offset, piece * kStoredPiece);
        std::optional<qint64> to = nextStart == m_size ? std::optional<qint64>(m_size)
                                                       : lineStart(stored, offset, nextStart);
        // A long line: read on until it ends. Past the longest line that can
        // decipher, it fails whatever follows.
        while (from && !to && end < m_size && end - nextStart <= 32770) {
            const qint64 further = std::min<qint64>(m_size, end + 4096);
            if (!read(end, further, stored))
                return false;
            end = further;
            to = lineStart(stored, offset, nextStart);
        }
        if (!from || !to) {
            fail(Fail(StreamResult::Outcome::BadLine));
            return false;
        }
        const QByteArrayView lines =
            *to > *from ? QByteArrayView(stored).sliced(*from - offset, *to - *from)
                        : QByteArrayView();
        const qsizetype count = CountStoredLines(lines);
        const qsizetype linesBefore = publishCount(piece, count);
        if (linesBefore < 0)
            return false;

        plain.resize(0);
        StoredFormDecoder decoder(m_key, linesBefore);
        if (!decoder.feed(lines, plain) || !decoder.finish(plain)) {
            fail(Fail(StreamResult::Outcome::BadLine));
            return false;
        }
        QByteArray result;
        if (m_transform)
            m_transform(plain, result);
        else
            std::swap(result, plain);
        {
            std::lock_guard lock(m_mutex);
            m_results[piece].bytes = std::move(result);
            m_results[piece].done = true;
        }
        m_resultDone.notify_one();
        return true;
    }

    // Records the lines of `piece` and waits for the count of lines before
    // it; -1 when the work has failed meanwhile.
    qsizetype publishCount(qsizetype piece, qsizetype count) {
        std::unique_lock lock(m_mutex);
        m_counts[piece] = count;
        const qsizetype knownBefore = m_known;
        while (m_known < m_pieces && m_counts[m_known] >= 0) {
            m_linesBefore[m_known + 1] = m_linesBefore[m_known] + m_counts[m_known];
            ++m_known;
        }
        if (m_known > knownBefore)
            m_countKnown.notify_all();
        m_countKnown.wait(lock, [&] { return m_failed || m_known >= piece; });
        return m_failed ? -1 : m_linesBefore[piece];
    }

    const int m_fd;
    const qint64 m_size;
    const QByteArray m_key;
    const PieceTransform &m_transform;
    const int m_threads;
    const qsizetype m_pieces;

    std::mutex m_mutex;
    // Each waits for one thing, so a change wakes only who waits for it.
    std::condition_variable m_resultDone; // the hand-on, for the next result
    std::condition_variable m_roomAhead;  // workers, for a piece they may claim
    std::condition_variable m_countKnown; // workers, for the lines before a piece
    std::vector<Result> m_results;
    std::vector<qsizetype> m_counts;      // lines of each piece, -1 until known
    std::vector<qsizetype> m_linesBefore; // known for pieces up to m_known
    qsizetype m_known = 0;
    qsizetype m_next = 0;    // the next piece to claim
    qsizetype m_emitted = 0; // pieces handed on
    bool m_failed = false;
    StreamResult m_failure;
};

#endif

StreamResult DecipherSteps(const QString &path, QByteArrayView key, const PieceSink &sink,
                           const DecipherOptions &options) {
    QFile file(path);
    if (const Outcome refused = OpenToRead(file, path, ReadKind::VaultFile); !refused.ok())
        return Fail(StreamResult::Outcome::ReadFailed, refused.why);
#ifdef Q_OS_UNIX
    const qint64 size = file.size();
    const int threads = std::min<qint64>(UsableThreads(options.threads), size / kStoredPiece);
    if (!key.isEmpty() && threads > 1 && size >= kParallelFrom && !file.isSequential())
        return ParallelDecipher(file.handle(), size, key, options.transform, threads).run(sink);
#endif
    return DecipherInOrder(file, key, sink, options.transform);
}

StreamResult EncipherSteps(const QString &target, QByteArrayView key, const TextSource &source,
                           IfExists ifExists) {
    AtomicFileWriter writer;
    auto failed = [](const vornak::Outcome &io) {
        return Fail(io.fault == Fault::Exists ? StreamResult::Outcome::Exists
                                              : StreamResult::Outcome::WriteFailed,
                    io.why);
    };
    if (const vornak::Outcome opened = writer.open(target, WriteKind::VaultFile, ifExists);
        !opened.ok())
        return failed(opened);
    StoredFormEncoder encoder(key);
    QByteArray stored;
    for (;;) {
        QByteArrayView plain;
        const SourceStatus status = source(plain);
        if (status == SourceStatus::Failed)
            return Fail(StreamResult::Outcome::ReadFailed);
        if (status == SourceStatus::End)
            break;
        if (plain.isEmpty())
            continue;
        if (key.isEmpty())
            return Fail(StreamResult::Outcome::BadLine);
        // Pieces of at most a megabyte, so the stored form (ten times the
        // text) is held a piece at a time.
        for (qsizetype at = 0; at < plain.size(); at += kPlainPiece) {
            stored.resize(0);
            encoder.append(plain.sliced(at, std::min(kPlainPiece, plain.size() - at)), stored);
            if (!writer.write(stored))
                return Fail(StreamResult::Outcome::WriteFailed, writer.error());
        }
    }
    if (const vornak::Outcome committed = writer.commit(); !committed.ok())
        return failed(committed);
    return {};
}

} // namespace

Outcome DecipherFile(const QString &path, QByteArrayView key, const PieceSink &sink,
                     const DecipherOptions &options) {
    return ToOutcome(DecipherSteps(path, key, sink, options));
}

Outcome EncipherToFile(const QString &target, QByteArrayView key, const TextSource &source,
                       IfExists ifExists) {
    return ToOutcome(EncipherSteps(target, key, source, ifExists));
}

} // namespace vornak
