// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmCompare.h"

#include "formkit.h"
#include "session.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/text/line_diff.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "platform/theme_colours.h"
#include "platform/toolkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace vornak {
namespace {

// The lines one side lacks: the document's in pale red, the copy's in pale
// green, as comparing programs mark what went and what came.
const QColor kDocumentOnly(0xFF, 0xC8, 0xC8);
const QColor kCopyOnly(0xC8, 0xF0, 0xC8);

QPlainTextEdit *MakeTextView(QWidget *parent, const char *name, const QString &accessible) {
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setReadOnly(true);
    // Without wrapping, each line takes one row, so equal scroll positions mean equal line numbers
    // on the two sides.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setAccessibleName(accessible);
    view->setTabChangesFocus(true);
    // The marks set only a background, so the text colour has to suit pale colours under a dark
    // theme too.
    SetBackgroundAndText(view, QColor(0xFF, 0xFF, 0xFF));
    return view;
}

QPushButton *MakeAction(QWidget *parent, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons outside a QDialog are not auto-default by themselves; with this set, Enter
    // presses the one that has the focus.
    button->setAutoDefault(true);
    return button;
}

// Puts `text` into `view` with its lines that `changed` says in `colour`.
void ShowMarked(QPlainTextEdit *view, const QStringList &lines, const std::vector<bool> &changed,
                const QColor &colour) {
    // Each line becomes one text block, so block i, lines[i] and changed[i] belong together. The
    // marks below depend on that.
    view->setPlainText(lines.join(QLatin1Char('\n')));
    QList<QTextEdit::ExtraSelection> marks;
    QTextBlock block = view->document()->firstBlock();
    // Stops at the end of the shorter of flags and blocks. An empty text still has one block, but
    // with no flags nothing is marked. Flags of {false, true, false} colour the second line only.
    for (size_t i = 0; i < changed.size() && block.isValid(); ++i, block = block.next()) {
        if (!changed[i])
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(colour);
        // The cursor selects nothing; this property makes the colour fill the whole row, so an
        // empty line that differs is visible as well.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    // Replaces the marks of the text shown before, also when the new list is empty. The marks lie
    // over the document and do not alter it.
    view->setExtraSelections(marks);
}

} // namespace

frmCompare::frmCompare(Session &session) : m_session(session) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowFlag(Qt::Window);
    setWindowIcon(ProgramIcon());
    setFont(DefaultControlFont());
    resize(TwipsToPixels(12000), TwipsToPixels(7000));

