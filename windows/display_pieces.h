// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace vornak {

// The text widget lays out a whole paragraph again on every change to it: in
// one line of megabytes each key takes seconds. So a line longer than a piece
// is shown as several paragraphs of the widget, joined by soft breaks: a
// paragraph break whose character carries a mark (in its character format,
// which undo and redo keep with it). A soft break is display only: the text
// the program keeps has no break there. Deleting one changes nothing in that
// text; a break the user types or pastes is never soft.

// Lines longer than this are cut into pieces of at most this many
// characters, after a space where there is one near the end of a piece.
constexpr qsizetype kDisplayPieceLength = 8192;

// Inserts text in the widget's form ("\n" between paragraphs, U+2028 a break
// within one) at `cursor`, cutting every paragraph longer than `pieceLength`
// into pieces joined by soft breaks. Every character gets its format from
// here, none from the text around it.
void InsertInPieces(QTextCursor &cursor, QStringView widgetText,
                    qsizetype pieceLength = kDisplayPieceLength);

// Whether `block` follows a soft break rather than the end of a line.
bool FollowsSoftBreak(const QTextBlock &block);

// Whether text inserted with `format` would carry a soft break's mark, and
// the format without it.
bool HasSoftBreakMark(const QTextCharFormat &format);
QTextCharFormat WithoutSoftBreakMark(QTextCharFormat format);

// The document's text as the program keeps it: every line break CR LF, every
// break within a paragraph a bare LF, no soft breaks.
QString StoredText(const QTextDocument &document);

// The text of document positions [from, to) as a copy to the clipboard
// gives it: soft breaks left out, line breaks "\n", no-break spaces spaces.
QString CopiedText(const QTextDocument &document, int from, int to);

// The document's raw text (U+2029 between paragraphs) with the soft breaks
// left out, and the way back to document positions: for searching the text
// as the user reads it.
struct JoinedText {
    QString text;
    // Where each soft break stands in the document, in order.
    std::vector<int> softBreaks;

    // The document position of text position `at`: the character there, or
    // for the end of the text the document's end.
    int toDocument(qsizetype at) const;
    // The text position of document position `position` (a soft break counts
    // as the character after it).
    qsizetype fromDocument(int position) const;
};
JoinedText JoinSoftBreaks(const QTextDocument &document);

// Keeps soft breaks for the pieces alone. Text inserted at the start of an
// emptied piece takes its format from the soft break before it, mark
// included; this strips the mark from such text when a new edit inserts it,
// in the same undo step, so a break typed there stays a line end. (Typing
// without a selection is one step of its own that nothing can join: the text
// box clears the mark from its typing format before it types.)
class SoftBreakGuard : public QObject {
    Q_OBJECT
public:
    explicit SoftBreakGuard(QTextDocument *document);

private:
    void onContentsChange(int position, int removed, int added);

    QTextDocument *m_document;
    bool m_newEdit = false;
    bool m_fixing = false;
};

} // namespace vornak
