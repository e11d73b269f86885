// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "platform/qt_dialogs.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace vornak;
using namespace vornak::test;

// Shows the Qt dialogs for real and answers each blocking one from within: a callback registered
// with WhenModalShown reads the box, then clicks, closes or types, and the value the dialog call
// returns is compared afterwards. The callback has to be registered before the call that blocks.
// What it read travels out through local variables captured by reference, because the checks run
// once the box is done. The data-driven tests pass Qt's icon type as a column, which is why it is
// declared as a metatype here.
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// Searches the whole widget tree below the box, so buttons nested in a button box are found too.
// Hidden buttons are left out: the list stands for what the user can press.
QStringList Captions(QWidget *box) {
    QStringList captions;
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
        if (button->isVisible())
            captions << button->text();
    // The layout order of dialog buttons depends on the platform's style, so the order is made
    // fixed. QString sorts by character code: "ОК" comes before "Отмена", as a capital "К"
    // precedes a small "т".
    std::sort(captions.begin(), captions.end());
    return captions;
}

// The caption has to match exactly, so a mnemonic ampersand left in a button's text would make the
// search fail. Gives nullptr when no visible button matches, which the caller must check.
QAbstractButton *ButtonCaptioned(QWidget *box, const QString &caption) {
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text() == caption)
            return button;
    return nullptr;
}

