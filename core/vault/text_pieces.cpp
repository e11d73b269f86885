// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/text_pieces.h"

#include "core/system/secret.h"
#include "core/vault/vault_service.h"

namespace vornak {
namespace {

// Whether UTF-8 ending in `tail` ends within a character: a lead byte whose
// character the bytes after it do not finish.
bool CutOff(const char *tail, qsizetype size) {
    // Walks back from the end to the last byte that is not a continuation. For E2 82 it stops at
    // E2 with back = 2, and 2 < 3 means cut off; for E2 82 AC back is 3, so the character is
    // whole.
    for (qsizetype back = 1; back <= size; ++back) {
        const auto b = static_cast<unsigned char>(tail[size - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead comes earlier
        const qsizetype needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return b >= 0xC0 && b <= 0xF4 && back < needed;
    }
    return false;
}

} // namespace

ConvertedSource::ConvertedSource(const TextSource &source, TextEncoding given, TextEncoding wanted,
                                 bool replace)
    : m_source(source), m_given(given), m_wanted(wanted), m_replace(replace) {}

ConvertedSource::~ConvertedSource() {
    WipeBytes(m_converted);
}

bool ConvertedSource::refused() const {
    if (m_replace || m_given != TextEncoding::Utf8)
        return false;
    if (m_wanted == TextEncoding::Utf8)
        return m_utf8.hasError();
    return m_toCodePage.invalidUtf8() || !m_toCodePage.unrepresentable().isEmpty();
}

// The order settles which fault is reported: input that is not UTF-8 comes before characters the
// code page lacks.
SourceStatus ConvertedSource::refuse() {
    if (m_wanted == TextEncoding::Utf8)
        m_refusal = Outcome::failed(Fault::NotUtf8, QStringLiteral("\uFFFD"));
    else if (m_toCodePage.invalidUtf8())
        m_refusal = Outcome::failed(Fault::NotUtf8, QStringLiteral("?"));
    else
        m_refusal = Outcome::failed(Fault::Unsavable,
                                    VaultService::unsavableShown(m_toCodePage.unrepresentable()));
    return SourceStatus::Failed;
}

void ConvertedSource::convert(QByteArrayView raw) {
    m_converted.resize(0);
    if (m_given == TextEncoding::CodePage) {
        AppendUtf8(raw, m_converted);
        return;
    }
    if (m_wanted == TextEncoding::CodePage) {
        m_toCodePage.append(raw, m_converted);
        return;
    }
    // UTF-8 into UTF-8: decoded and made again, so that bad bytes become
    // U+FFFD where they may.
    QString text = m_utf8.decode(raw);
    m_converted = text.toUtf8();
    WipeString(text);
    // Keeps the last three bytes across pieces, since a character may be split over several small
    // ones; three are enough because an unfinished character has at most three. With A B C held, D
    // makes it B C D.
    for (const char c : raw.last(std::min<qsizetype>(3, raw.size()))) {
        if (m_tailSize == 3) {
            m_tail[0] = m_tail[1];
            m_tail[1] = m_tail[2];
            m_tailSize = 2;
        }
        m_tail[m_tailSize++] = c;
    }
}

SourceStatus ConvertedSource::operator()(QByteArrayView &piece) {
    if (m_ended)
        return SourceStatus::End;
    QByteArrayView raw;
    const SourceStatus status = m_source(raw);
    // The source's own failure is passed up without setting m_refusal.
    if (status == SourceStatus::Failed)
        return status;
    // Nothing to convert: the source's view and status go through as they are, End included.
    if (m_given == m_wanted && m_given == TextEncoding::CodePage) {
        piece = raw;
        return status;
    }
    if (status == SourceStatus::End) {
        // The source's end first yields one last piece, possibly empty, for what was held back;
        // m_ended makes the next call answer End without asking the source again.
        m_ended = true;
        m_converted.resize(0);
        if (m_given == TextEncoding::Utf8 && m_wanted == TextEncoding::CodePage) {
            m_toCodePage.finish(m_converted);
        } else if (m_given == TextEncoding::Utf8 && CutOff(m_tail, m_tailSize)) {
            // An unfinished last character shows only now, as more bytes could have completed it
            // until here. It refuses the text, or becomes one U+FFFD when replacing.
            if (!m_replace)
                return refuse();
            m_converted = QStringLiteral("\uFFFD").toUtf8();
        }
        if (refused())
            return refuse();
        // The piece is a view into m_converted, so it holds only until the next call.
        piece = m_converted;
        return SourceStatus::Piece;
    }
    // A refusal found midway is not returned here: the caller gets empty pieces until the source
    // ends, and only then Failed.
    convert(raw);
    // A text already refused is only read on, not converted further.
    piece = refused() ? QByteArrayView() : QByteArrayView(m_converted);
    return SourceStatus::Piece;
}

} // namespace vornak
