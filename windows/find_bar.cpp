// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "find_bar.h"

#include "core/report/messages.h"
#include "core/system/secret.h"
#include "platform/theme_colours.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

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

    auto *label = new QLabel(QStringLiteral("Найти:"), this);
    label->setObjectName(QStringLiteral("lblFind"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Найти"));
    txtFind->setMinimumWidth(150);
    txtFind->installEventFilter(this);
    label->setBuddy(txtFind);
    cmdFindNext = MakeToolButton(this, "cmdFindNext", QStringLiteral("Далее"),
                                 QStringLiteral("Найти следующее (F3)"));
    cmdFindPrevious = MakeToolButton(this, "cmdFindPrevious", QStringLiteral("Назад"),
                                     QStringLiteral("Найти предыдущее (Shift+F3)"));
    chkYoAsYe = new QCheckBox(QStringLiteral("ё = е"), this);
    chkYoAsYe->setObjectName(QStringLiteral("chkYoAsYe"));
    chkYoAsYe->setToolTip(QStringLiteral("Искать «е» и «ё» как одну букву"));
    chkYoAsYe->setAccessibleName(chkYoAsYe->toolTip());
    chkMatchCase = new QCheckBox(QStringLiteral("Аа"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setToolTip(QStringLiteral("С учётом регистра"));
    chkMatchCase->setAccessibleName(chkMatchCase->toolTip());
    lblFindStatus = new QLabel(txtFind);
    lblFindStatus->setObjectName(QStringLiteral("lblFindStatus"));
    lblFindStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblFindStatus->setForegroundRole(QPalette::PlaceholderText);
    cmdFindClose =
        MakeToolButton(this, "cmdFindClose", QStringLiteral("×"), QStringLiteral("Закрыть (Esc)"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    layout->setSpacing(4);
    layout->addWidget(label);
    layout->addWidget(txtFind, 1);
    layout->addWidget(cmdFindNext);
    layout->addWidget(cmdFindPrevious);
    layout->addWidget(chkYoAsYe);
    layout->addWidget(chkMatchCase);
    layout->addWidget(cmdFindClose);

    connect(cmdFindNext, &QToolButton::clicked, this, &FindBar::findNext);
    connect(cmdFindPrevious, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(cmdFindClose, &QToolButton::clicked, this, &FindBar::closeBar);
    connect(txtFind, &QLineEdit::textEdited, this, &FindBar::onTextEdited);
    connect(chkYoAsYe, &QCheckBox::toggled, this, [this] { setStatus(QString()); });
    connect(chkMatchCase, &QCheckBox::toggled, this, [this] { setStatus(QString()); });
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [this] { m_joinedValid = false; });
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

void FindBar::conceal() {
    if (m_concealed)
        return;
    m_concealed = true;
    m_concealedNeedle = txtFind->text();
    // Set anew rather than cleared: clear() would keep it to undo.
    txtFind->setText(QString());
}

void FindBar::reveal() {
    if (!m_concealed)
        return;
    m_concealed = false;
    // A copy of its own: the wiped one must not share its characters.
    txtFind->setText(QString(m_concealedNeedle.constData(), m_concealedNeedle.size()));
    WipeString(m_concealedNeedle);
}

void FindBar::open() {
    const QString selected = m_editor->textCursor().selectedText();
    if (!selected.isEmpty() && selected.size() <= kLongestPrefill &&
        !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QChar::LineSeparator))
        txtFind->setText(selected);
    setStatus(QString());
    placeOnEditor();
    show();
    raise();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
}

void FindBar::closeBar() {
    hide();
    m_editor->setTopStrip(0);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext() {
    if (needle().isEmpty()) {
        open();
        return;
    }
    findFrom(joinedText().fromDocument(m_editor->textCursor().selectionEnd()),
             SearchDirection::Forward);
}

void FindBar::findPrevious() {
    if (needle().isEmpty()) {
        open();
        return;
    }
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
    findFrom(joinedText().fromDocument(m_editor->textCursor().selectionStart()),
             SearchDirection::Forward);
}

bool FindBar::findFrom(qsizetype from, SearchDirection direction) {
    const JoinedText &joined = joinedText();
    const TextMatch match = TextMatcher(needle(), options()).find(joined.text, from, direction);
    if (!match.found()) {
        setStatus(text::kFindNotFound);
        return false;
    }
    setStatus(!match.wrapped                          ? QString()
              : direction == SearchDirection::Forward ? text::kFindWrappedToStart
                                                      : text::kFindWrappedToEnd);
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(joined.toDocument(match.position));
    cursor.setPosition(joined.toDocument(match.position + match.length - 1) + 1,
                       QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
    return true;
}

// Quietly, at the right end of the box, which keeps its text clear of it.
void FindBar::setStatus(const QString &status) {
    lblFindStatus->setText(status);
    lblFindStatus->adjustSize();
    const QRect box = txtFind->rect();
    lblFindStatus->move(box.right() - 4 - lblFindStatus->width(),
                        (box.height() - lblFindStatus->height()) / 2);
    lblFindStatus->setVisible(!status.isEmpty());
    txtFind->setTextMargins(0, 0, status.isEmpty() ? 0 : lblFindStatus->width() + 6, 0);
}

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
    m_editor->setTopStrip(height);
    const QRect area = m_editor->viewport()->geometry();
    setGeometry(area.left(), area.top() - height, area.width(), height);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_editor && event->type() == QEvent::Resize && isVisible())
        placeOnEditor();
    if (watched == txtFind && event->type() == QEvent::Resize)
        setStatus(lblFindStatus->text());
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void InstallFindShortcuts(QWidget *window, FindBar *bar) {
    auto add = [&](const QKeySequence &keys, void (FindBar::*action)()) {
        auto *shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, bar, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_F), &FindBar::open);
    add(QKeySequence(Qt::Key_F3), &FindBar::findNext);
    add(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::findPrevious);
}

} // namespace vornak
