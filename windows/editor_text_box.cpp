// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_text_box.h"

#include "editor_text.h"

#include "core/system/secret.h"

#include <QKeyEvent>
#include <QList>
#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace vornak {
namespace {

// Text from the clipboard in the widget's form: any line end (CR LF, CR, LF,
// the paragraph separator) begins a paragraph, as the plain text box itself
// pastes.
QString PastedWidgetText(const QString &pasted) {
    QString text;
    text.reserve(pasted.size());
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        const QChar c = pasted[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < pasted.size() && pasted[i + 1] == QLatin1Char('\n'))
                ++i;
            text += QLatin1Char('\n');
        } else if (c == QChar::ParagraphSeparator) {
            text += QLatin1Char('\n');
        } else {
            // A bare LF arrives here and is already the widget's paragraph break; ToWidgetText
            // would make it U+2028 instead. A U+2028 on the clipboard passes through unchanged.
            text += c;
        }
    }
    return text;
}

} // namespace

EditorTextBox::EditorTextBox(QWidget *parent) : QPlainTextEdit(parent) {
    new SoftBreakGuard(document());
}

void EditorTextBox::replaceAll(const QString &widgetText) {
    QTextDocument *doc = document();
    // Turning undo off also drops the history, so the previous content cannot be brought back with
    // Ctrl+Z.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    // The box holds no cursor meanwhile, so none is carried along the text.
    setTextCursor(QTextCursor());
    QTextCursor cursor(doc);
    InsertInPieces(cursor, widgetText, m_pieceLength);
    doc->setUndoRedoEnabled(true);
    // Must follow the insertion, which itself marks the document as modified.
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
}

// The widget copies what it is given; our copy of the text for it is wiped.
void EditorTextBox::setStoredText(const QString &text) {
    // The temporary lives until the end of the full statement, so the text it holds stays valid
    // for the whole of replaceAll().
    replaceAll(SecretText(ToWidgetText(text)).get());
}

void EditorTextBox::loadPlainBytes(const QByteArray &plain) {
    replaceAll(SecretText(BytesToWidgetText(plain)).get());
}

QString EditorTextBox::storedText() const {
    return StoredText(*document());
}

void EditorTextBox::insertStoredText(QTextCursor &cursor, const QString &text) {
    InsertInPieces(cursor, SecretText(ToWidgetText(text)).get(), m_pieceLength);
}

void EditorTextBox::replaceCharacters(const QString &characters, QChar replacement) {
    QSet<char32_t> replaced;
    for (const char32_t c : characters.toUcs4())
        replaced.insert(c);
    // Where each one stands (position and length), found first and replaced
    // from the end, so the earlier positions stay as they were found.
    QList<std::pair<int, int>> places;
    // Positions are in UTF-16 units, as the cursor counts them. In a block starting at 100, a
    // surrogate pair at index 5 is noted as {105, 2} and the scan goes on at index 7. A lone
    // surrogate is compared by its own value with length 1.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            int length = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                length = 2;
            }
            if (replaced.contains(c))
                places.append({block.position() + int(i), length});
            i += length - 1;
        }
    }
    // With nothing to replace, the document is not touched and no edit block is opened.
    if (places.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (auto place = places.crbegin(); place != places.crend(); ++place) {
        cursor.setPosition(place->first);
        cursor.setPosition(place->first + place->second, QTextCursor::KeepAnchor);
        cursor.insertText(QString(replacement));
    }
    cursor.endEditBlock();
}

QMimeData *EditorTextBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(CopiedText(*document(), cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void EditorTextBox::insertFromMimeData(const QMimeData *source) {
    if (isReadOnly() || !source || !source->hasText())
        return;
    // An empty text returns before the selection is removed, so such a paste deletes nothing.
    const QString pasted = source->text();
    if (pasted.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    // Groups the removal of the selection and the insertion of the pieces, so one undo takes back
    // the whole paste.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertInPieces(cursor, PastedWidgetText(pasted), m_pieceLength);
    cursor.endEditBlock();
    // textCursor() returned a copy; the box's own cursor moves behind the pasted text when this
    // one is set.
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool EditorTextBox::deleteBeyondSoftBreak(bool backward) {
    const QTextCursor current = textCursor();
    // A selection is left to the base class, which deletes it as usual.
    if (current.hasSelection())
        return false;
    int position = current.position();
    bool crossed = false;
    if (backward) {
        // Steps over soft breaks until a character is next to the position. From a piece starting
        // at 500 it goes to 499, the end of the piece before; if that piece is empty it also
        // starts at 499, and the loop goes on to 498.
        for (QTextBlock block = current.block();
             position == block.position() && FollowsSoftBreak(block); block = block.previous()) {
            --position;
            crossed = true;
        }
    } else {
        // The mirror of the loop above: a block's length counts its separator, so position +
        // length - 1 is the end of its text, and one step further is the start of the next piece.
        for (QTextBlock block = current.block();
             position == block.position() + block.length() - 1 && FollowsSoftBreak(block.next());
             block = block.next()) {
            ++position;
            crossed = true;
        }
    }
    // No soft break was crossed, so the key keeps its ordinary meaning, such as joining two real
    // paragraphs.
    if (!crossed)
        return false;
    // Another cursor deletes, so the box's own stays where the user sees it.
    QTextCursor deleting(document());
    deleting.setPosition(position);
    if (backward)
        deleting.deletePreviousChar();
    else
        deleting.deleteChar();
    ensureCursorVisible();
    return true;
}

void EditorTextBox::clearInheritedMark() {
    const QTextCursor cursor = textCursor();
    // With a selection, setCurrentCharFormat() would reformat the selected text; without one it
    // sets the format for what is typed next.
    if (cursor.hasSelection())
        return;
    const QTextCharFormat format = cursor.charFormat();
    if (HasSoftBreakMark(format))
        setCurrentCharFormat(WithoutSoftBreakMark(format));
}

void EditorTextBox::keyPressEvent(QKeyEvent *event) {
    // Redo has Ctrl+Shift+Z on this desktop, and Ctrl+Y as most editors have it.
    if (event->key() == Qt::Key_Y &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        // The key is accepted even in a read-only box, where it does nothing.
        if (!isReadOnly())
            redo();
        event->accept();
        return;
    }
    // Plain keys alone: Ctrl+Backspace and other combinations go to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !isReadOnly()) {
        if ((event->key() == Qt::Key_Backspace && deleteBeyondSoftBreak(true)) ||
            (event->key() == Qt::Key_Delete && deleteBeyondSoftBreak(false))) {
            event->accept();
            return;
        }
    }
    // Keys that carry no text, such as the arrows, leave the typing format alone.
    if (!event->text().isEmpty())
        clearInheritedMark();
    QPlainTextEdit::keyPressEvent(event);
}

void EditorTextBox::inputMethodEvent(QInputMethodEvent *event) {
    // Text still being composed is passed on as it is; the mark is cleared once the input method
    // commits characters.
    if (!event->commitString().isEmpty())
        clearInheritedMark();
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace vornak
