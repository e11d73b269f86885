// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/comdlg.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace vornak;
using namespace vornak::test;

namespace {

// The pattern "*.*" comes out in the dialog as "All Files (*)", which typedNameIsGivenBackWhole
// checks after each run.
const QList<FileFilter> kAllFiles{{"All Files", "*.*"}};
const QString kTitle = QStringLiteral("Экспорт файла");

// Blocks until the dialog closes, so whatever is to act on the dialog must be registered with
// WhenModalShown before this is called. Both kinds get the same filters and title, which lets one
// test body cover open and save.
QString Show(bool save, const QString &defaultExtension) {
    return save ? SaveDialog(nullptr, kAllFiles, kTitle, defaultExtension)
                : OpenDialog(nullptr, kAllFiles, kTitle, defaultExtension);
}

// What the user met in the dialog.
struct Seen {
    QString title;
    QStringList filters;
    bool question = false; // a box asked something on top of the dialog
};

// The dialog's Open or Save button.
QAbstractButton *AcceptButton(QFileDialog *dialog) {
    // "buttonBox", like "fileNameEdit", "listView" and "treeView" below, is the object name Qt
    // gives a part of its own file dialog. A native platform dialog has no such children, and the
    // lookups would give null.
    auto *box = dialog->findChild<QDialogButtonBox *>("buttonBox");
    if (!box)
        return nullptr;
    // Found by role and not by caption, since the same search has to serve both Open and Save.
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button;
    return nullptr;
}

// Waits until the dialog shows the contents of its directory, which it reads
// in the background.
void WaitForListing(QFileDialog *dialog) {
    auto *view = dialog->findChild<QAbstractItemView *>("listView");
    // Waits up to 300 times 10 ms, about 3 seconds, and qWait keeps events running so that the
    // listing can arrive. An empty directory never ends the wait early, so callers put a file
    // there first. Without a view the loop does not run at all.
    for (int i = 0; view && i < 300 && view->model()->rowCount(view->rootIndex()) == 0; ++i)
        QTest::qWait(10);
}

// In `directory`, types `name` into the dialog's file name box and presses
// its Open or Save button. A box the dialog puts up on top (an overwrite
// question) is noted and closed, and a dialog still open after that is
// cancelled, so a fault fails the test instead of hanging it.
void TypeNameAndAccept(const QString &directory, const QString &name, Seen &seen) {
    // `seen` is captured by reference: the caller's object must outlive the dialog, and it is
    // complete only once Show has returned. A failing QVERIFY in here leaves just this lambda, not
    // the test function that called Show.
    WhenModalShown([directory, name, &seen](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        seen.title = dialog->windowTitle();
        seen.filters = dialog->nameFilters();
        // Set before anything else is tried, because the click below may open a question that runs
        // its own event loop and does not return until closed; the timer still fires inside that
        // loop. With the dialog as context object it does not fire once the dialog is destroyed.
        QTimer::singleShot(1500, dialog, [dialog, &seen] {
            // The active modal widget is the topmost one: a message box if there is one, otherwise
            // the file dialog itself, for which the cast gives null. The box has to go first, as
            // it blocks the dialog under it.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen.question = true;
                box->reject();
            }
            dialog->reject();
        });
        // The rows type relative names, so this directory decides which full path comes back.
        dialog->setDirectory(directory);
        WaitForListing(dialog);
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(edit);
        TypeText(edit, name);
        // Leave the completion list the way a click elsewhere would.
        if (edit->completer() && edit->completer()->popup()->isVisible())
            edit->completer()->popup()->hide();
        QAbstractButton *accept = AcceptButton(dialog);
        QVERIFY(accept);
        // A click on a disabled button does nothing. Checking first reports the text in the box at
        // once, where otherwise only the timer would end the dialog.
        QVERIFY2(accept->isEnabled(), qPrintable(edit->text()));
        accept->click();
    });
}

// The next widget Tab moves to.
QWidget *NextTabStop(QWidget *widget) {
    QWidget *next = widget->nextInFocusChain();
    // The focus chain is a ring that also holds widgets Tab skips, so those without the TabFocus
    // bit are passed over. Coming back to `widget` ends the loop, and then the widget itself is
    // returned.
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

} // namespace

