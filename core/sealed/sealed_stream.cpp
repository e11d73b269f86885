// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_stream.h"

#include "core/system/secret.h"

#include "key_file.h"
#include "sealed_texts.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace vornak::sealed {
namespace {

using State = crypto_secretstream_xchacha20poly1305_state;

// These checks stop the build if the sizes written out in sealed_stream.h, which does not include
// sodium.h, ever differ from libsodium's.
static_assert(kStreamHeaderBytes == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(kChunkOverheadBytes == crypto_secretstream_xchacha20poly1305_ABYTES);
static_assert(kVaultKeyBytes == crypto_secretstream_xchacha20poly1305_KEYBYTES);
static_assert(kVaultKeyBytes == crypto_kdf_KEYBYTES);
// sizeof counts the NUL: 5, minus 1 for it, plus 1 for the version byte, gives 5.
static_assert(sizeof(kSealedMagic) - 1 + 1 == kSealedPrefixBytes);

// Documents are sealed under a key of their own derived from the vault key,
// so the vault key can serve other purposes later without two uses of one key.
constexpr quint64 kDocumentSubkey = 1;
// The extra byte is for the literal's NUL; the derivation reads exactly crypto_kdf_CONTEXTBYTES.
// Changing this text or kDocumentSubkey changes the derived key, so documents already sealed would
// no longer open.
constexpr char kDocumentContext[crypto_kdf_CONTEXTBYTES + 1] = "VNKSdocs";

// An empty buffer stands for every failure: a key of the wrong size (a wiped one has size 0),
// libsodium not ready, no memory, or a failed derivation. Callers need only test isEmpty().
SecureBuffer DocumentKey(const SecureBuffer &vaultKey) {
    if (vaultKey.size() != kVaultKeyBytes || !SodiumReady())
        return {};
    SecureBuffer key(crypto_secretstream_xchacha20poly1305_KEYBYTES);
    if (!key.isEmpty() && crypto_kdf_derive_from_key(key.data(), key.size(), kDocumentSubkey,
                                                     kDocumentContext, vaultKey.data()) != 0)
        key.wipe();
    return key;
}

// The cipher state holds key material, hence a SecureBuffer instead of a plain struct. The buffer
// must have been allocated with the library's state size and not be empty.
State *AsState(SecureBuffer &buffer) {
    return reinterpret_cast<State *>(buffer.data());
}

// Used both to write the header and as the data authenticated with the first chunk, so writer and
// reader must build the same bytes here.
QByteArray Prefix() {
    QByteArray prefix(kSealedMagic, kSealedPrefixBytes - 1);
    prefix.append(char(kSealedVersion));
    return prefix;
}

const unsigned char *Bytes(QByteArrayView bytes) {
    return reinterpret_cast<const unsigned char *>(bytes.data());
}

} // namespace

qint64 SealedSize(qint64 plainBytes) {
    // Every full chunk costs 17 bytes more, and so does the last one, even when empty. 0 bytes
    // give 29 + 17 = 46; 65536 give 29 + 65553 + 17 = 65599; 70000 give 29 + 65553 + 4464 + 17 =
    // 70063.
    return kSealedHeaderBytes + (plainBytes / kChunkBytes) * kStoredChunkBytes +
           plainBytes % kChunkBytes + kChunkOverheadBytes;
}

SealedWriter::SealedWriter(const SecureBuffer &vaultKey)
    : m_state(crypto_secretstream_xchacha20poly1305_statebytes()) {
    const SecureBuffer key = DocumentKey(vaultKey);
    if (key.isEmpty() || m_state.isEmpty())
        return;
    m_header = Prefix();
    m_header.resize(kSealedHeaderBytes);
    auto *streamHeader = reinterpret_cast<unsigned char *>(m_header.data()) + kSealedPrefixBytes;
    // Writes the 24 stream header bytes behind the prefix, random for each writer, so the same
    // text sealed twice gives different bytes. The derived key is dropped when the constructor
    // returns; the state carries what sealing needs.
    m_ok = crypto_secretstream_xchacha20poly1305_init_push(AsState(m_state), streamHeader,
                                                           key.data()) == 0;
    m_waiting.reserve(kChunkBytes);
}

void SealedWriter::startIfNeeded(QByteArray &out) {
    if (m_started)
        return;
    out.append(m_header);
    m_started = true;
}

// The output pointer is taken after the resize, which may move the buffer; `plain` must therefore
// not point into `out`. Chunks depend on the state left by those before, so they must be sealed in
// document order.
void SealedWriter::seal(QByteArrayView plain, bool last, QByteArray &out) {
    const qsizetype at = out.size();
    out.resize(at + plain.size() + kChunkOverheadBytes);
    // The first chunk also authenticates the magic and the version, which
    // the secretstream header does not cover.
    const QByteArray prefix = m_sealedChunks == 0 ? Prefix() : QByteArray();
    unsigned long long length = 0;
    crypto_secretstream_xchacha20poly1305_push(
        AsState(m_state), reinterpret_cast<unsigned char *>(out.data()) + at, &length, Bytes(plain),
        std::size_t(plain.size()), Bytes(prefix), std::size_t(prefix.size()),
        last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
             : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    ++m_sealedChunks;
}

// An empty piece still brings out the header. On return fewer than kChunkBytes bytes are waiting,
// which leaves finish() a last chunk of 0 to 65535 bytes.
void SealedWriter::push(QByteArrayView plain, QByteArray &out) {
    if (!m_ok || m_finished)
        return;
    startIfNeeded(out);
    while (!plain.isEmpty()) {
        // With nothing waiting, a full chunk is sealed straight from the caller's bytes without a
        // copy.
        if (m_waiting.isEmpty() && plain.size() >= kChunkBytes) {
            seal(plain.first(kChunkBytes), false, out);
            plain = plain.sliced(kChunkBytes);
            continue;
        }
        // Tops up the waiting chunk first. With 100 bytes waiting and a piece of 70000, 65436 are
        // taken, the chunk is sealed and the other 4564 wait.
        const qsizetype n = std::min(kChunkBytes - m_waiting.size(), plain.size());
        m_waiting.append(plain.first(n));
        plain = plain.sliced(n);
        if (m_waiting.size() == kChunkBytes) {
            seal(m_waiting, false, out);
            m_waiting.truncate(0);
        }
    }
}

void SealedWriter::finish(QByteArray &out) {
    if (!m_ok || m_finished)
        return;
    startIfNeeded(out);
    // Always a last chunk, empty or not: without one, a form cut off right
    // after a chunk would pass for a whole one.
    seal(m_waiting, true, out);
    sodium_memzero(m_waiting.data(), std::size_t(m_waiting.size()));
    m_waiting.clear();
    m_state.wipe();
    m_finished = true;
}

SealedReader::SealedReader(const SecureBuffer &vaultKey, Sink sink)
    : m_state(crypto_secretstream_xchacha20poly1305_statebytes()), m_key(DocumentKey(vaultKey)),
      m_sink(std::move(sink)) {
    // The fault is set before any input, so feed() refuses at once and finish() reports
    // LibraryFailed.
    if (m_state.isEmpty() || m_key.isEmpty())
        fail(StreamFault::NoKey, texts::kNoDocumentKey);
}

SealedReader::~SealedReader() {
    WipeBytes(m_plain);
}

// Keeps the first fault, the one nearest the cause, and returns false so that callers can return
// its result. It empties m_pending, so a view of those bytes must not be used afterwards.
bool SealedReader::fail(StreamFault fault, const QString &description) {
    if (m_fault == StreamFault::None) {
        m_fault = fault;
        m_description = description;
    }
    m_state.wipe();
    m_key.wipe();
    m_pending.clear();
    return false;
}

// Takes at most what the header still lacks and leaves the rest in `stored` for the chunks. True
// means no fault so far, not that the header is complete: m_headerDone tells that.
bool SealedReader::takeHeader(QByteArrayView &stored) {
    const qsizetype n = std::min(kSealedHeaderBytes - m_pending.size(), stored.size());
    m_pending.append(stored.first(n));
    stored = stored.sliced(n);
    // Compares only the bytes that have come, so a foreign file is refused at its first wrong byte
    // and "VN" alone still passes.
    const qsizetype magic = std::min<qsizetype>(m_pending.size(), kSealedPrefixBytes - 1);
    if (std::memcmp(m_pending.constData(), kSealedMagic, std::size_t(magic)) != 0)
        return fail(StreamFault::Damaged, texts::kNoSealedHeader);
    // Checked before anything cryptographic, so that another version is reported as such and not
    // as damage.
    if (m_pending.size() >= kSealedPrefixBytes && quint8(m_pending[4]) != kSealedVersion)
        return fail(StreamFault::UnknownVersion,
                    texts::DocumentVersion(quint8(m_pending[4]), kSealedVersion));
    if (m_pending.size() < kSealedHeaderBytes)
        return true;
    // A wrong key goes unnoticed here; it shows when the first chunk fails to authenticate.
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            AsState(m_state), Bytes(m_pending) + kSealedPrefixBytes, m_key.data()) != 0)
        return fail(StreamFault::Damaged, texts::kDocumentHeaderDamaged);
    m_key.wipe();
    m_pending.truncate(0);
    m_headerDone = true;
    return true;
}