    lblHint = new QLabel(text::kCompareHint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblDocument = new QLabel(this);
    lblDocument->setObjectName(QStringLiteral("lblDocument"));
    lblCopy = new QLabel(this);
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    txtDocument = MakeTextView(this, "txtDocument", text::kDocumentTextName);
    txtCopy = MakeTextView(this, "txtCopy", text::kDocumentTextName);
    lblDocument->setBuddy(txtDocument);
    lblCopy->setBuddy(txtCopy);

    cmdKeepDocument = MakeAction(this, "cmdKeepDocument", text::kKeepDocumentButton);
    cmdKeepCopy = MakeAction(this, "cmdKeepCopy", text::kKeepCopyButton);
    cmdKeepBoth = MakeAction(this, "cmdKeepBoth", text::kKeepBothButton);
    cmdOpenCopy = MakeAction(this, "cmdOpenCopy", text::kOpenCopyButton);
    cmdClose = MakeAction(this, "cmdClose", text::kCompareCloseButton);
    cmdKeepDocument->setToolTip(text::kKeepDocumentTip);
    cmdKeepCopy->setToolTip(text::kKeepCopyTip);
    cmdKeepBoth->setToolTip(text::kKeepBothTip);
    cmdOpenCopy->setToolTip(text::kOpenCopyTip);
    connect(cmdKeepDocument, &QPushButton::clicked, this, &frmCompare::KeepDocument);
    connect(cmdKeepCopy, &QPushButton::clicked, this, &frmCompare::KeepCopy);
    connect(cmdKeepBoth, &QPushButton::clicked, this, &frmCompare::KeepBoth);
    connect(cmdOpenCopy, &QPushButton::clicked, this, &frmCompare::OpenCopy);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The two texts scroll together, line for line as far as they go.
    connect(txtDocument->verticalScrollBar(), &QScrollBar::valueChanged,
            txtCopy->verticalScrollBar(), &QScrollBar::setValue);
    connect(txtCopy->verticalScrollBar(), &QScrollBar::valueChanged,
            txtDocument->verticalScrollBar(), &QScrollBar::setValue);

    auto *texts = new QHBoxLayout;
    // Equal stretch gives both sides the same share of the width, and within a side the view takes
    // the height its label leaves.
    for (auto [label, view] : {std::pair{lblDocument, txtDocument}, std::pair{lblCopy, txtCopy}}) {
        auto *side = new QVBoxLayout;
        side->addWidget(label);
        side->addWidget(view, 1);
        texts->addLayout(side, 1);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {cmdKeepDocument, cmdKeepCopy, cmdKeepBoth, cmdOpenCopy})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    QWidget *order[] = {txtDocument, txtCopy,     cmdKeepDocument, cmdKeepCopy,
                        cmdKeepBoth, cmdOpenCopy, cmdClose};
    // Each call links just one pair, so the pairs are chained from first to last: seven widgets
    // need six calls.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);
}

frmCompare::~frmCompare() = default;

// Both files are read before anything in the window changes, so a failure leaves an earlier
// comparison, and the m_copy its buttons act on, as they were.
bool frmCompare::ShowCopy(const ListedDocument &copy) {
    VaultService &vault = m_session.vault();
    Result<OpenedDocument> copyText = vault.open(copy.name);
    if (!copyText.ok()) {
        ShowDecipherFailure(copyText, vault.shownPath(copy.name));
        return false;
    }
    Result<OpenedDocument> documentText = vault.open(copy.copyOf);
    // A copy whose document is gone shows beside nothing.
    if (!documentText.ok() && documentText.fault != Fault::NotFound) {
        ShowDecipherFailure(documentText, vault.shownPath(copy.copyOf));
        return false;
    }
    // The buttons take their file names from here, so this has to match the texts shown.
    m_copy = copy;
    setWindowTitle(text::CompareTitle(copy.copyOf));
    lblDocument->setText(documentText.ok() ? text::CompareDocumentLabel(copy.copyOf)
                                           : text::CompareDocumentGoneLabel(copy.copyOf));
    lblCopy->setText(text::CompareCopyLabel(CopyMarkShown(copy.mark)));
    lblCopy->setToolTip(copy.name);
    showTexts(documentText.value.text.get(), copyText.value.text.get());
    // Centred only when it was hidden: a window still open stays where the user put it.
    if (!isVisible())
        CentreOnScreen(this);
    show();
    raise();
    activateWindow();
    txtCopy->setFocus();
    return true;
}

void frmCompare::showTexts(const QString &document, const QString &copy) {
    // Each side gets flags for its own lines, so the two lists may differ in length.
    const QStringList left = TextLines(document), right = TextLines(copy);
    const LineDiff diff = DiffLines(left, right);
    ShowMarked(txtDocument, left, diff.leftChanged, kDocumentOnly);
    ShowMarked(txtCopy, right, diff.rightChanged, kCopyOnly);
}

void frmCompare::Forget() {
    // Hidden first, so the user does not see the texts being emptied. m_copy is left as it is.
    hide();
    txtDocument->setExtraSelections({});
    txtCopy->setExtraSelections({});
    txtDocument->clear();
    txtCopy->clear();
}

bool frmCompare::mayChange() {
    // Both names count, since the buttons delete or rename the copy and may replace the document.
    // Either change would pull the file from under the editor.
    const bool open = m_session.hasDocument() && (m_session.document().name == m_copy.name ||
                                                  m_session.document().name == m_copy.copyOf);
    if (open) {
        MsgBox(text::kCloseDocumentFirst, Buttons::Ok, Icon::Information);
        return false;
    }
    return true;
}

void frmCompare::done() {
    // The signal goes out before the texts are cleared; slots connected directly have finished by
    // the time Forget() runs.
    emit documentsChanged();
    Forget();
}

void frmCompare::KeepDocument() {
    // mayChange() comes first, so no question is asked about something that would be refused
    // anyway. No is the default answer, so a stray Enter deletes nothing.
    if (!mayChange() || MsgBox(text::KeepDocumentQuestion(m_copy.copyOf), Buttons::YesNoDefaultNo,
                               Icon::Question, text::kDeleteTitle) != Answer::Yes)
        return;
    // A copy that is already gone is the result the user asked for, so NotFound counts as success.
    // After other failures the window stays open for another try.
    if (const Outcome removed = m_session.vault().remove(m_copy.name);
        !removed.ok() && removed.fault != Fault::NotFound) {
        MsgBox(text::kDeleteFailed + CRLF2 + removed.why, Buttons::Ok, Icon::Critical);
        return;
    }
    done();
}

void frmCompare::KeepCopy() {
    if (!mayChange() || MsgBox(text::KeepCopyQuestion(m_copy.copyOf), Buttons::YesNoDefaultNo,
                               Icon::Question, text::kKeepCopyTitle) != Answer::Yes)
        return;
    // One rename: the copy takes the document's place at once.
    if (const Outcome renamed = m_session.vault().rename(m_copy.name, m_copy.copyOf);
        !renamed.ok()) {
        // NotFound is a failure here, unlike in KeepDocument(): without the copy there is nothing
        // to take the document's place.
        MsgBox(text::kRenameFailed + CRLF2 + renamed.why, Buttons::Ok, Icon::Critical);
        return;
    }
    done();
}

void frmCompare::KeepBoth() {
    if (!mayChange())
        return;
    VaultService &vault = m_session.vault();
    QString base = m_copy.copyOf;
    // chop() removes that many characters without looking at them, so copyOf has to end in the
    // document extension.
    base.chop(text::kDocumentExtension.size());
    const QString typed = InputBox(text::kCopyNamePrompt, text::kRenameTitle, text::CopyName(base));
    // An empty answer ends it without a message, and nothing has been changed yet.
    if (typed.isEmpty())
        return;
    const Result<QString> name = vault.newName(typed);
    // Holds the first reason against the name; each later step runs only while there is none, and
    // name.value is used only after newName() succeeded.
    QString refused = name.why;
    // KeepCopy() counts on rename() taking the place of an existing document, so a name in use
    // must be refused before rename() is called.
    if (name.ok() && vault.occupied(name.value))
        refused = text::NameTakenChooseAnother(name.value);
    if (refused.isEmpty()) {
        if (const Outcome renamed = vault.rename(m_copy.name, name.value); !renamed.ok())
            refused = renamed.why;
    }
    if (!refused.isEmpty()) {
        MsgBox(text::kRenameFailed + CRLF2 + refused, Buttons::Ok, Icon::Critical);
        return;
    }
    done();
}

void frmCompare::OpenCopy() {
    // Stricter than mayChange(): whichever document is open stands in the way, as the editor holds
    // one at a time.
    if (m_session.hasDocument()) {
        MsgBox(text::kOneDocumentOpen, Buttons::Ok, Icon::Information);
        return;
    }
    // Taken as a copy of its own, so the name stays the same even if a slot shows another
    // comparison and replaces m_copy.
    const QString name = m_copy.name;
    // The window is hidden and emptied before the request goes out, so it is out of the way when
    // the editor opens.
    Forget();
    emit openRequested(name);
}

} // namespace vornak