// Each test registers a handler with WhenModalShown, then opens a dialog that blocks until the
// handler has closed it. What the handler sees is copied into locals of the test and compared
// afterwards, when the dialog's own widgets may be gone.
class ComDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is one run of the test below. `result` is relative to the work directory and
    // includes the folder, so the expected path is built the same way for shallow and deep rows.
    void typedNameIsGivenBackWhole_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("folder"); // where the user goes, under the work directory
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultExtension");
        QTest::addColumn<QString>("result"); // the file name given back
        QTest::newRow("open an existing file") << false << ""
                                               << "old.txt"
                                               << "*.*"
                                               << "old.txt";
        QTest::newRow("open a name that does not exist") << false << ""
                                                         << "missing.txt"
                                                         << "*.*"
                                                         << "missing.txt";
        QTest::newRow("open a name without a dot") << false << ""
                                                   << "README"
                                                   << "*.*"
                                                   << "README";
        // old.txt exists by the time the dialog opens, so an overwrite question would appear here
        // if the dialog asked one; TypeNameAndAccept would note it in `seen.question`.
        QTest::newRow("save over a file without a question") << true << ""
                                                             << "old.txt"
                                                             << "*.*"
                                                             << "old.txt";
        QTest::newRow("save: *.* adds nothing") << true << ""
                                                << "plain"
                                                << "*.*"
                                                << "plain";
        // The counterpart of the row above: with "txt" the name "plain" becomes "plain.txt", while
        // "*.*" and an empty extension leave it as typed.
        QTest::newRow("save: a real extension is added") << true << ""
                                                         << "plain"
                                                         << "txt"
                                                         << "plain.txt";
        QTest::newRow("save: no extension") << true << ""
                                            << "plain"
                                            << ""
                                            << "plain";
        QTest::newRow("save a Cyrillic name") << true << ""
                                              << "Экспорт ёлки.txt"
                                              << "*.*"
                                              << "Экспорт ёлки.txt";
        // Five folders of 50 letters and a slash make 5 * 51 = 255 characters, and the name adds
        // 104, so the path is 359 long even before the work directory. Each single part stays
        // short enough for common file systems, which limit one name to 255 bytes.
        QString deep;
        for (char c : {'d', 'e', 'f', 'g', 'h'})
            deep += QString(50, QLatin1Char(c)) + '/';
        const QString longName = QString(100, 'n') + ".txt";
        QTest::newRow("save a path past 255 characters")
            << true << deep << longName << "*.*" << deep + longName;
    }
    void typedNameIsGivenBackWhole() {
        QFETCH(bool, save);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, defaultExtension);
        QFETCH(QString, result);
        TempWorkDir dir;
        WriteBytes(dir.file("old.txt"), "old");
        WriteBytes(dir.file("README"), "read me");
        // mkpath also succeeds for a directory that already exists, as in the rows with an empty
        // folder.
        QVERIFY(QDir().mkpath(dir.file(folder)));
        WriteBytes(dir.file(folder + "x.txt"), "x"); // something to list there
        Seen seen;
        TypeNameAndAccept(dir.file(folder), name, seen);
        const QString chosen = Show(save, defaultExtension);
        QVERIFY(!seen.question);
        QCOMPARE(chosen, dir.file(result));
        QCOMPARE(seen.title, kTitle);
        QCOMPARE(seen.filters, QStringList{"All Files (*)"});
        QCOMPARE(ReadBytes(dir.file("old.txt")), QByteArray("old")); // the caller writes, not us
    }

    void cancelGivesNothing_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("open, Cancel button") << false << false;
        QTest::newRow("open, Esc") << false << true;
        QTest::newRow("save, Cancel button") << true << false;
        QTest::newRow("save, Esc") << true << true;
    }
    void cancelGivesNothing() {
        QFETCH(bool, save);
        QFETCH(bool, byEscape);
        TempWorkDir dir;
        WhenModalShown([&dir, byEscape](QWidget *widget) {
            auto *edit = widget->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(edit);
            // A full path is in the box when the dialog is cancelled, so the empty result shows
            // that typed text is dropped and not given back.
            TypeText(edit, dir.file("typed.txt")); // typed, then thought better of
            if (byEscape) {
                QTest::keyClick(edit, Qt::Key_Escape);
                return;
            }
            // Returning the void call ends the lambda on the first match, so QFAIL is reached only
            // when no visible button reads exactly "Cancel".
            for (QAbstractButton *button : widget->findChildren<QAbstractButton *>())
                if (button->isVisible() && button->text() == QLatin1String("Cancel"))
                    return QTest::mouseClick(button, Qt::LeftButton);
            QFAIL("no Cancel button");
        });
        QCOMPARE(Show(save, "*.*"), QString());
    }

    // A save dialog that suggests a name in a folder and offers a choice
    // under the file type: the name, the folder and the item picked come back.
    void suggestedNameFolderAndChoice() {
        TempWorkDir dir;
        QVERIFY(QDir().mkdir(dir.file("out")));
        SaveRequest request;
        request.filters = {{"Текстовые файлы", "*.txt"}, {"Все файлы", "*.*"}};
        request.title = kTitle;
        request.defaultExtension = "*.*";
        request.suggestedName = "заметки.txt";
        request.folder = dir.file("out");
        request.choiceLabel = "Кодировка:";
        request.choices = {"Windows-1251", "UTF-8"};
        QString shownName, shownFolder, label;
        QStringList shownChoices, filters;
        WhenModalShown([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            QVERIFY(dialog);
            shownName = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
            shownFolder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            auto *choice = dialog->findChild<QComboBox *>("cboChoice");
            QVERIFY(choice);
            for (int i = 0; i < choice->count(); ++i)
                shownChoices << choice->itemText(i);
            // The label is recognised by its buddy link, which is also what lets its mnemonic move
            // the focus to the combo box. The "&" expected below is not in the request's label.
            for (QLabel *l : dialog->findChildren<QLabel *>())
                if (l->buddy() == choice)
                    label = l->text();
            // Tab goes from the name past the types to the choice.
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            QCOMPARE(NextTabStop(NextTabStop(name)), choice);
            // Item 1 differs from the first item, so the index 1 expected below has to come from
            // this pick. Return in the name box then accepts the suggested name untouched.
            choice->setCurrentIndex(1);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const SaveChoice chosen = SaveDialog(nullptr, request);
        QCOMPARE(shownName, "заметки.txt");
        QCOMPARE(shownFolder, dir.file("out"));
        QCOMPARE(filters, (QStringList{"Текстовые файлы (*.txt)", "Все файлы (*)"}));
        QCOMPARE(label, "&Кодировка:");
        QCOMPARE(shownChoices, request.choices);
        QCOMPARE(chosen.path, dir.file("out/заметки.txt"));
        QCOMPARE(chosen.choice, 1);
        QCOMPARE(chosen.folder, dir.file("out"));
    }

    // "*.*" means every file: names without a dot are listed too.
    void everyFileIsListed() {
        QTemporaryDir dir;
        WriteBytes(dir.filePath("notes.txt"), "x");
        WriteBytes(dir.filePath("README"), "x");
        WriteBytes(dir.filePath("Заметки"), "x");
        QStringList listed;
        WhenModalShown([&dir, &listed](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            auto *view = dialog->findChild<QAbstractItemView *>("listView");
            QVERIFY(view);
            // The directory is read in the background: wait for all three.
            for (int i = 0; i < 200 && listed.size() < 3; ++i) {
                QTest::qWait(10);
                // Each pass lists afresh. Without the clear, one row read three times would count
                // as three files and end the wait too soon.
                listed.clear();
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    listed << view->model()->index(row, 0, root).data().toString();
            }
            dialog->reject();
        });
        QCOMPARE(Show(false, "*.*"), QString());
        // The view's own order does not matter here. Sorting goes by character code: "R" comes
        // before "n", and both before the Cyrillic "З".
        listed.sort();
        QCOMPARE(listed, (QStringList{"README", "notes.txt", "Заметки"}));
    }

    // Under the C locale (as this test runs) the columns still speak Russian
    // and fit their texts; the next dialog of the run opens where the last
    // one was left; no history goes into the user's settings.
    void russianColumnsAndAFolderForTheRunOnly() {
        QTemporaryDir home, dir;
        // Points the settings location into a temporary directory, so the check at the end looks
        // there and the user's real settings stay out of it.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        WriteBytes(dir.filePath("notes.txt"), "abc");
        // The folder supplies the "Папка" kind and the file the size in "байт"; the wait below
        // needs both rows.
        QDir(dir.path()).mkdir("sub");
        QStringList sizes, kinds, dates;
        bool fitted = false;
        WhenModalShown([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            auto *view = dialog->findChild<QTreeView *>("treeView");
            QVERIFY(view);
            for (int i = 0; i < 300 && view->model()->rowCount(view->rootIndex()) < 2; ++i)
                QTest::qWait(10);
            QTest::qWait(100);
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                sizes << view->model()->index(row, 1, root).data().toString();
                kinds << view->model()->index(row, 2, root).data().toString();
                dates << view->model()->index(row, 3, root).data().toString();
            }
            // Measured while the view still exists. The sizes of all rows are joined, so the
            // column must hold at least the widest of them; value(0) gives an empty string if no
            // row was listed.
            fitted =
                view->columnWidth(3) >= view->fontMetrics().horizontalAdvance(dates.value(0)) &&
                view->columnWidth(1) >= view->fontMetrics().horizontalAdvance(sizes.join(""));
            dialog->reject();
        });
        QCOMPARE(Show(false, "*.*"), QString());
        QVERIFY2(kinds.contains("Папка"), qPrintable(kinds.join('|')));
        QVERIFY2(sizes.join("").contains("байт"), qPrintable(sizes.join('|')));
        const QString today = QDate::currentDate().toString("dd.MM.yyyy");
        QVERIFY2(dates.value(0).startsWith(today), qPrintable(dates.join('|')));
        QVERIFY(fitted);

        QString openedIn;
        // Nothing sets a directory this time. The first dialog was an open dialog and was
        // cancelled, so this save dialog shows that the folder carries over between the two kinds,
        // and without a file being chosen.
        WhenModalShown([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            openedIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        Show(true, "*.*");
        QCOMPARE(openedIn, QDir(dir.path()).absolutePath());
        // QtProject.conf is where Qt's own file dialog keeps its history and last folder.
        QVERIFY(!QFile::exists(home.filePath(".config/QtProject.conf")));
    }
};

QTEST_MAIN(ComDlgTest)
#include "tst_comdlg.moc"
