// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "secure_buffer.h"

#include "core/report/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace vornak::sealed {

// The sealed form of a document's bytes: a 5-byte header ("VNKS" and the
// format version), libsodium's secretstream header, then the bytes in chunks
// sealed one after the other with XChaCha20-Poly1305. Every chunk but the
// last holds exactly kChunkBytes plain bytes; the last holds fewer (perhaps
// none) and is tagged final. docs/sealed-format.md gives it byte by byte.
inline constexpr char kSealedMagic[] = "VNKS"; // 4 bytes, no NUL stored
constexpr quint8 kSealedVersion = 1;
constexpr qsizetype kSealedPrefixBytes = 5;  // magic and version
constexpr qsizetype kStreamHeaderBytes = 24; // secretstream header
constexpr qsizetype kSealedHeaderBytes = kSealedPrefixBytes + kStreamHeaderBytes;
constexpr qsizetype kChunkBytes = 64 * 1024;  // plain bytes
constexpr qsizetype kChunkOverheadBytes = 17; // tag byte and MAC
constexpr qsizetype kStoredChunkBytes = kChunkBytes + kChunkOverheadBytes;

// The stored size of `plainBytes` bytes.
qint64 SealedSize(qint64 plainBytes);

// Seals bytes given piece by piece. The output comes as it is made, header
// first; pieces may be any size, the chunks are cut at kChunkBytes.
class SealedWriter {
public:
    // `vaultKey` must stay alive as long as the writer (a document key is
    // derived from it and held here in locked memory).
    explicit SealedWriter(const SecureBuffer &vaultKey);
    // False when the key is not a vault key or libsodium failed: then push
    // and finish give nothing. Once ok, sealing cannot fail.
    bool ok() const { return m_ok; }
    // Appends to `out` what `plain` completes (the header the first time).
    void push(QByteArrayView plain, QByteArray &out);
    // Appends the last chunk, tagged final; the writer is done after it.
    void finish(QByteArray &out);

private:
    void startIfNeeded(QByteArray &out);
    void seal(QByteArrayView plain, bool last, QByteArray &out);

    SecureBuffer m_state;
    qint64 m_sealedChunks = 0;
    QByteArray m_header;
    QByteArray m_waiting; // plain bytes of a chunk not yet full
    bool m_ok = false;
    bool m_started = false;
    bool m_finished = false;
};

// Opens a sealed form given piece by piece (cut anywhere). Each chunk's plain
// bytes go to `sink` once the chunk has been authenticated, so a consumer
// may see the first chunks of a document whose end turns out to be missing:
// only finish() says the whole was intact.
class SealedReader {
public:
    using Sink = std::function<void(QByteArrayView plain)>;
    SealedReader(const SecureBuffer &vaultKey, Sink sink);
    ~SealedReader(); // wipes the plain bytes of the last chunk opened
    SealedReader(const SealedReader &) = delete;
    SealedReader &operator=(const SealedReader &) = delete;
    // False once the form has failed; later pieces are ignored.
    bool feed(QByteArrayView stored);
    // After the last piece: ok when the form was whole and untouched;
    // otherwise Damaged (changed, cut off, lengthened, or sealed under another
    // vault's key), UnknownVersion (a later version of the format) or
    // LibraryFailed (the key given is not a vault key, or libsodium failed),
    // why saying what failed: which chunk, or the header.
    Outcome finish();

private:
    enum class StreamFault { None, Damaged, UnknownVersion, NoKey };
    bool fail(StreamFault fault, const QString &description);
    Outcome outcome() const;
    bool takeHeader(QByteArrayView &stored);
    bool open(QByteArrayView chunk, bool last);

    SecureBuffer m_state;
    SecureBuffer m_key;
    Sink m_sink;
    QByteArray m_pending; // the header or a chunk not yet known to be whole
    QByteArray m_plain;
    qint64 m_chunk = 0; // chunks opened so far
    bool m_headerDone = false;
    bool m_finished = false;
    StreamFault m_fault = StreamFault::None;
    QString m_description;
};

} // namespace vornak::sealed
