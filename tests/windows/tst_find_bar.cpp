// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar driven by its keys over a text box of its own: what it selects,
// what it says, and that it says it quietly.
#include "platform/accessible_roles.h"
#include "support/scripted_dialogs.h"
#include "windows/display_pieces.h"
#include "windows/editor_text_box.h"
#include "windows/find_bar.h"
#include "windows/replace_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vornak;
using namespace vornak::test;

namespace {

// Sends one key event per character with the character as its text, because QTest::keyClicks()
// goes through Latin-1 and would lose Cyrillic. The widget is given by the caller, so the text
// goes there wherever the focus is.
void TypeText(QWidget *box, const QString &text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A window with a text box holding `text` and a find bar installed on it.
struct Finder {
    // A small pieceLength makes one stored line span several document blocks; the tests of split
    // lines pass 7 or 8. The length is set before the text goes in, so that the text is split by
    // it. The window is shown and activated here, but activation finishes later, which is why
    // ready() exists.
    explicit Finder(const QString &text, qsizetype pieceLength = kDisplayPieceLength) {
        window.resize(520, 320);
        auto *layout = new QVBoxLayout(&window);
        box = new EditorTextBox(&window);
        box->setPieceLength(pieceLength);
        box->setTabChangesFocus(true); // as the editor's
        layout->addWidget(box);
        box->setStoredText(text);
        bar = new FindBar(box);
        InstallFindShortcuts(&window, bar);
        window.show();
        window.activateWindow();
        box->setFocus();
    }
    // Must succeed before the first key(): until the window is active there may be no focus widget
    // to send a key to.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    QString selected() const {
        const QTextCursor cursor = box->textCursor();
        // Built from the document range and not by QTextCursor::selectedText(), which would put a
        // paragraph separator wherever the selection crosses from one displayed piece to the next.
        return CopiedText(*box->document(), cursor.selectionStart(), cursor.selectionEnd());
    }
    // Where the selection starts in the text as read.
    qsizetype at() const {
        // Each block boundary takes one position in a QTextDocument, so soft breaks before the
        // selection push the raw position up. Mapping it back gives an offset that does not depend
        // on how the lines are split. A real line break counts as one here, though it is stored as
        // \r\n.
        return JoinSoftBreaks(*box->document()).fromDocument(box->textCursor().selectionStart());
    }
    QString status() const { return bar->lblFindStatus->text(); }
    // Goes to whatever has the focus, as a real key would, so the same call reaches the text box,
    // the find box or the replacement box depending on the steps before it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    ScriptedDialogs dialogs; // any box would fail the test
    // Declared after the dialogs and so destroyed before them: a box raised while the window goes
    // down still meets the script. The text box is a child of the window and is deleted with it.
    QWidget window;
    EditorTextBox *box = nullptr;
    FindBar *bar = nullptr;
};

// With each line break counted as one, the offsets the tests expect are: "мир" 8, "МИР" 13,
// "тесен" 17, "Ёлка" 24 and "елка" 31. The words repeat in another case, or with ё for е, so that
// each option changes which match comes next.
const QString kText = QStringLiteral("Привет, мир!\r\nМИР тесен.\r\nЁлка и елка.\r\n");

} // namespace

