// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_document.h"

#include "core/files/file_io.h"
#include "core/report/messages.h"
#include "core/system/secret.h"

#include <QFile>

#include <cstring>

namespace vornak::sealed {
namespace {

// Characters of text encoded at a time: at most three UTF-8 bytes each.
constexpr qsizetype kTextSlice = 32 * 1024;
constexpr qint64 kReadPiece = 1 << 20;
constexpr qint64 kLargestReservation = 64 << 20;

// Whether UTF-8 ending in `tail` (its last four bytes) ends with a whole sequence:
// the decoder keeps a cut one back silently instead of reporting it.
bool EndsWithWholeSequence(QByteArrayView tail) {
    qsizetype i = tail.size();
    int continuation = 0;
    while (i > 0 && continuation < 3 && (quint8(tail[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i == 0)
        return continuation == 0;
    const quint8 lead = quint8(tail[i - 1]);
    const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    return continuation + 1 >= length;
}

} // namespace

StoredKind DetectStoredKind(QByteArrayView firstBytes) {
    if (firstBytes.isEmpty())
        return StoredKind::Empty;
    const qsizetype n = std::min<qsizetype>(firstBytes.size(), kKindProbeBytes);
    return std::memcmp(firstBytes.data(), kSealedMagic, std::size_t(n)) == 0
               ? StoredKind::Sealed
               : StoredKind::DigitLines;
}

SealedTextReader::SealedTextReader(const SecureBuffer &vaultKey, qint64 storedSizeHint)
    // A byte order mark opening the text is a character of it, kept as such.
    : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom),
      m_reader(vaultKey, [this](QByteArrayView plain) { take(plain); }) {
    // The stored size bounds the characters from above; a large text is left
    // to grow instead, so a Cyrillic one (two bytes a character) never holds
    // twice the room it needs.
    if (storedSizeHint > 0)
        m_text.reserve(qsizetype(std::min<qint64>(storedSizeHint, kLargestReservation)));
}

SealedTextReader::~SealedTextReader() {
    WipeString(m_text);
    WipeBytes(m_tail);
}

void SealedTextReader::take(QByteArrayView plain) {
    const qsizetype used = m_text.size();
    m_text.resize(used + m_decoder.requiredSpace(plain.size()));
    QChar *end = m_decoder.appendToBuffer(m_text.data() + used, plain);
    m_text.truncate(end - m_text.constData());
    // Four bytes: the longest sequence.
    if (plain.size() >= 4)
        m_tail = plain.last(4).toByteArray();
    else
        m_tail = (m_tail + plain.toByteArray()).right(4);
}

bool SealedTextReader::feed(QByteArrayView stored) {
    return m_reader.feed(stored);
}

Result<QString> SealedTextReader::finish() {
    if (const Outcome read = m_reader.finish(); !read.ok())
        return read;
    if (m_decoder.hasError() || !EndsWithWholeSequence(m_tail))
        return Outcome::failed(Fault::Damaged, text::kDocumentNotUtf8);
    m_text.squeeze(); // the room reserved from the stored size, given back
    return Result<QString>(std::move(m_text));
}

Result<QByteArray> SealText(QStringView text, const SecureBuffer &vaultKey) {
    SealedWriter writer(vaultKey);
    if (!writer.ok())
        return Outcome::failed(Fault::LibraryFailed, text::kNoVaultKey);
    QByteArray stored;
    stored.reserve(qsizetype(SealedSize(text.size())));
    // In slices, so the text's UTF-8 is never held whole; a slice never ends
    // between the two halves of a surrogate pair.
    while (!text.isEmpty()) {
        qsizetype n = std::min(kTextSlice, text.size());
        if (n < text.size() && text[n - 1].isHighSurrogate())
            --n;
        writer.push(text.first(n).toUtf8(), stored);
        text = text.sliced(n);
    }
    writer.finish(stored);
    return Result<QByteArray>(std::move(stored));
}

Result<QString> UnsealText(QByteArrayView stored, const SecureBuffer &vaultKey) {
    SealedTextReader reader(vaultKey, stored.size());
    reader.feed(stored);
    return reader.finish();
}

Result<QString> OpenSealedDocument(const QString &path, const SecureBuffer &vaultKey) {
    QFile file(path);
    if (const Outcome refused = OpenToRead(file, path, ReadKind::VaultFile); !refused.ok())
        return refused;
    SealedTextReader reader(vaultKey, file.size());
    QByteArray buffer(kReadPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kReadPiece);
        if (n < 0)
            return Outcome::failed(Fault::ReadFailed,
                                   DescribeFailure(file, text::FileNotRead(path)));
        if (n == 0)
            break;
        if (!reader.feed(QByteArrayView(buffer.constData(), n)))
            break; // the form has failed; finish() says how
    }
    return reader.finish();
}

} // namespace vornak::sealed
