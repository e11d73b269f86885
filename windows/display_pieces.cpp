// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_pieces.h"

#include "editor_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vornak {
namespace {

// The mark of a soft break: a serial number, different for every break made,
// so a character that copied the mark from the break before it is told apart
// from the break itself.
constexpr int kSoftBreakProperty = QTextFormat::UserProperty + 0x50f7;

int SoftBreakSerial(const QTextCharFormat &format) {
    return format.intProperty(kSoftBreakProperty);
}

QTextCharFormat NewSoftBreakFormat() {
    static int serial = 0;
    QTextCharFormat format;
    format.setProperty(kSoftBreakProperty, ++serial);
    return format;
}

// Where a piece that starts at `start` ends: after the last space among its
// final eighth when there is one (a line is then seen to wrap a little early),
// else after `length` characters, never between the halves of a surrogate
// pair.
qsizetype PieceEnd(QStringView text, qsizetype start, qsizetype length) {
    const qsizetype limit = start + length;
    for (qsizetype cut = limit; cut > limit - length / 8 && cut > start + 1; --cut)
        if (text[cut - 1] == u' ' || text[cut - 1] == u'\t')
            return cut;
    if (text[limit - 1].isHighSurrogate() && text[limit].isLowSurrogate())
        return limit - 1;
    return limit;
}

std::vector<int> SoftBreakPositions(const QTextDocument &document) {
    std::vector<int> positions;
    for (QTextBlock block = document.firstBlock().next(); block.isValid(); block = block.next())
        if (FollowsSoftBreak(block))
            positions.push_back(block.position() - 1);
    return positions;
}

} // namespace

void InsertInPieces(QTextCursor &cursor, QStringView text, qsizetype pieceLength) {
    pieceLength = std::max<qsizetype>(pieceLength, 2);
    const QTextCharFormat plain;
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    auto insertRun = [&](qsizetype end) {
        if (end > runStart)
            cursor.insertText(text.sliced(runStart, end - runStart).toString(), plain);
        runStart = end;
    };
    cursor.beginEditBlock();
    qsizetype lineStart = 0;
    while (lineStart <= size) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = size;
        for (qsizetype pieceStart = lineStart; lineEnd - pieceStart > pieceLength;) {
            const qsizetype cut = PieceEnd(text, pieceStart, pieceLength);
            insertRun(cut);
            cursor.insertBlock(blockFormat, NewSoftBreakFormat());
            pieceStart = cut;
        }
        lineStart = lineEnd + 1;
    }
    insertRun(size);
    cursor.endEditBlock();
}

bool FollowsSoftBreak(const QTextBlock &block) {
    // A block's character format is that of the break before it.
    return block.isValid() && block.position() > 0 && SoftBreakSerial(block.charFormat()) != 0;
}

JoinedText JoinSoftBreaks(const QTextDocument &document) {
    JoinedText joined;
    joined.softBreaks = SoftBreakPositions(document);
    const QString raw = document.toRawText();
    if (joined.softBreaks.empty()) {
        joined.text = raw;
        return joined;
    }
    joined.text.reserve(raw.size() - qsizetype(joined.softBreaks.size()));
    qsizetype from = 0;
    for (const int position : joined.softBreaks) {
        joined.text.append(QStringView(raw).sliced(from, position - from));
        from = position + 1;
    }
    joined.text.append(QStringView(raw).sliced(from));
    return joined;
}

int JoinedText::toDocument(qsizetype at) const {
    // The soft break with index i stands before text position softBreaks[i] - i.
    qsizetype low = 0, high = qsizetype(softBreaks.size());
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (softBreaks[middle] - middle <= at)
            low = middle + 1;
        else
            high = middle;
    }
    return int(at + low);
}

qsizetype JoinedText::fromDocument(int position) const {
    const auto before = std::lower_bound(softBreaks.begin(), softBreaks.end(), position);
    return position - (before - softBreaks.begin());
}

QString StoredText(const QTextDocument &document) {
    return FromWidgetText(JoinSoftBreaks(document).text);
}

QString CopiedText(const QTextDocument &document, int from, int to) {
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString selected = cursor.selectedText();
    QString copied;
    copied.reserve(selected.size());
    QTextBlock block = document.findBlock(from);
    int nextBreak = block.position() + block.length() - 1; // the break after `block`
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const QChar c = selected[i];
        if (from + i == nextBreak) {
            block = block.next();
            nextBreak = block.position() + block.length() - 1;
            if (FollowsSoftBreak(block))
                continue;
        }
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            copied += QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            copied += QLatin1Char(' ');
        else
            copied += c;
    }
    return copied;
}

SoftBreakGuard::SoftBreakGuard(QTextDocument *document) : QObject(document), m_document(document) {
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { m_newEdit = true; });
    connect(document, &QTextDocument::contentsChange, this, &SoftBreakGuard::onContentsChange);
}

void SoftBreakGuard::onContentsChange(int position, int /*removed*/, int added) {
    // Undo and redo bring back states that were right when they were left,
    // and add no command: only a new edit is looked at.
    const bool newEdit = std::exchange(m_newEdit, false);
    if (!newEdit || m_fixing || added <= 0)
        return;
    const QTextBlock first = m_document->findBlock(position);
    if (!first.isValid() || first.position() == 0)
        return;
    const int serial = SoftBreakSerial(first.charFormat());
    if (serial == 0)
        return;
    const int end = position + added;
    struct Marked {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Marked> marked;
    for (QTextBlock block = first; block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block != first && SoftBreakSerial(block.charFormat()) == serial)
            marked.push_back({block.position() - 1, block.position(), block.charFormat()});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), position);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to && SoftBreakSerial(fragment.charFormat()) == serial)
                marked.push_back({from, to, fragment.charFormat()});
        }
    }
    if (marked.empty())
        return;
    m_fixing = true;
    QTextCursor cursor(m_document);
    cursor.joinPreviousEditBlock();
    for (Marked &piece : marked) {
        piece.format.clearProperty(kSoftBreakProperty);
        cursor.setPosition(piece.from);
        cursor.setPosition(piece.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    cursor.endEditBlock();
    m_newEdit = false; // the fix itself is no one's new edit
    m_fixing = false;
}

QTextCharFormat WithoutSoftBreakMark(QTextCharFormat format) {
    format.clearProperty(kSoftBreakProperty);
    return format;
}

bool HasSoftBreakMark(const QTextCharFormat &format) {
    return SoftBreakSerial(format) != 0;
}

} // namespace vornak