// Each test builds its own Finder, so no search text, option or selection carries over from one to
// the next.
class FindBarTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndTexts() {
        Finder f(kText);
        QVERIFY(f.ready());
        QVERIFY(!f.bar->isVisible());
        auto *label = f.bar->findChild<QLabel *>("lblFind");
        QVERIFY(label);
        QCOMPARE(label->text(), "Найти:");
        // The buddy ties the label to the box it names, for its mnemonic and for screen readers.
        QCOMPARE(label->buddy(), f.bar->txtFind);
        QCOMPARE(f.bar->chkYoAsYe->text(), "ё = е");
        QVERIFY(!f.bar->chkYoAsYe->isChecked());
        QVERIFY(!f.bar->chkMatchCase->isChecked());
        QCOMPARE(f.bar->cmdFindNext->text(), "Далее");
        QCOMPARE(f.bar->cmdFindPrevious->text(), "Назад");
        for (QWidget *control : std::initializer_list<QWidget *>{
                 f.bar->txtFind, f.bar->chkYoAsYe, f.bar->chkMatchCase, f.bar->cmdFindNext,
                 f.bar->cmdFindPrevious, f.bar->cmdFindClose}) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            // On failure the object name tells which control of the loop has no accessible name.
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));
        }
    }

    void ctrlFOpensAndEscClosesIt() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.bar->txtFind);
        // Across the top of the text, which starts below it: no line hides.
        const QRect area = f.box->viewport()->geometry();
        QCOMPARE(f.bar->geometry().left(), area.left());
        QCOMPARE(f.bar->geometry().width(), area.width());
        // QRect::bottom() is the last row inside the rectangle, so the row after it has to be the
        // first row of the text area.
        QCOMPARE(f.bar->geometry().bottom() + 1, area.top());
        f.key(Qt::Key_Escape);
        QVERIFY(!f.bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.box);
        // The room made for the bar is given back: the text area starts right under the frame
        // again.
        QCOMPARE(f.box->viewport()->geometry().top(), f.box->frameWidth());
    }

    void typingFindsThenF3AndShiftF3Go() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_F, Qt::ControlModifier);
        TypeText(f.bar->txtFind, "МИ");
        // Typed in capitals, found in small letters: case is ignored until the box for it is
        // checked.
        QCOMPARE(f.selected(), "ми");
        QCOMPARE(f.at(), 8);
        TypeText(f.bar->txtFind, "р");
        QCOMPARE(f.selected(), "мир"); // the match grew where it stood
        QCOMPARE(f.at(), 8);
        f.key(Qt::Key_F3);
        QCOMPARE(f.selected(), "МИР");
        // An empty status means the search reached "МИР" at 13 without passing the end of the
        // text.
        QCOMPARE(f.status(), QString());
        f.key(Qt::Key_F3);
        QCOMPARE(f.selected(), "мир");
        QCOMPARE(f.at(), 8);
        // There is no third match after 13, so the search goes round to 8 and says so. Shift+F3
        // from 8 then goes round the other way, back to 13.
        QCOMPARE(f.status(), "С начала");
        f.key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.selected(), "МИР");
        QCOMPARE(f.status(), "С конца");
        f.key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.at(), 8);
        QCOMPARE(f.status(), QString());
        // Enter in the box goes on, Shift+Enter goes back.
        f.key(Qt::Key_Return);
        QCOMPARE(f.selected(), "МИР");
        f.key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f.at(), 8);
        // The buttons do the same; the matching case skips the capitals.
        f.bar->chkMatchCase->setChecked(true);
        f.bar->txtFind->setText("мир");
        QTest::mouseClick(f.bar->cmdFindNext, Qt::LeftButton);
        // With case matched, "мир" stands in the text only once. The search leaves 8, passes the
        // end and comes back to the same match, hence the status.
        QCOMPARE(f.at(), 8);
        QCOMPARE(f.status(), "С начала");
    }

    void notFoundIsSaidQuietly() {
        Finder f(kText);
        QVERIFY(f.ready());
        // Quietly, but a screen reader hears it: the status is an alert.
        static QStringList announced;
        announced.clear();
        SetAnnouncementWatcher([](QLabel *label) { announced << label->text(); });
        f.key(Qt::Key_F, Qt::ControlModifier);
        TypeText(f.bar->txtFind, "мир");
        QCOMPARE(f.at(), 8);
        // A search that finds something announces nothing; only the failed one below does, and
        // once.
        QVERIFY(announced.isEmpty());
        TypeText(f.bar->txtFind, "ы");
        QCOMPARE(f.status(), "Не найдено");
        QCOMPARE(announced, QStringList{"Не найдено"});
        // Taken off again so that later tests do not add to the list.
        SetAnnouncementWatcher(nullptr);
        QCOMPARE(QAccessible::queryAccessibleInterface(f.bar->lblFindStatus)->role(),
                 QAccessible::AlertMessage);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(f.bar->lblFindStatus)->text(QAccessible::Name),
            "Не найдено");
        QCOMPARE(f.selected(), "мир"); // the last match stays selected
        f.key(Qt::Key_F3);
        QCOMPARE(f.status(), "Не найдено");
        QVERIFY(f.dialogs.take().isEmpty());
        // Removing the "ы" leaves "мир", which is found again, and the message goes away.
        f.key(Qt::Key_Backspace);
        QCOMPARE(f.status(), QString());
    }

    void yoFoundByYeWhenAsked() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_F, Qt::ControlModifier);
        TypeText(f.bar->txtFind, "елка");
        // "Ёлка" at 24 comes first in the text and differs only by case and ё. Case is ignored, so
        // passing it over shows that ё and е are kept apart by default.
        QCOMPARE(f.at(), 31); // not "Ёлка"
        f.bar->chkYoAsYe->setChecked(true);
        f.key(Qt::Key_F3);
        QCOMPARE(f.selected(), "Ёлка");
        // Going on from 31 there is nothing more before the end, so the search comes round to 24,
        // which now counts as a match.
        QCOMPARE(f.at(), 24);
    }

    void f3WithNothingToFindOpensTheBar() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_F3);
        QVERIFY(f.bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.bar->txtFind);
    }

    void selectionIsTakenAsTheTextToFind() {
        Finder f(kText);
        QVERIFY(f.ready());
        QTextCursor cursor(f.box->document());
        cursor.setPosition(8);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        f.box->setTextCursor(cursor);
        f.key(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(f.bar->txtFind->text(), "мир");
        QCOMPARE(f.bar->txtFind->selectedText(), "мир"); // typing replaces it
        f.key(Qt::Key_Escape);
        cursor.setPosition(0);
        // The first line break is at 12, so 0 to 20 runs from "Привет" into "тесен". The find box
        // then keeps the "мир" it had.
        cursor.setPosition(20, QTextCursor::KeepAnchor); // over a line break: not taken
        f.box->setTextCursor(cursor);
        f.key(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(f.bar->txtFind->text(), "мир");
    }

    void aLineShownInPiecesIsSearchedWhole() {
        Finder f(QStringLiteral("один два три четыре пять шесть"), 8);
        QVERIFY(f.ready());
        // Makes sure the line really is split; otherwise the search below would prove nothing
        // about pieces.
        QVERIFY(f.box->document()->blockCount() > 2);
        f.key(Qt::Key_F, Qt::ControlModifier);
        TypeText(f.bar->txtFind, "три четыре пять");
        QCOMPARE(f.selected(), "три четыре пять");
        // "один " and "два " take offsets 0 to 8, so "три" starts at 9 in the unsplit line.
        QCOMPARE(f.at(), 9);
    }

    void editsAreSearchedAtOnce() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_F, Qt::ControlModifier);
        TypeText(f.bar->txtFind, "тесен");
        QCOMPARE(f.at(), 17);
        f.box->setFocus();
        QTextCursor start(f.box->document());
        f.box->setTextCursor(start);
        TypeText(f.box, "тесен ");
        f.key(Qt::Key_F3, Qt::ShiftModifier);
        // The typed word stands at 0 to 5 with the caret at 6, so going back finds it without
        // going round. A search over the text as it was before the edit would have known only the
        // match at 17.
        QCOMPARE(f.at(), 0);
        QCOMPARE(f.status(), QString());
    }

    // Ctrl+H: the second row. "Заменить" replaces the selected match and
    // selects the next; a selection that is no match is only moved on from.
    void replaceOneAtATime() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(f.bar->replaceRow->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.bar->txtFind);
        TypeText(f.bar->txtFind, "мир");
        QCOMPARE(f.at(), 8);
        f.key(Qt::Key_Tab); // from the text to find to the new text
        QCOMPARE(QApplication::focusWidget(), f.bar->replaceRow->txtReplace);
        TypeText(f.bar->replaceRow->txtReplace, "свет");
        QTest::mouseClick(f.bar->replaceRow->cmdReplace, Qt::LeftButton);
        QCOMPARE(f.box->storedText(), "Привет, свет!\r\nМИР тесен.\r\nЁлка и елка.\r\n");
        // The replacement and the move to the next match are one click.
        QCOMPARE(f.selected(), "МИР");
        QTextCursor elsewhere(f.box->document());
        elsewhere.setPosition(1);
        // Selects "ри" in "Привет", which is no match: the first Enter must leave the text alone
        // and only select "МИР", and the second replaces it.
        elsewhere.setPosition(3, QTextCursor::KeepAnchor);
        f.box->setTextCursor(elsewhere);
        f.bar->replaceRow->txtReplace->setFocus();
        f.key(Qt::Key_Return); // Enter in the box: as "Заменить"
        QCOMPARE(f.box->storedText(), "Привет, свет!\r\nМИР тесен.\r\nЁлка и елка.\r\n");
        QCOMPARE(f.selected(), "МИР");
        f.key(Qt::Key_Return);
        // The new text goes in as typed; it does not take on the capitals of "МИР".
        QCOMPARE(f.box->storedText(), "Привет, свет!\r\nсвет тесен.\r\nЁлка и елка.\r\n");
        // Ctrl+F afterwards is the find bar alone.
        f.key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!f.bar->replaceRow->isVisible());
        QVERIFY(f.dialogs.take().isEmpty());
    }

    // "Заменить все" with the bar's options, over a line shown in pieces,
    // undone by one Ctrl+Z and done again by Ctrl+Y.
    void replaceAllIsOneStep_data() {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("yoAsYe");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");
        // "after" is one line of the result, while "count" covers both lines of the text. Here
        // "Елка" and "елка" match in each line, which makes 4. With ё = е all five words but "ель"
        // match, making 10. With case as typed "Елка" and "ЁЛКА" drop out, leaving 3 a line and 6
        // in all.
        QTest::newRow("either case") << false << false << "ёлка X X ЁЛКА ель ёлка " << 4;
        QTest::newRow("either case, ё = е") << false << true << "X X X X ель X " << 10;
        QTest::newRow("case as typed, ё = е") << true << true << "X Елка X ЁЛКА ель X " << 6;
    }
    void replaceAllIsOneStep() {
        QFETCH(bool, matchCase);
        QFETCH(bool, yoAsYe);
        QFETCH(QString, after);
        QFETCH(int, count);
        const QString before = QStringLiteral("ёлка Елка елка ЁЛКА ель ёлка ");
        Finder f(before + "\r\n" + before, 7);
        QVERIFY(f.ready());
        // Two lines of 29 characters in pieces of 7 must give more than 6 blocks, or the test
        // would not cover split lines.
        QVERIFY(f.box->document()->blockCount() > 6);
        f.key(Qt::Key_H, Qt::ControlModifier);
        f.bar->chkMatchCase->setChecked(matchCase);
        f.bar->chkYoAsYe->setChecked(yoAsYe);
        TypeText(f.bar->txtFind, "елка");
        f.bar->replaceRow->txtReplace->setText("X");
        QTest::mouseClick(f.bar->replaceRow->cmdReplaceAll, Qt::LeftButton);
        // The comparison is with the stored text, so a soft break that leaked into it would fail
        // here.
        QCOMPARE(f.box->storedText(), after + "\r\n" + after);
        QCOMPARE(f.status(), QStringLiteral("Заменено: %1").arg(count));
        // Undo has to act on the text box; with the focus in a line edit, Ctrl+Z would undo that
        // edit's own typing.
        f.box->setFocus();
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.box->storedText(), before + "\r\n" + before);
        f.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.box->storedText(), after + "\r\n" + after);
        // Nothing left to replace: said as a search says it.
        QTest::mouseClick(f.bar->replaceRow->cmdReplaceAll, Qt::LeftButton);
        // The words left, such as "ёлка" in the first row, do not match under that row's options.
        QCOMPARE(f.status(), "Не найдено");
    }

    // The status stands inside the box, clear of the text typed.
    void statusInsideTheBox() {
        Finder f(kText);
        QVERIFY(f.ready());
        f.key(Qt::Key_F, Qt::ControlModifier);
        TypeText(f.bar->txtFind, "щщщ");
        QCOMPARE(f.status(), "Не найдено");
        QLabel *status = f.bar->lblFindStatus;
        QVERIFY(status->isVisible());
        QCOMPARE(status->parentWidget(), f.bar->txtFind);
        QVERIFY(f.bar->txtFind->rect().contains(status->geometry()));
        // The right text margin is wider than the status, so long typed text scrolls before it can
        // run under the message.
        QVERIFY(f.bar->txtFind->textMargins().right() > status->width());
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(FindBarTest)
#include "tst_find_bar.moc"