bool SealedReader::open(QByteArrayView chunk, bool last) {
    // `chunk` must hold at least kChunkOverheadBytes: feed() passes only full stored chunks and
    // finish() checks the size first.
    m_plain.resize(chunk.size() - kChunkOverheadBytes);
    const QByteArray prefix = m_chunk == 0 ? Prefix() : QByteArray();
    unsigned long long length = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(
            AsState(m_state), reinterpret_cast<unsigned char *>(m_plain.data()), &length, &tag,
            Bytes(chunk), std::size_t(chunk.size()), Bytes(prefix),
            std::size_t(prefix.size())) != 0)
        return fail(StreamFault::Damaged, texts::ChunkNotAuthentic(m_chunk + 1));
    // The tag must agree with the chunk's place: a final tag with bytes after it means an extended
    // form, a missing one at the end a cut-off form.
    if (last && tag != crypto_secretstream_xchacha20poly1305_TAG_FINAL)
        return fail(StreamFault::Damaged, texts::NoLastChunk(m_chunk + 1));
    if (!last && tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
        return fail(StreamFault::Damaged, texts::DataAfterLastChunk(m_chunk + 1));
    ++m_chunk;
    // Reached only after both checks. The view points into m_plain, which the next chunk
    // overwrites, so the sink must copy what it wants to keep.
    if (m_sink)
        m_sink(QByteArrayView(m_plain.constData(), qsizetype(length)));
    return true;
}