// "click:<caption>", "close" (the title bar's close button), "escape", "enter".
void Perform(QWidget *box, const QString &action) {
    // The prefix "click:" is six characters long, so "click:Нет" leaves "Нет" as the caption to
    // look for.
    if (action.startsWith("click:")) {
        QAbstractButton *button = ButtonCaptioned(box, action.mid(6));
        // A failed check returns from this helper alone; the callback that called it goes on.
        QVERIFY2(button, qPrintable(action));
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (action == "close") {
        // Sends the widget a close event without pressing a button, so the answer comes from what
        // the dialog makes of being dismissed.
        box->close();
    } else if (action == "escape") {
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (action == "enter") {
        // The key goes to the box itself, not to the widget with the focus, so it is the dialog's
        // default button that Return presses.
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        // A misspelt action in a data row fails with its name instead of leaving the box
        // unanswered without a word.
        QFAIL(qPrintable("unknown action " + action));
    }
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row, not just once per test function, so each row starts
    // with the service newly installed.
    void init() { m_install = std::make_unique<ScopedDialogService>(&m_dialogs); }
    // Runs after a failed row as well, so one row's installation does not reach into the next.
    void cleanup() { m_install.reset(); }

    // Each row pairs a set of buttons with one user action and gives the answer expected. The
    // captions are repeated in the row so that a surplus or missing button is noticed whatever the
    // action was.
    void messageBox_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("captions");
        // The order within these lists is free, since both sides are sorted before they are
        // compared.
        const QStringList ok{"ОК"}, okCancel{"Отмена", "ОК"}, yesNo{"Да", "Нет"},
            yesNoCancel{"Да", "Нет", "Отмена"}, retryCancel{"Отмена", "Повтор"};
        QTest::newRow("OK") << Buttons::Ok << "click:ОК" << Answer::Ok << ok;
        // With a single button there is nothing else to answer, so closing the box counts as
        // pressing it.
        QTest::newRow("OK closed") << Buttons::Ok << "close" << Answer::Ok << ok;
        QTest::newRow("OK/Cancel: OK") << Buttons::OkCancel << "click:ОК" << Answer::Ok << okCancel;
        QTest::newRow("OK/Cancel: Cancel")
            << Buttons::OkCancel << "click:Отмена" << Answer::Cancel << okCancel;
        QTest::newRow("OK/Cancel closed")
            << Buttons::OkCancel << "close" << Answer::Cancel << okCancel;
        QTest::newRow("OK/Cancel: Esc")
            << Buttons::OkCancel << "escape" << Answer::Cancel << okCancel;
        QTest::newRow("Yes/No: Yes") << Buttons::YesNo << "click:Да" << Answer::Yes << yesNo;
        QTest::newRow("Yes/No: No") << Buttons::YesNo << "click:Нет" << Answer::No << yesNo;
        // There is no Cancel in this set, so closing has to end in the answer that does nothing:
        // No.
        QTest::newRow("Yes/No closed is No") << Buttons::YesNo << "close" << Answer::No << yesNo;
        QTest::newRow("Yes/No: Enter is Yes") << Buttons::YesNo << "enter" << Answer::Yes << yesNo;
        // A question whose "Да" destroys something: Enter keeps the data.
        QTest::newRow("destructive: Enter is No")
            << Buttons::YesNoDefaultNo << "enter" << Answer::No << yesNo;
        // Both keys lead to No here; "Да" takes a deliberate click, as in the row that follows.
        QTest::newRow("destructive: Esc is No")
            << Buttons::YesNoDefaultNo << "escape" << Answer::No << yesNo;
        QTest::newRow("destructive: Yes")
            << Buttons::YesNoDefaultNo << "click:Да" << Answer::Yes << yesNo;
        QTest::newRow("Yes/No/Cancel: No")
            << Buttons::YesNoCancel << "click:Нет" << Answer::No << yesNoCancel;
        QTest::newRow("Yes/No/Cancel closed")
            << Buttons::YesNoCancel << "close" << Answer::Cancel << yesNoCancel;
        QTest::newRow("Yes/No/Cancel: Esc")
            << Buttons::YesNoCancel << "escape" << Answer::Cancel << yesNoCancel;
        QTest::newRow("Yes/No/Cancel: Enter is Yes")
            << Buttons::YesNoCancel << "enter" << Answer::Yes << yesNoCancel;
        // "Нет" keeps both: Enter gives it.
        QTest::newRow("keeping both: Enter is No")
            << Buttons::YesNoCancelDefaultNo << "enter" << Answer::No << yesNoCancel;
        // The two keys part ways in this set: Enter gives No, the default, while Esc gives Cancel.
        // A change that ties the escape button to the default one would show here.
        QTest::newRow("keeping both: Esc is Cancel")
            << Buttons::YesNoCancelDefaultNo << "escape" << Answer::Cancel << yesNoCancel;
        QTest::newRow("Retry/Cancel: Retry")
            << Buttons::RetryCancel << "click:Повтор" << Answer::Retry << retryCancel;
        QTest::newRow("Retry/Cancel: Enter is Retry")
            << Buttons::RetryCancel << "enter" << Answer::Retry << retryCancel;
        QTest::newRow("Retry/Cancel closed")
            << Buttons::RetryCancel << "close" << Answer::Cancel << retryCancel;
    }
    // MsgBox does not return until the callback has dealt with the box, so `seen` is filled by the
    // time it is compared.
    void messageBox() {
        QFETCH(Buttons, buttons);
        QFETCH(QString, action);
        QFETCH(Answer, answer);
        QFETCH(QStringList, captions);
        // Stays empty if the callback never runs, and no row expects an empty list, so that case
        // fails too.
        QStringList seen;
        WhenModalShown([&](QWidget *box) {
            // The captions are read before the action, because buttons of a closed box are no
            // longer visible and would be skipped.
            seen = Captions(box);
            Perform(box, action);
        });
        QCOMPARE(MsgBox(QStringLiteral("Вопрос?"), buttons, Icon::Question), answer);
        // The rows list their captions in reading order: {"Отмена", "ОК"} becomes {"ОК",
        // "Отмена"}, the order Captions gives.
        std::sort(captions.begin(), captions.end());
        QCOMPARE(seen, captions);
    }

    // An empty title stands for "none given" and is expected to show up as the program's own
    // spaced-out title; a title that is given appears unchanged.
    void textIconAndTitle_data() {
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("no icon, no title")
            << Icon::None << QMessageBox::NoIcon << QString() << "V O R N A K";
        QTest::newRow("critical") << Icon::Critical << QMessageBox::Critical << "Ошибка"
                                  << "Ошибка";
        QTest::newRow("question") << Icon::Question << QMessageBox::Question << QString()
                                  << "V O R N A K";
        QTest::newRow("exclamation") << Icon::Exclamation << QMessageBox::Warning << "Внимание"
                                     << "Внимание";
        QTest::newRow("information")
            << Icon::Information << QMessageBox::Information << QString() << "V O R N A K";
    }
    void textIconAndTitle() {
        QFETCH(Icon, icon);
        QFETCH(QMessageBox::Icon, shown);
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        // Copies are taken while the box is on screen, as the test has no pointer to it outside
        // the callback.
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QString seenTitle, seenText, seenName;
        WhenModalShown([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            seenIcon = box->icon();
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenName = box->accessibleName();
            box->close();
        });
        // Parts of a message are separated by CR LF; "<b>" is text, not markup.
        MsgBox(QStringLiteral("Первая <b>строка</b>") + CRLF2 + QStringLiteral("Описание: x"),
               Buttons::Ok, icon, title);
        QCOMPARE(seenIcon, shown);
        QCOMPARE(seenTitle, shownTitle);
        // The doubled CR LF arrives as two plain line feeds, and the tags come back character for
        // character, not escaped.
        QCOMPARE(seenText, QStringLiteral("Первая <b>строка</b>\n\nОписание: x"));
        // A screen reader hears the spaced-out title as the name it spells.
        QCOMPARE(seenName, title.isEmpty() ? QStringLiteral("Vornak") : QString());
    }

    // Cancel, close and Esc give an empty result even where a default was offered: "Заметки" with
    // "abc" typed after it and the box closed yields nothing, not the default.
    void inputBox_data() {
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");
        QTest::newRow("typed, OK") << QString() << "Новый документ 1"
                                   << "click:ОК"
                                   << "Новый документ 1";
        QTest::newRow("typed, Enter") << QString() << "abc"
                                      << "enter"
                                      << "abc";
        QTest::newRow("default kept") << "Заметки" << QString() << "click:ОК"
                                      << "Заметки";
        QTest::newRow("default added to") << "Заметки"
                                          << " 2"
                                          << "enter"
                                          << "Заметки 2";
        QTest::newRow("typed, Cancel") << QString() << "abc"
                                       << "click:Отмена" << QString();
        QTest::newRow("typed, closed") << "Заметки"
                                       << "abc"
                                       << "close" << QString();
        QTest::newRow("typed, Esc") << QString() << "abc"
                                    << "escape" << QString();
    }
    void inputBox() {
        QFETCH(QString, defaultText);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, result);
        QString prompt, title, shownDefault;
        QStringList captions;
        WhenModalShown([&](QWidget *widget) {
            auto *dialog = qobject_cast<QInputDialog *>(widget);
            QVERIFY(dialog);
            prompt = dialog->labelText();
            title = dialog->windowTitle();
            captions = Captions(dialog);
            auto *edit = dialog->findChild<QLineEdit *>();
            QVERIFY(edit);
            // Read before the typing, since afterwards the field holds the default and the typed
            // text together.
            shownDefault = edit->text();
            // Moves the cursor to the end and drops any selection. If the default text were
            // selected, typing " 2" would replace it and give " 2" instead of "Заметки 2".
            edit->end(false);
            TypeText(edit, typed);
            Perform(dialog, action);
        });
        QCOMPARE(InputBox(QStringLiteral("Имя документа:") + CRLF + QStringLiteral("(без .vnk)"),
                          QString(), defaultText),
                 result);
        QCOMPARE(prompt, QStringLiteral("Имя документа:\n(без .vnk)"));
        QCOMPARE(title, kAppTitle);
        QCOMPARE(shownDefault, defaultText);
        // No sorting is needed on this side: the list is already written in the order Captions
        // produces.
        QCOMPARE(captions, (QStringList{"ОК", "Отмена"}));
    }

    // The password box and the progress box are wide enough for their long
    // titles, and the progress box shows its text from its first moment.
    void longTitlesFit() {
        const QString title = QStringLiteral("Запечатывание хранилища");
        int passwordWidth = 0, titleWidth = 0;
        WhenModalShown([&](QWidget *dialog) {
            passwordWidth = dialog->width();
            // The title is measured in bold as a wide estimate of a title bar's font; the 100
            // pixels added in the checks leave room beside the text.
            QFont font = dialog->font();
            font.setBold(true);
            titleWidth = QFontMetrics(font).horizontalAdvance(title);
            dialog->close();
        });
        // The password returned is of no interest; the call is made for the width the callback
        // records.
        PasswordBox(QStringLiteral("Прежний пароль: "), title);
        QVERIFY2(passwordWidth > titleWidth + 100,
                 qPrintable(QStringLiteral("%1 for %2").arg(passwordWidth).arg(titleWidth)));

        ProgressBox(QStringLiteral("Запечатано 0 из 3"), 0, 3, title);
        // ProgressBox returns while its box stays open, so no callback is needed: the box is
        // picked up as the active modal widget.
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        QVERIFY(progress);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->labelText(), "Запечатано 0 из 3");
        QVERIFY(progress->width() > titleWidth + 100);
        // No event loop runs between the call and this check, so the window must have come on
        // screen before ProgressBox returned. A box merely marked visible would not pass.
        QVERIFY(progress->windowHandle() && progress->windowHandle()->isExposed());
        // The count reaches its total, 3 of 3. The pointer is not used after this, as a
        // QProgressDialog by default closes itself at its maximum.
        ProgressBox(QStringLiteral("Запечатано 3 из 3"), 3, 3, title);

        // A message box sizes itself to its text: a long line wraps whole.
        bool fits = false;
        WhenModalShown([&](QWidget *widget) {
            // This is the object name QMessageBox itself gives to the label holding its main text.
            auto *label = widget->findChild<QLabel *>("qt_msgbox_label");
            QVERIFY(label);
            const QRect room = label->contentsRect();
            // Lays the text out anew at the label's real width with practically unlimited height,
            // so the result tells how tall the wrapped text wants to be. Without word wrap it is
            // the width that would come out too large.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, room.width(), 100000), label->wordWrap() ? Qt::TextWordWrap : 0,
                label->text());
            // The label must be big enough for its text and also lie wholly inside the box,
            // otherwise the window's edge would cut it off.
            fits = needed.width() <= room.width() && needed.height() <= room.height() &&
                   widget->rect().contains(label->geometry());
            widget->close();
        });
        MsgBox(text::RecoveryQuestion(QStringLiteral("черновик.vnk"), QStringLiteral("12:30")),
               Buttons::YesNoCancel, Icon::Question, QStringLiteral("Служба безопасности"));
        QVERIFY(fits);
    }

private:
    // Declared before m_install, which holds a pointer to it: members are destroyed in reverse
    // order, so the service outlives its installation.
    QtDialogService m_dialogs;
    std::unique_ptr<ScopedDialogService> m_install;
};

// In a test linked with Qt Widgets this creates a QApplication, which the dialogs need before any
// of them is built.
QTEST_MAIN(QtDialogsTest)
#include "tst_qt_dialogs.moc"
