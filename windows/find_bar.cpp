// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "find_bar.h"

#include "replace_bar.h"

#include "core/report/messages.h"
#include "core/system/secret.h"
#include "platform/accessible_roles.h"
#include "platform/theme_colours.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace vornak {
namespace {

// A selection longer than this, or one over a line break, is not taken as the
// text to find.
constexpr int kLongestPrefill = 200;

QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &text,
                            const QString &tip) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // The button can be reached with Tab, while a click leaves the keyboard where it was, in the
    // text or in the box.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

FindBar::FindBar(EditorTextBox *editor) : QFrame(editor), m_editor(editor) {
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The text box's colours and font are for its text; the bar has the
    // desktop's colours and the window's font.
    UseDesktopColours(this);
    setBackgroundRole(QPalette::Window);
    if (editor->parentWidget())
        setFont(editor->parentWidget()->font());

    auto *label = new QLabel(text::kFindLabel, this);
    label->setObjectName(QStringLiteral("lblFind"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(text::kFind);
    txtFind->setMinimumWidth(150);
    // The filter catches Enter in the box and its resizing, which moves the status label.
    txtFind->installEventFilter(this);
    label->setBuddy(txtFind);
    cmdFindNext = MakeToolButton(this, "cmdFindNext", text::kFindNextButton, text::kFindNextTip);
    cmdFindPrevious =
        MakeToolButton(this, "cmdFindPrevious", text::kFindPreviousButton, text::kFindPreviousTip);
    chkYoAsYe = new QCheckBox(text::kYoAsYeBox, this);
    chkYoAsYe->setObjectName(QStringLiteral("chkYoAsYe"));
    chkYoAsYe->setToolTip(text::kYoAsYeTip);
    chkYoAsYe->setAccessibleName(chkYoAsYe->toolTip());
    chkMatchCase = new QCheckBox(text::kMatchCaseBox, this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setToolTip(text::kMatchCaseTip);
    chkMatchCase->setAccessibleName(chkMatchCase->toolTip());
    lblFindStatus = new QLabel(txtFind);
    lblFindStatus->setObjectName(QStringLiteral("lblFindStatus"));
    // The label lies over the right end of the box; without this, clicks there would not reach the
    // box.
    lblFindStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblFindStatus->setForegroundRole(QPalette::PlaceholderText);
    PresentAsAlert(lblFindStatus);
    cmdFindClose = MakeToolButton(this, "cmdFindClose", QStringLiteral("×"), text::kCloseFindTip);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 3, 3, 3);
    rows->setSpacing(3);
    auto *layout = new QHBoxLayout;
    layout->setSpacing(4);
    rows->addLayout(layout);
    layout->addWidget(label);
    layout->addWidget(txtFind, 1);
    layout->addWidget(cmdFindNext);
    layout->addWidget(cmdFindPrevious);
    layout->addWidget(chkYoAsYe);
    layout->addWidget(chkMatchCase);
    layout->addWidget(cmdFindClose);
    replaceRow = new ReplaceRow(this);
    // Hidden explicitly, so that showing the bar does not show the row with it; openBar() decides
    // that.
    replaceRow->hide();
    rows->addWidget(replaceRow);
    // The two boxes begin one under the other.
    const int labels =
        std::max(label->sizeHint().width(), replaceRow->lblReplace->sizeHint().width());
    label->setMinimumWidth(labels);
    replaceRow->lblReplace->setMinimumWidth(labels);
    // Tab goes from the text to find to the new text, then to its buttons.
    setTabOrder(txtFind, replaceRow->txtReplace);
    setTabOrder(replaceRow->txtReplace, replaceRow->cmdReplace);
    setTabOrder(replaceRow->cmdReplace, replaceRow->cmdReplaceAll);
    setTabOrder(replaceRow->cmdReplaceAll, cmdFindNext);

    connect(cmdFindNext, &QToolButton::clicked, this, &FindBar::findNext);
    connect(cmdFindPrevious, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(cmdFindClose, &QToolButton::clicked, this, &FindBar::closeBar);
    // textEdited comes from the user's typing and not from setText(), so prepare(), conceal() and
    // reveal() can fill the box without starting a search.
    connect(txtFind, &QLineEdit::textEdited, this, &FindBar::onTextEdited);
    // Changing an option starts no search; it clears a status that belonged to the old options,
    // and the next search reads the new ones.
    connect(chkYoAsYe, &QCheckBox::toggled, this, [this] { setStatus(QString()); });
    connect(chkMatchCase, &QCheckBox::toggled, this, [this] { setStatus(QString()); });
    // The joined text is marked stale here and rebuilt when next asked for, so typing does not pay
    // for joining the document at each change.
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [this] { m_joinedValid = false; });
    // Esc acts while the keyboard is in the bar or one of its children; with the keyboard in the
    // text box this shortcut stays silent.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::closeBar);

    editor->installEventFilter(this);
    hide();
}

QString FindBar::needle() const {
    return txtFind->text();
}

SearchOptions FindBar::options() const {
    return {chkMatchCase->isChecked(), chkYoAsYe->isChecked()};
}

void FindBar::prepare(const QString &text, SearchOptions options) {
    txtFind->setText(text);
    chkMatchCase->setChecked(options.matchCase);
    chkYoAsYe->setChecked(options.yoAsYe);
    setStatus(QString());
}

void FindBar::conceal() {
    // A second call would save the emptied boxes over the kept texts and lose them.
    if (m_concealed)
        return;
    m_concealed = true;
    m_concealedNeedle = txtFind->text();
    m_concealedReplacement = replaceRow->txtReplace->text();
    // Set anew rather than cleared: clear() would keep it to undo.
    txtFind->setText(QString());
    replaceRow->txtReplace->setText(QString());
}

void FindBar::reveal() {
    if (!m_concealed)
        return;
    m_concealed = false;
    // Copies of their own: the wiped ones must not share their characters.
    txtFind->setText(QString(m_concealedNeedle.constData(), m_concealedNeedle.size()));
    replaceRow->txtReplace->setText(
        QString(m_concealedReplacement.constData(), m_concealedReplacement.size()));
    WipeString(m_concealedNeedle);
    WipeString(m_concealedReplacement);
}

void FindBar::open() {
    openBar(false);
}

void FindBar::openReplace() {
    openBar(true);
}

void FindBar::openBar(bool replacing) {
    // Comes before placeOnEditor(), whose height is taken from sizeHint() and has to include the
    // second row when it is shown.
    replaceRow->setVisible(replacing);
    const QString selected = m_editor->textCursor().selectedText();
    // selectedText() gives U+2029 between blocks rather than "\n", hence these two characters. A
    // selection that does not qualify leaves the earlier text in the box.
    if (!selected.isEmpty() && selected.size() <= kLongestPrefill &&
        !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QChar::LineSeparator))
        txtFind->setText(selected);
    setStatus(QString());
    placeOnEditor();
    show();
    raise();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    // Selected whole, so that typing replaces the old text while Enter searches for it again.
    txtFind->selectAll();
}

void FindBar::closeBar() {
    // The text and the options stay in the hidden bar, so F3 goes on searching after it is closed.
    hide();
    m_editor->setTopStrip(0);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext() {
    if (needle().isEmpty()) {
        // Keeps the replace row if it is on screen; otherwise the bar opens with the find row
        // alone.
        openBar(isVisible() && replaceRow->isVisible());
        return;
    }
    // Cursor positions count soft breaks and the joined text does not, so they are converted
    // first. Starting at the end of the selection passes over the match already selected.
    findFrom(joinedText().fromDocument(m_editor->textCursor().selectionEnd()),
             SearchDirection::Forward);
}

void FindBar::findPrevious() {
    if (needle().isEmpty()) {
        openBar(isVisible() && replaceRow->isVisible());
        return;
    }
    // Searching backward begins at the start of the selection, so the selected match is not found
    // again.
    findFrom(joinedText().fromDocument(m_editor->textCursor().selectionStart()),
             SearchDirection::Backward);
}

// Typing in the box finds from where the current match starts, so the match
// grows with the text typed.
void FindBar::onTextEdited() {
    if (needle().isEmpty()) {
        setStatus(QString());
        return;
    }
    // With "a" matched at 40, typing "b" searches from 40 again, so an "ab" standing there extends
    // the selection instead of being skipped.
    findFrom(joinedText().fromDocument(m_editor->textCursor().selectionStart()),
             SearchDirection::Forward);
}

bool FindBar::findFrom(qsizetype from, SearchDirection direction) {
    const JoinedText &joined = joinedText();
    const TextMatch match = TextMatcher(needle(), options()).find(joined.text, from, direction);
    // Without a match, the selection and the cursor stay where they were.
    if (!match.found()) {
        setStatus(text::kFindNotFound);
        return false;
    }
    setStatus(!match.wrapped                          ? QString()
              : direction == SearchDirection::Forward ? text::kFindWrappedToStart
                                                      : text::kFindWrappedToEnd);
    selectFound(match.position, match.length);
    return true;
}

void FindBar::selectFound(qsizetype position, qsizetype length) {
    const JoinedText &joined = joinedText();
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(joined.toDocument(position));
    // The end is taken from the last matched character plus one. If a soft break follows character
    // 499 and that character is at document position 499, this gives 500; converting 500 would
    // give 501 and select the break too. An empty match has no last character and becomes a bare
    // cursor.
    cursor.setPosition(length > 0 ? joined.toDocument(position + length - 1) + 1
                                  : joined.toDocument(position),
                       QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
}

void FindBar::showFound(qsizetype line, qsizetype column, const QString &needle,
                        SearchOptions options) {
    // Fills the bar first, so F3 repeats this search even when nothing is found below.
    prepare(needle, options);
    const JoinedText &joined = joinedText();
    // Lines end at paragraph breaks and at the breaks within a paragraph
    // that a bare LF became, as the search counts them.
    qsizetype lineStart = 0;
    for (qsizetype number = 1; number < line && lineStart < joined.text.size(); ++number) {
        qsizetype end = lineStart;
        while (end < joined.text.size() && joined.text[end] != QChar::ParagraphSeparator &&
               joined.text[end] != QChar::LineSeparator)
            ++end;
        lineStart = end + 1;
    }
    // When the last line has no break after it, end + 1 is one past the text's size and has to be
    // brought back.
    lineStart = std::min(lineStart, joined.text.size());
    const TextMatcher matcher(needle, options);
    const qsizetype at = std::min(lineStart + column, joined.text.size());
    TextMatch match = matcher.find(joined.text, at, SearchDirection::Forward, false);
    // A match that is not exactly at the column means the text has changed. The search then starts
    // over from the beginning of the line, so a match that moved left within it is still seen.
    if (!match.found() || match.position != at)
        match = matcher.find(joined.text, lineStart, SearchDirection::Forward, true);
    if (match.found())
        selectFound(match.position, match.length);
    else
        selectFound(lineStart, 0);
}

// Quietly, at the right end of the box, which keeps its text clear of it.
void FindBar::setStatus(const QString &status) {
    lblFindStatus->setText(status);
    // The size has to fit the new text before the position and the margin are worked out from it;
    // a label 80 wide leaves a margin of 86.
    lblFindStatus->adjustSize();
    const QRect box = txtFind->rect();
    lblFindStatus->move(box.right() - 4 - lblFindStatus->width(),
                        (box.height() - lblFindStatus->height()) / 2);
    lblFindStatus->setVisible(!status.isEmpty());
    txtFind->setTextMargins(0, 0, status.isEmpty() ? 0 : lblFindStatus->width() + 6, 0);
    if (status == text::kFindNotFound)
        Announce(lblFindStatus);
}

// Returns the cached text, joining the document again if it has changed. The reference is to a
// member that a later call may refill, so positions taken from it do not outlast an edit.
const JoinedText &FindBar::joinedText() {
    if (!m_joinedValid) {
        m_joined = JoinSoftBreaks(*m_editor->document());
        m_joinedValid = true;
    }
    return m_joined;
}

// Across the top of the text area, in a strip the text box keeps free.
void FindBar::placeOnEditor() {
    const int height = sizeHint().height();
    // The strip is reserved before the viewport's geometry is read, because the bar's place is
    // worked out from the lowered top: with a strip of 34 and the viewport at 35, the bar goes to
    // 1.
    m_editor->setTopStrip(height);
    const QRect area = m_editor->viewport()->geometry();
    setGeometry(area.left(), area.top() - height, area.width(), height);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event) {
    // Widening or narrowing the text box lays the bar out again; a hidden bar is skipped, since
    // placing it would reserve the strip.
    if (watched == m_editor && event->type() == QEvent::Resize && isVisible())
        placeOnEditor();
    // Setting the same status again moves the label to the box's new right end.
    if (watched == txtFind && event->type() == QEvent::Resize)
        setStatus(lblFindStatus->text());
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            // Enter is consumed here and does not reach the line edit.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

FindActions InstallFindShortcuts(QWidget *window, FindBar *bar) {
    auto add = [&](const char *name, const QString &text, const QKeySequence &keys,
                   void (FindBar::*action)()) {
        auto *item = new QAction(text, window);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window makes its keys work even when no menu holds it. The
        // window owns the action, and the connection ends with the bar.
        window->addAction(item);
        QObject::connect(item, &QAction::triggered, bar, action);
        return item;
    };
    FindActions actions;
    actions.find =
        add("mnuItemFind", text::kFindItem, QKeySequence(Qt::CTRL | Qt::Key_F), &FindBar::open);
    actions.findNext =
        add("mnuItemFindNext", text::kFindNextItem, QKeySequence(Qt::Key_F3), &FindBar::findNext);
    actions.findPrevious = add("mnuItemFindPrevious", text::kFindPreviousItem,
                               QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::findPrevious);
    actions.replace = add("mnuItemReplace", text::kReplaceItem, QKeySequence(Qt::CTRL | Qt::Key_H),
                          &FindBar::openReplace);
    return actions;
}

} // namespace vornak
