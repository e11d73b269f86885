// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_document.h"

#include "core/files/file_io.h"
#include "core/report/messages.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vornak::sealed {
namespace {

// Characters of text encoded at a time: at most three UTF-8 bytes each.
constexpr qsizetype kTextSlice = 32 * 1024;
constexpr qint64 kReadPiece = 1 << 20;
constexpr qint64 kLargestReservation = 64 << 20;

DocumentOutcome FromStreamFault(StreamFault fault) {
    switch (fault) {
    case StreamFault::None:
        return DocumentOutcome::Ok;
    case StreamFault::Damaged:
        return DocumentOutcome::Damaged;
    case StreamFault::UnknownVersion:
        return DocumentOutcome::UnknownVersion;
    case StreamFault::NoKey:
        return DocumentOutcome::NoKey;
    }
    return DocumentOutcome::Damaged;
}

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

StoredKindResult DetectStoredKindOfFile(const QString &path) {
    QFile file(path);
    QString refused;
    if (!OpenToRead(file, path, ReadKind::VaultFile, &refused))
        return {false, StoredKind::Empty, refused};
    const QByteArray first = file.read(kKindProbeBytes);
    if (file.error() != QFileDevice::NoError)
        return {false, StoredKind::Empty,
                DescribeFailure(file, QStringLiteral("Не удалось прочитать файл %1").arg(path))};
    return {true, DetectStoredKind(first), QString()};
}

SealedTextWriter::SealedTextWriter(QStringView text, const SecureBuffer &vaultKey)
    : m_rest(text), m_writer(vaultKey) {}

bool SealedTextWriter::next(QByteArray &piece) {
    piece.truncate(0);
    if (m_done || !m_writer.ok())
        return false;
    if (m_rest.isEmpty()) {
        m_writer.finish(piece);
        m_done = true;
        return true;
    }
    qsizetype n = std::min(kTextSlice, m_rest.size());
    // A slice never ends between the two halves of a surrogate pair.
    if (n < m_rest.size() && m_rest[n - 1].isHighSurrogate())
        --n;
    m_writer.push(m_rest.first(n).toUtf8(), piece);
    m_rest = m_rest.sliced(n);
    return true;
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

OpenedSealedDocument SealedTextReader::finish() {
    const StreamFault fault = m_reader.finish();
    if (fault != StreamFault::None)
        return {FromStreamFault(fault), m_reader.description(), QString()};
    if (m_decoder.hasError() || !EndsWithWholeSequence(m_tail))
        return {DocumentOutcome::Damaged, QStringLiteral("Текст документа не в кодировке UTF-8"),
                QString()};
    m_text.squeeze(); // the room reserved from the stored size, given back
    return {DocumentOutcome::Ok, QString(), std::move(m_text)};
}

SealedBytes SealText(QStringView text, const SecureBuffer &vaultKey) {
    SealedTextWriter writer(text, vaultKey);
    if (!writer.ok())
        return {DocumentOutcome::NoKey, text::kNoVaultKey, {}};
    QByteArray stored, piece;
    stored.reserve(qsizetype(SealedSize(text.size())));
    while (writer.next(piece))
        stored.append(piece);
    return {DocumentOutcome::Ok, QString(), std::move(stored)};
}

OpenedSealedDocument UnsealText(QByteArrayView stored, const SecureBuffer &vaultKey) {
    SealedTextReader reader(vaultKey, stored.size());
    reader.feed(stored);
    return reader.finish();
}

SealedDocumentResult SaveSealedDocument(const QString &path, QStringView text,
                                        const SecureBuffer &vaultKey) {
    SealedTextWriter writer(text, vaultKey);
    if (!writer.ok())
        return {DocumentOutcome::NoKey, text::kNoVaultKey};
    const IoResult written = WriteFileAtomicallyInPieces(
        path, [&writer](QByteArray &piece) { return writer.next(piece); });
    if (!written.ok)
        return {DocumentOutcome::WriteFailed, written.error};
    return {};
}

OpenedSealedDocument OpenSealedDocument(const QString &path, const SecureBuffer &vaultKey) {
    auto failed = [](const QString &why) {
        return OpenedSealedDocument{DocumentOutcome::ReadFailed, why, QString()};
    };
    QFile file(path);
    QString refused;
    if (!OpenToRead(file, path, ReadKind::VaultFile, &refused))
        return failed(refused);
    SealedTextReader reader(vaultKey, file.size());
    QByteArray buffer(kReadPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kReadPiece);
        if (n < 0)
            return failed(
                DescribeFailure(file, QStringLiteral("Не удалось прочитать файл %1").arg(path)));
        if (n == 0)
            break;
        if (!reader.feed(QByteArrayView(buffer.constData(), n)))
            break; // the form has failed; finish() says how
    }
    return reader.finish();
}

} // namespace vornak::sealed