bool SealedReader::feed(QByteArrayView stored) {
    if (m_fault != StreamFault::None)
        return false;
    if (m_finished)
        return fail(StreamFault::Damaged, texts::kDataAfterEnd);
    // Leaves early in two cases: a failed header gives false, one still incomplete gives true and
    // waits for more.
    if (!m_headerDone && (!takeHeader(stored) || !m_headerDone))
        return m_fault == StreamFault::None;
    // A full chunk is opened only once a byte after it has come: until then
    // it might be the last one, which must be tagged final.
    if (!m_pending.isEmpty()) {
        const qsizetype n = std::min(kStoredChunkBytes - m_pending.size(), stored.size());
        m_pending.append(stored.first(n));
        stored = stored.sliced(n);
        if (stored.isEmpty())
            return true;
        if (!open(m_pending, false))
            return false;
        m_pending.truncate(0);
    }
    // Strictly greater, so an exactly full chunk is held back: of 131106 bytes one chunk is opened
    // and 65553 bytes wait.
    while (stored.size() > kStoredChunkBytes) {
        if (!open(stored.first(kStoredChunkBytes), false))
            return false;
        stored = stored.sliced(kStoredChunkBytes);
    }
    m_pending.append(stored);
    return true;
}

Outcome SealedReader::finish() {
    // A repeated call only repeats the first result.
    if (m_fault != StreamFault::None || m_finished)
        return outcome();
    m_finished = true;
    if (!m_headerDone) {
        fail(StreamFault::Damaged, texts::ShorterThanHeader(m_pending.size(), kSealedHeaderBytes));
        return outcome();
    }
    // Fewer than 17 bytes cannot hold even an empty chunk.
    if (m_pending.size() < kChunkOverheadBytes) {
        if (!m_pending.isEmpty())
            fail(StreamFault::Damaged, texts::CutInChunk(m_chunk + 1));
        else if (m_chunk == 0)
            fail(StreamFault::Damaged, texts::kNoChunkAfterHeader);
        else
            fail(StreamFault::Damaged, texts::NoLastChunk(m_chunk));
        return outcome();
    }
    if (open(m_pending, true)) {
        m_state.wipe();
        m_pending.clear();
    }
    return outcome();
}

Outcome SealedReader::outcome() const {
    switch (m_fault) {
    case StreamFault::None:
        return {};
    case StreamFault::Damaged:
        return Outcome::failed(Fault::Damaged, m_description);
    case StreamFault::UnknownVersion:
        return Outcome::failed(Fault::UnknownVersion, m_description);
    case StreamFault::NoKey:
        break;
    }
    return Outcome::failed(Fault::LibraryFailed, m_description);
}

} // namespace vornak::sealed
