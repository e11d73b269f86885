// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display_pieces.h"

#include <QPlainTextEdit>

namespace vornak {

// The editor's text box: a plain text box that shows a long line as pieces
// (display_pieces.h), so that typing in a line of megabytes is as quick as in
// a short one, while everything that reads the text (saving, copying,
// searching) sees the line whole. Backspace and Delete at the end of a piece
// delete the character beyond it, as in a line that only wraps there.
class EditorTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EditorTextBox(QWidget *parent = nullptr);

    // Makes `text` (as the program keeps it: CR LF between lines, a bare LF
    // within one) the whole content: nothing to undo, the cursor at the
    // start, not modified.
    void setStoredText(const QString &text);
    // The same for plain code-page bytes read as lines, as a document opens.
    void loadPlainBytes(const QByteArray &plain);
    // The text as the program keeps it.
    QString storedText() const;
    // Inserts text as the program keeps it at `cursor`, one step to undo.
    void insertStoredText(QTextCursor &cursor, const QString &text);
    // Puts `replacement` wherever one of `characters` stands (a surrogate
    // pair counts as one character), one step to undo: what a stored form
    // that cannot keep them made of the text.
    void replaceCharacters(const QString &characters, QChar replacement);

    // Keeps a strip of `pixels` above the text free for a bar over it, so it
    // hides no line.
    void setTopStrip(int pixels) { setViewportMargins(0, pixels, 0, 0); }

    void setPieceLength(qsizetype length) { m_pieceLength = length; }
    qsizetype pieceLength() const { return m_pieceLength; }

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void replaceAll(const QString &widgetText);
    // Backspace or Delete next to a soft break: deletes the character beyond
    // it. False when the cursor is not next to one.
    bool deleteBeyondSoftBreak(bool backward);
    // Typing at the start of an emptied piece would take the soft break's
    // mark with its format.
    void clearInheritedMark();

    qsizetype m_pieceLength = kDisplayPieceLength;
};

} // namespace vornak
