// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display_pieces.h"
#include "editor_text_box.h"

#include "core/text/search.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vornak {

// A small find bar along the top of a text box, in a strip the text box keeps
// free for it: "Найти:", the text to find, next and previous, "ё = е" and the
// letter case. A match is selected in the text box and scrolled into view;
// when there is none the bar says "Не найдено" inside its box, with no
// message and no sound. Letters are found in either case unless asked
// otherwise. Esc closes it and gives the keyboard back to the text box. A line
// the text box shows in pieces is searched whole.
class FindBar : public QFrame {
    Q_OBJECT
public:
    // Lives on `editor` (its parent) and hidden until opened.
    explicit FindBar(EditorTextBox *editor);

    // Shows the bar with the keyboard in its box, the text box's selection
    // (a short piece of one line) put in as the text to find.
    void open();
    QString needle() const;
    SearchOptions options() const;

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
    bool findFrom(qsizetype from, SearchDirection direction);
    void onTextEdited();
    void setStatus(const QString &status);
    const JoinedText &joinedText();
    void placeOnEditor();

    EditorTextBox *m_editor;
    QString m_concealedNeedle;
    bool m_concealed = false;
    JoinedText m_joined;
    bool m_joinedValid = false;
};

// Ctrl+F opens `bar`, F3 finds the next match and Shift+F3 the previous one,
// anywhere in `window`.
void InstallFindShortcuts(QWidget *window, FindBar *bar);

} // namespace vornak
