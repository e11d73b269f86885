// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replace_bar.h"

#include "find_bar.h"

#include "core/report/messages.h"
#include "core/text/search.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace vornak {

// Builds the replace row and does its work on the find bar's editor. The needle, the options and
// the joined text come from the bar on each call, so the row keeps no search state that could go
// stale. Matches are found as offsets in the joined text and turned into document positions before
// the document is edited. Replacing one match ends in the bar's findNext, replacing all in a
// status line.
ReplaceRow::ReplaceRow(FindBar *bar) : QWidget(bar), m_bar(bar) {
    setObjectName(QStringLiteral("replaceRow"));
    auto *label = lblReplace = new QLabel(text::kReplaceWithLabel, this);
    label->setObjectName(QStringLiteral("lblReplace"));
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setAccessibleName(text::kReplaceWith);
    txtReplace->installEventFilter(this);
    label->setBuddy(txtReplace);
    cmdReplace = new QPushButton(text::kReplaceButton, this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplaceAll = new QPushButton(text::kReplaceAllButton, this);
    cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
    for (QPushButton *button : {cmdReplace, cmdReplaceAll}) {
        button->setAutoDefault(false);
        // Tab reaches the buttons but a click does not focus them, so the keyboard stays in the
        // box or the editor while the mouse is used.
        button->setFocusPolicy(Qt::TabFocus);
    }

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(label);
    layout->addWidget(txtReplace, 1);
    layout->addWidget(cmdReplace);
    layout->addWidget(cmdReplaceAll);
    connect(cmdReplace, &QPushButton::clicked, this, &ReplaceRow::replaceOne);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &ReplaceRow::replaceAll);
}

bool ReplaceRow::haveNeedle() {
    if (!m_bar->needle().isEmpty())
        return true;
    m_bar->txtFind->setFocus(Qt::OtherFocusReason);
    return false;
}

void ReplaceRow::replaceOne() {
    if (!haveNeedle())
        return;
    EditorTextBox *editor = m_bar->editor();
    const TextMatcher matcher(m_bar->needle(), m_bar->options());
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        const JoinedText &joined = m_bar->joinedText();
        // The matcher counts in the joined text and the cursor in the document, so both ends are
        // converted before they are compared.
        const qsizetype start = joined.fromDocument(cursor.selectionStart());
        const qsizetype end = joined.fromDocument(cursor.selectionEnd());
        // The search may also find a match further on, hence the test of both ends. With 5 to 7
        // selected, only a match at 5 of length 2 is replaced; one at 9 is not.
        const TextMatch match = matcher.find(joined.text, start, SearchDirection::Forward, false);
        // Only a selection that is exactly a match is replaced; any other is
        // left as it is, and the next match is selected instead.
        if (match.found() && match.position == start && match.position + match.length == end) {
            // Removal and insertion form one step to undo.
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            editor->insertStoredText(cursor, txtReplace->text());
            cursor.endEditBlock();
            // textCursor() gave a copy, so the editor's own cursor moves only through this call,
            // which must come before findNext.
            editor->setTextCursor(cursor);
        }
    }
    m_bar->findNext();
}

void ReplaceRow::replaceAll() {
    if (!haveNeedle())
        return;
    EditorTextBox *editor = m_bar->editor();
    const TextMatcher matcher(m_bar->needle(), m_bar->options());
    // A copy, because the edits below change the document while the offsets must go on meaning the
    // text that was searched.
    const JoinedText joined = m_bar->joinedText();
    std::vector<TextMatch> matches;
    // All matches are collected before the first edit, so the new text is never searched itself:
    // replacing "a" with "aa" comes to an end. Each search starts behind the match before, so
    // matches do not overlap, and the loop relies on each match having a length above zero.
    for (qsizetype from = 0;;) {
        const TextMatch match = matcher.find(joined.text, from, SearchDirection::Forward, false);
        if (!match.found())
            break;
        matches.push_back(match);
        from = match.position + match.length;
    }
    if (matches.empty()) {
        m_bar->setStatus(text::kFindNotFound);
        return;
    }
    // From the last to the first, so the places of those before stay as
    // they were; all of it one step to undo.
    const QString replacement = txtReplace->text();
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        cursor.setPosition(joined.toDocument(match->position));
        // The last matched character is converted and one added: for a match at 10 of length 3
        // that is offset 12, plus one in the document. Offset 13 belongs to the next character,
        // which need not stand directly behind the match there.
        cursor.setPosition(joined.toDocument(match->position + match->length - 1) + 1,
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        editor->insertStoredText(cursor, replacement);
    }
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    m_bar->setStatus(text::ReplacedCount(int(matches.size())));
}

bool ReplaceRow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtReplace && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            replaceOne();
            // The key ends here and does not go on to the box or its parents.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vornak
