// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/digit/file_stream.h"
#include "core/report/outcome.h"
#include "core/text/codepage.h"
#include "core/vault/document_format.h"

#include <QByteArray>
#include <QStringDecoder>

namespace vornak {

// A text given in pieces in one encoding, taken by a stored form in another:
// Windows-1251 bytes passed on or made UTF-8, UTF-8 made Windows-1251 or
// checked. A UTF-8 text that is not, or that holds characters Windows-1251
// lacks, is refused unless `replace` lets its bad bytes and those characters
// become the form's replacement ("?" in Windows-1251, U+FFFD in UTF-8). A
// refused text is still read to its end, so the refusal names the first
// reason as it would for the whole text; refusal() says it once the source
// has failed.
class ConvertedSource {
public:
    ConvertedSource(const TextSource &source, TextEncoding given, TextEncoding wanted,
                    bool replace);
    ~ConvertedSource();
    ConvertedSource(const ConvertedSource &) = delete;
    ConvertedSource &operator=(const ConvertedSource &) = delete;

    SourceStatus operator()(QByteArrayView &piece);
    // NotUtf8 or Unsavable when the text was refused; ok otherwise.
    const Outcome &refusal() const { return m_refusal; }

private:
    void convert(QByteArrayView raw);
    bool refused() const;
    SourceStatus refuse();

    const TextSource &m_source;
    const TextEncoding m_given;
    const TextEncoding m_wanted;
    const bool m_replace;
    Utf8ToCodePage m_toCodePage;
    QStringDecoder m_utf8{QStringConverter::Utf8};
    char m_tail[3] = {}; // the last UTF-8 bytes, to see a character cut off
    qsizetype m_tailSize = 0;
    QByteArray m_converted;
    bool m_ended = false;
    Outcome m_refusal;
};

} // namespace vornak
