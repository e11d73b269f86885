// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_dialogs.h"

#include "toolkit.h"

#include "core/report/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>
#include <vector>

namespace vornak {
namespace {

QMessageBox::Icon ToQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

std::vector<Answer> AnswersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
    case Buttons::YesNoCancelDefaultNo:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

std::pair<QString, QMessageBox::ButtonRole> CaptionOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return {text::kOkButton, QMessageBox::AcceptRole};
    case Answer::Cancel:
        return {text::kCancelButton, QMessageBox::RejectRole};
    case Answer::Retry:
        return {text::kRetryButton, QMessageBox::AcceptRole};
    case Answer::Yes:
        return {text::kYesButton, QMessageBox::YesRole};
    case Answer::No:
        return {text::kNoButton, QMessageBox::NoRole};
    }
    return {text::kOkButton, QMessageBox::AcceptRole};
}

// QMessageBox wraps any line it finds wide; the program's messages are laid
// out line by line (the help lists one key a line), so keep each line whole
// while it fits on the screen.
void KeepLinesWhole(QMessageBox &box, const QString &text) {
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    // QMessageBox itself grows no wider than its screen less 480 pixels, at
    // most 1000, with room for the icon: a wider label would be cut off at
    // the box's edge, so a longer line is left for the box to wrap.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int boxLimit = qMin(screen ? screen->availableGeometry().width() - 480 : 800, 1000);
    const int limit = boxLimit - 120;
    if (widest + 2 <= limit)
        label->setMinimumWidth(widest + 2);
}

// A box without a title of its own shows the spaced-out application title,
// which a screen reader would spell letter by letter: it hears the name.
void NameForScreenReader(QWidget &box, const QString &title) {
    if (title == kAppTitle)
        box.setAccessibleName(text::kProductName);
}

// Ctrl+C copies a box's text, as a user copies an error message to pass it
// on; the keys the help lists, for one.
class CopyTextOnCtrlC final : public QObject {
public:
    CopyTextOnCtrlC(QMessageBox &box) : QObject(&box), m_box(box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(m_box.text());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox &m_box;
};

} // namespace

Answer QtDialogService::messageBox(const QString &text, Buttons buttons, Icon icon,
                                   const QString &title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setTextFormat(Qt::PlainText);
    KeepLinesWhole(box, box.text());
    NameForScreenReader(box, title);
    new CopyTextOnCtrlC(box);
    box.setIcon(ToQtIcon(icon));
    const std::vector<Answer> answers = AnswersOf(buttons);
    std::vector<std::pair<QAbstractButton *, Answer>> made;
    for (Answer answer : answers) {
        const auto [caption, role] = CaptionOf(answer);
        QPushButton *button = box.addButton(caption, role);
        made.emplace_back(button, answer);
        if (answer == Answer::Cancel)
            box.setEscapeButton(button);
    }
    for (const auto &[button, answer] : made)
        if (answer == DefaultAnswer(buttons))
            box.setDefaultButton(static_cast<QPushButton *>(button));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &[button, answer] : made)
        if (button == clicked)
            return answer;
    // Closed without a button: Cancel where there is one, otherwise the
    // safe answer of the box.
    for (Answer answer : answers)
        if (answer == Answer::Cancel)
            return Answer::Cancel;
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No
                                                                           : Answer::Ok;
}

QString QtDialogService::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    NameForScreenReader(dialog, title);
    FitTitle(&dialog, title);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(text::kOkButton);
    dialog.setCancelButtonText(text::kCancelButton);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtDialogService::passwordBox(const QString &prompt, const QString &title) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    NameForScreenReader(dialog, title);
    FitTitle(&dialog, title);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(text::kOkButton);
    dialog.setCancelButtonText(text::kCancelButton);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

void QtDialogService::progressBox(const QString &text, const QString &title, int done, int total) {
    if (!m_progress) {
        // No Cancel: the operation it shows runs to its end.
        m_progress = new QProgressDialog(QApplication::activeWindow());
        m_progress->setCancelButton(nullptr);
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setMinimumDuration(0);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
    }
    m_progress->setWindowTitle(title);
    m_progress->setLabelText(text);
    NameForScreenReader(*m_progress, title);
    FitTitle(m_progress, title);
    m_progress->setMaximum(std::max(total, 1));
    m_progress->setValue(std::min(done, std::max(total, 1)));
    // The work runs on between the calls: the box is drawn, text and all,
    // before it goes on, or it stands empty until the next step.
    if (!m_progress->isVisible())
        ShowAndDraw(m_progress);
    else
        m_progress->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (done >= total)
        delete m_progress.data();
}

} // namespace vornak
