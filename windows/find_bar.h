// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display_pieces.h"
#include "editor_text_box.h"

#include "core/text/search.h"

#include <QFrame>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vornak {

class ReplaceRow;

// A small find bar along the top of a text box, in a strip the text box keeps
// free for it: "Найти:", the text to find, next and previous, "ё = е" and the
// letter case. A match is selected in the text box and scrolled into view;
// when there is none the bar says "Не найдено" inside its box, with no
// message and no sound. Letters are found in either case unless asked
// otherwise. Esc closes it and gives the keyboard back to the text box. A line
// the text box shows in pieces is searched whole. Opened for replacing, it
// shows a second row under the first (replace_bar.h).
class FindBar : public QFrame {
    Q_OBJECT
public:
    // Lives on `editor` (its parent) and hidden until opened.
    explicit FindBar(EditorTextBox *editor);

    // Shows the bar with the keyboard in its box, the text box's selection
    // (a short piece of one line) put in as the text to find.
    void open();
    // The same with the replace row under it.
    void openReplace();
    QString needle() const;
    SearchOptions options() const;
    // Puts `needle` and `options` in without opening the bar, so that F3
    // goes on from a match found elsewhere.
    void prepare(const QString &needle, SearchOptions options);

    EditorTextBox *editor() const { return m_editor; }
    // The text as read, soft breaks left out; made again after a change.
    const JoinedText &joinedText();
    // Selects text positions [position, position + length) and shows them.
    void selectFound(qsizetype position, qsizetype length);
    // Selects the match a search of all documents found at `column` of line
    // `line` (from 1), or, when the text has changed since, the nearest match
    // from that line on; `needle` and `options` stay in the bar for F3.
    void showFound(qsizetype line, qsizetype column, const QString &needle, SearchOptions options);
    // Quietly, at the right end of the box; "Не найдено" is also announced.
    void setStatus(const QString &status);

    // Freeze mode: the text to find leaves its box for the program's memory,
    // where nothing reading the widgets (a screen reader, the
    // accessibility interface) finds it; reveal() puts it back and wipes
    // the copy.
    void conceal();
    void reveal();

    QLineEdit *txtFind = nullptr;
    QCheckBox *chkYoAsYe = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QToolButton *cmdFindNext = nullptr;
    QToolButton *cmdFindPrevious = nullptr;
    QToolButton *cmdFindClose = nullptr;
    QLabel *lblFindStatus = nullptr; // inside txtFind, at its right end
    ReplaceRow *replaceRow = nullptr;

public slots:
    // From the end of the selection forward, going round the end. With
    // nothing to find, the bar opens instead.
    void findNext();
    // From the start of the selection backward, going round the start.
    void findPrevious();
    void closeBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Finds from `from` (a position in the text as read) and selects the
    // match; false when there is none.
    void openBar(bool replacing);
    bool findFrom(qsizetype from, SearchDirection direction);
    void onTextEdited();
    void placeOnEditor();

    EditorTextBox *m_editor;
    QString m_concealedNeedle;
    QString m_concealedReplacement;
    bool m_concealed = false;
    JoinedText m_joined;
    bool m_joinedValid = false;
};

// The bar's actions, their keys working anywhere in `window`: Ctrl+F opens
// `bar`, F3 finds the next match, Shift+F3 the previous one, Ctrl+H opens it
// for replacing. A window with a menu puts them in it.
struct FindActions {
    QAction *find = nullptr;
    QAction *findNext = nullptr;
    QAction *findPrevious = nullptr;
    QAction *replace = nullptr;
};
FindActions InstallFindShortcuts(QWidget *window, FindBar *bar);

} // namespace vornak
