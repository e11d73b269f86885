// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_run.h"

#include "core/digit/reference_cipher.h"
#include "core/files/file_io.h"
#include "core/text/codepage.h"
#include "core/vault/lock_file.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "platform/toolkit.h"
#include "support/lock_files.h"
#include "support/lock_holder.h"
#include "support/unusable_files.h"
#include "support/vaults.h"
#include "windows/backdrop.h"
#include "windows/canvas.h"
#include "windows/find_bar.h"
#include "windows/frmEditor.h"
#include "windows/frmMain.h"
#include "windows/frmSplash.h"
#include "windows/frmStart.h"
#include "windows/frmWelcome.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ от Vornak 1");
const QString kWrongPassword = QStringLiteral("Указан неверный пароль!");
const QString kDecodePassword =
    QStringLiteral("Ошибка при декодировании пароля. Убедитесь, что введенный пароль корректен!");
const QString kDecodeFile =
    QStringLiteral("Ошибка при декодировании файла!\r\n\r\nУбедитесь в правильности пароля.");
const QStringList kLoginControls{"txt", "cmdEnter", "cmdCancel", "lbl", "Label1"};

// Refuses every close, as the editor does when its question is answered Cancel.
class RefuseClose final : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }
};

// A vault in the session's data directory and the program at its login screen.
void StartAtLogin(ProgramRun &s) {
    MakeVault(s.dir.dataPath(), kPassword);
    s.state = State();
    s.session.startUp();
    QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
}

void LogIn(ProgramRun &s, const QString &password) {
    s.find<QLineEdit>(s.session.main(), "txt")->setText(password);
    s.find<QPushButton>(s.session.main(), "cmdEnter")->click();
    QVERIFY(WaitForPasswordCheck(s.session));
}

QStringList VisibleLoginControls(ProgramRun &s) {
    QStringList names;
    for (const QString &name : kLoginControls)
        if (s.session.main().findChild<QWidget *>(name)->isVisible())
            names << name;
    return names;
}

// Every name, description, value and text the accessibility interface gives
// of the program's windows and all their controls, shown or hidden.
QString AccessibleTexts() {
    QString all;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (!node)
            return;
        for (QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            all += node->text(kind) + '\n';
        if (QAccessibleTextInterface *text = node->textInterface())
            all += text->text(0, text->characterCount()) + '\n';
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (QWidget *window : QApplication::topLevelWidgets())
        walk(QAccessible::queryAccessibleInterface(window));
    return all;
}

int BlueAt(const QImage &image, int x, int y) {
    return qBlue(image.pixel(x, y));
}

} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void startUpReachesTheLoginScreen() {
        ProgramRun s;
        StartAtLogin(s);
        frmMain &main = s.session.main();
        QVERIFY(s.session.hasStart()); // loaded for the login, not shown
        QVERIFY(!s.session.start().isVisible());
        QVERIFY(!s.session.hasWelcome());
        QVERIFY(!s.session.splash().isVisible());
        QCOMPARE(main.windowTitle(), QStringLiteral("Vornak"));
        QVERIFY(main.isEnabled());
        QCOMPARE(VisibleLoginControls(s), kLoginControls);
        QVERIFY(!s.find<QLabel>(main, "lblHiber")->isVisible());
        QCOMPARE(main.geometry(), main.screen()->geometry());
        QCOMPARE(main.canvas().size(), main.size());
        QCOMPARE(s.find<QLabel>(s.session.splash(), "lblVersion")->text(),
                 QStringLiteral("Версия %1.%2")
                     .arg(VORNAK_PROJECT_VERSION_MAJOR)
                     .arg(VORNAK_PROJECT_VERSION_MINOR));
        // The project's own notice, with no web address.
        QCOMPARE(s.find<QLabel>(s.session.splash(), "Label3")->text(),
                 QStringLiteral("© 2026, разработчики Vornak"));
        QCOMPARE(s.find<QLabel>(main, "Label2")->text(),
                 QStringLiteral("© 2026, разработчики Vornak"));
    }

    // Copies a cut-short save left go after the login, in the data directory
    // and beside the settings file; files a person named stay, whatever their
    // names look like. The documents become private there as well.
    void loginRemovesCopiesLeftByAnInterruptedSave() {
        ProgramRun s;
        MakeVault(s.dir.dataPath(), kPassword);
        const QStringList persons{"notes.vnk", "diary.vnk.Backup", "diary.vnk.OldOne",
                                  "general.ps.Before"};
        for (const QString &name : persons)
            WriteBytes(s.dir.dataPath() + name, "kept");
        QVERIFY(chmod(QFile::encodeName(s.dir.dataPath() + "notes.vnk").constData(), 0664) == 0);
        WriteBytes(s.dir.dataPath() + ".notes.vnk.vornak-save-77-ErPAKI", "half");
        WriteBytes("vornak.ini.Backup", "kept");
        WriteBytes(".vornak.ini.vornak-save-77-QwErTy", "half");
        s.state = State();
        s.session.startUp();
        // Nothing goes before the password is typed.
        QVERIFY(QFile::exists(s.dir.dataPath() + ".notes.vnk.vornak-save-77-ErPAKI"));
        LogIn(s, kPassword);
        s.session.waitForHousekeeping();
        struct stat st;
        QVERIFY(stat(QFile::encodeName(s.dir.dataPath() + "notes.vnk").constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QStringList expected = persons + QStringList{"general.ps", ".vornak.lock"};
        expected.sort();
        QCOMPARE(QDir(s.dir.dataPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 expected);
        QVERIFY(!QFile::exists(".vornak.ini.vornak-save-77-QwErTy"));
        QVERIFY(QFile::exists("vornak.ini.Backup"));
    }

    void passwordBoxShowsStarsAndComesFirst() {
        ProgramRun s;
        StartAtLogin(s);
        auto *txt = s.find<QLineEdit>(s.session.main(), "txt");
        QCOMPARE(txt->echoMode(), QLineEdit::Password);
        QCOMPARE(txt->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, txt),
                 int('*'));
        QCOMPARE(TabOrder(txt), (QStringList{"txt", "cmdEnter", "cmdCancel"}));
        QCOMPARE(s.session.main().focusWidget(), txt);
    }

    void login_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << QStringList{} << false;
        QTest::newRow("letter case differs")
            << kPassword.toUpper() << QStringList{kWrongPassword} << false;
        QTest::newRow("pushes a line out of range")
            << QStringLiteral("\t") << QStringList{kDecodeFile, kDecodePassword} << false;
        QTest::newRow("outside the code page")
            << QStringLiteral("😀😀😀ab")
            << QStringList{"Пароль содержит символ «😀», который нельзя использовать."} << false;
        QTest::newRow("right") << kPassword << QStringList{} << true;
    }
    void login() {
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QFETCH(bool, accepted);
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, password);
        QCOMPARE(s.boxes.takeTexts(), messages);
        frmMain &main = s.session.main();
        QVERIFY(main.isVisible());
        QCOMPARE(main.isEnabled(), !accepted);
        QCOMPARE(s.session.start().isVisible(), accepted);
        QCOMPARE(s.state.Password.get(), accepted ? password : QString());
        QCOMPARE(VisibleLoginControls(s), accepted ? QStringList{} : kLoginControls);
        if (!accepted) // the typed text stays for another try
            QCOMPARE(s.find<QLineEdit>(main, "txt")->text(), password);
        QCOMPARE(s.sound.played.size(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(s.sound.played[0].path, s.dir.dataPath() + "vornak.wav");
            QVERIFY(!s.sound.played[0].fallBack);
        }
    }

    // A message box closing gives the keyboard to no window of ours: the
    // backdrop takes it back, so the next try can be typed at once.
    void aRefusedLoginTakesTheKeyboardBack() {
        ProgramRun s;
        StartAtLogin(s);
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        LogIn(s, kPassword + "!");
        QCOMPARE(s.boxes.takeTexts(), QStringList{kWrongPassword});
        QVERIFY(QTest::qWaitForWindowActive(&s.session.main()));
        QCOMPARE(QApplication::focusWidget(), s.find<QLineEdit>(s.session.main(), "txt"));
    }

    void enterInThePasswordBoxLogsIn() {
        ProgramRun s;
        StartAtLogin(s);
        auto *txt = s.find<QLineEdit>(s.session.main(), "txt");
        Type(txt, kPassword);
        QTest::keyClick(txt, Qt::Key_Return);
        QVERIFY(WaitForPasswordCheck(s.session));
        QCOMPARE(s.state.Password.get(), kPassword);
        QVERIFY(s.session.start().isVisible());
    }

    // Making the documents private after the login changes their status
    // time: a document opened (or made) at once must not look changed on
    // disk at its save.
    void aDocumentOpenedAtOnceSavesWithoutAQuestion() {
        ProgramRun s;
        MakeVault(s.dir.dataPath(), kPassword);
        const QByteArray stored = DigitLines(ToCodePage("было"), kPassword);
        for (int i = 0; i < 2000; ++i) // enough to keep the background busy a while
            WriteBytes(s.dir.dataPath() + QString("d%1.vnk").arg(i), stored);
        for (const QString &name : QDir(s.dir.dataPath()).entryList({"*.vnk"}))
            QVERIFY(chmod(QFile::encodeName(s.dir.dataPath() + name).constData(), 0644) == 0);
        s.state = State();
        s.session.startUp();
        LogIn(s, kPassword);
        FileList &list = *s.session.start().File1;
        list.setCurrentItem(list.findItems("d1999.vnk", Qt::MatchExactly).value(0));
        s.session.start().Open();
        Type(s.session.editor().Text1, "стало ");
        QVERIFY(s.session.editor().Save());
        QCOMPARE(s.boxes.takeTexts(), QStringList());
    }

    void freezeAndBack_data() {
        QTest::addColumn<bool>("docOpen");
        QTest::newRow("no document") << false;
        QTest::newRow("document open") << true;
    }
    void freezeAndBack() {
        QFETCH(bool, docOpen);
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, kPassword);
        if (docOpen)
            s.session.openDocument("a.vnk", "текст\r\n", {});
        frmMain &main = s.session.main();

        main.HideNow();
        QVERIFY(s.session.frozen());
        QCOMPARE(s.state.Password.get(), QString());
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
        QVERIFY(main.isEnabled());
        QVERIFY(s.find<QLabel>(main, "lblHiber")->isVisible());
        QCOMPARE(VisibleLoginControls(s), kLoginControls);
        QCOMPARE(s.find<QLineEdit>(main, "txt")->text(), QString());
        QCOMPARE(main.focusWidget(), s.find<QLineEdit>(main, "txt"));

        LogIn(s, kPassword + "?"); // refused: still frozen, password still forgotten
        QCOMPARE(s.boxes.takeTexts(), QStringList{kWrongPassword});
        QVERIFY(s.session.frozen());
        QCOMPARE(s.state.Password.get(), QString());
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});

        LogIn(s, kPassword);
        QVERIFY(!s.session.frozen());
        QCOMPARE(s.state.Password.get(), kPassword);
        QVERIFY(s.session.start().isVisible());
        QCOMPARE(s.session.hasEditor() && s.session.editor().isVisible(), docOpen);
        QVERIFY(!main.isEnabled());
        QVERIFY(!s.find<QLabel>(main, "lblHiber")->isVisible());
        QCOMPARE(VisibleLoginControls(s), QStringList{});
        QCOMPARE(s.sound.played.size(), 1); // leaving freeze mode is silent
    }

    // After a login Enter opens at once: the first document, or after a
    // freeze the one that was open.
    void theLoginSelectsADocument() {
        ProgramRun s;
        StartAtLogin(s);
        for (const char *name : {"б.vnk", "а.vnk", "в.vnk"})
            WriteBytes(s.dir.dataPath() + name, DigitLines(ToCodePage(name), kPassword));
        LogIn(s, kPassword);
        frmStart &list = s.session.start();
        QCOMPARE(list.File1->fileName(), "а.vnk");
        QTest::keyClick(list.File1, Qt::Key_Down);
        QCOMPARE(list.File1->fileName(), "б.vnk");
        QTest::keyClick(list.File1, Qt::Key_Return);
        QVERIFY(s.session.hasDocument());
        QCOMPARE(s.session.editor().Text(), "б.vnk");

        s.session.main().HideNow();
        LogIn(s, kPassword);
        QCOMPARE(list.File1->fileName(), "б.vnk");
    }

    // A freeze with the editor's export dialog open closes it; the next
    // login says what was cancelled and gives the keyboard to the editor.
    void aDialogClosedByAFreezeIsSaid() {
        ProgramRun s;
        StartAtLogin(s);
        WriteBytes(s.dir.dataPath() + "а.vnk", DigitLines(ToCodePage("текст"), kPassword));
        LogIn(s, kPassword);
        QTest::keyClick(s.session.start().File1, Qt::Key_Return);
        QVERIFY(s.session.hasDocument());
        WhenModalShown([&](QWidget *) { s.session.main().HideNow(); });
        s.session.editor().Export();
        QVERIFY(s.session.frozen());
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
        LogIn(s, kPassword);
        QCOMPARE(s.boxes.takeTexts(),
                 QStringList{"Режим заморозки закрыл окно «Экспорт файла»: то, что в нем "
                             "делалось, отменено. Повторите это, если нужно."});
        QVERIFY(QTest::qWaitForWindowActive(&s.session.editor()));
        QCOMPARE(QApplication::focusWidget(), s.session.editor().Text1);
    }

    // Freeze mode forgets the password: no undo step of the box may bring it back.
    void freezeLeavesNoPasswordInTheBoxHistory() {
        ProgramRun s;
        StartAtLogin(s);
        auto *txt = s.find<QLineEdit>(s.session.main(), "txt");
        for (const QChar ch : kPassword)
            QTest::sendKeyEvent(QTest::Click, txt, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        s.find<QPushButton>(s.session.main(), "cmdEnter")->click();
        QVERIFY(WaitForPasswordCheck(s.session));
        QVERIFY(WaitForPasswordCheck(s.session));
        QCOMPARE(s.state.Password.get(), kPassword);
        // A copy sharing the box's characters sees what freed memory would hold.
        const QString shared = txt->text();
        s.session.main().HideNow();
        QCOMPARE(shared, QString(kPassword.size(), QChar(0)));
        txt->setEchoMode(QLineEdit::Normal); // undo is offered in plain view only
        txt->undo();
        QCOMPARE(txt->text(), QString());
    }

    void freezeHidesEveryOtherWindow() {
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, kPassword);
        QWidget stray;
        stray.setObjectName("stray");
        stray.show();
        s.session.main().HideNow();
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
    }

    // Frozen, nothing of the document is reachable through the accessibility
    // interface (what a screen reader, or any program on the session's
    // accessibility bus, reads): not the editor's text, not the find bar's.
    // The login brings back the text, its place and its undo history.
    void frozenTheTextIsUnreachable() {
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, kPassword);
        frmEditor &editor = s.session.editor();
        s.session.openDocument("тайна.vnk", "Сегодня купил ёлку\r\nвторая\r\n", {});
        auto *find = editor.findBar->txtFind;
        find->setText("купил");
        Type(editor.Text1, "Тайно: ");
        QTextCursor cursor = editor.Text1->textCursor();
        cursor.setPosition(3);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        editor.Text1->setTextCursor(cursor);
        QVERIFY(s.session.documentChanged());

        s.session.main().HideNow();
        const QString reachable = AccessibleTexts();
        for (const QString secret : {"ёлку", "Тайно", "купил"})
            QVERIFY2(!reachable.contains(secret), qPrintable(secret + " in: " + reachable));
        QCOMPARE(find->text(), QString());
        QVERIFY(s.session.documentChanged()); // still unsaved, and the text still there to save
        QCOMPARE(editor.Text(), "Тайно: Сегодня купил ёлку\r\nвторая\r\n");

        LogIn(s, kPassword);
        QCOMPARE(editor.Text(), "Тайно: Сегодня купил ёлку\r\nвторая\r\n");
        QCOMPARE(editor.Text1->textCursor().anchor(), 3);
        QCOMPARE(editor.Text1->textCursor().position(), 5);
        QCOMPARE(find->text(), "купил");
        QVERIFY(s.session.documentChanged());
        QVERIFY(AccessibleTexts().contains("ёлку"));
        editor.Text1->undo();
        QCOMPARE(editor.Text(), "Сегодня купил ёлку\r\nвторая\r\n");
    }

    void missingVerifierAtLoginOpensSetupOverTheBackdrop() {
        ProgramRun s;
        StartAtLogin(s);
        WriteBytes(s.dir.dataPath() + "note.vnk", "1"); // the directory is still usable
        QVERIFY(QFile::remove(s.dir.dataPath() + "general.ps"));
        LogIn(s, kPassword);
        QCOMPARE(VisibleWindows(), (QStringList{"frmMain", "frmWelcome"}));
        QCOMPARE(s.state.Password.get(), QString());
        QVERIFY(s.session.main().isEnabled());
        QCOMPARE(s.sound.played.size(), 0);
    }

    // One program at a time on a vault: when another has it, this one says
    // so and ends, at its start or at its login.
    void aSecondProgramOnTheVaultEnds_data() {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("the other was logged in before this one started") << true;
        QTest::newRow("the other logged in while this one waited") << false;
    }
    void aSecondProgramOnTheVaultEnds() {
        QFETCH(bool, atStart);
        ProgramRun s;
        MakeVault(s.dir.dataPath(), kPassword);
        s.state = State();
        std::unique_ptr<OtherProgramHoldingTheVault> other;
        if (atStart)
            other = std::make_unique<OtherProgramHoldingTheVault>(s.dir.dataPath());
        s.session.startUp();
        if (!atStart) {
            QCOMPARE(s.boxes.take().size(), 0);
            other = std::make_unique<OtherProgramHoldingTheVault>(s.dir.dataPath());
            LogIn(s, kPassword);
        }
        QVERIFY(other->holds());
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Хранилище %1 уже открыто в другой копии программы (процесс %2). "
                                "С одним хранилищем может работать только одна программа, иначе "
                                "сохраненный текст одной затрет текст другой. Закройте ту копию "
                                "и запустите программу снова.")
                     .arg(s.dir.dataPath())
                     .arg(other->pid()));
        QCOMPARE(shown[0].icon, Icon::Critical);
        QCOMPARE(s.ending.requests, 1);
        QCOMPARE(s.state.Password.get(), QString());
        QVERIFY(!s.session.hasStart() || !s.session.start().isVisible());
    }

    // A vault held on another computer that shares its folder: the program
    // names the computer and asks whether to open it anyway ("Нет" by
    // default ends the program); a lock not renewed for five minutes is
    // taken over without a word.
    void aVaultHeldOnAnotherComputer_data() {
        QTest::addColumn<int>("renewedAgo");
        QTest::addColumn<int>("answer"); // -1: nothing asked
        QTest::newRow("fresh, left alone") << 30 << int(Answer::No);
        QTest::newRow("fresh, opened anyway") << 30 << int(Answer::Yes);
        QTest::newRow("stale") << 360 << -1;
    }
    void aVaultHeldOnAnotherComputer() {
        QFETCH(int, renewedAgo);
        QFETCH(int, answer);
        ProgramRun s;
        MakeVault(s.dir.dataPath(), kPassword);
        s.state = State();
        LockRecord theirs = OtherComputersLock(renewedAgo);
        theirs.since = QDateTime(QDate(2026, 12, 25), QTime(23, 50), Qt::LocalTime).toUTC();
        WriteLock(s.dir.dataPath(), LockFileBytes(theirs));
        if (answer >= 0)
            s.boxes.answer(Answer(answer));
        s.session.startUp();
        if (answer >= 0) {
            const QList<ShownBox> asked = s.boxes.take();
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].text,
                     "Хранилище " + s.dir.dataPath() +
                         " открыто на компьютере «otherpc» (программа Vornak) с 25.12.2026 "
                         "23:50.\r\n\r\nЕсли работать с ним и здесь, сохраненный текст одной "
                         "программы затрет текст другой. Если та программа уже не работает "
                         "(компьютер выключили или она завершилась аварийно), она не успела "
                         "снять блокировку, и хранилище можно открыть здесь.\r\n\r\nОткрыть "
                         "хранилище здесь?");
            QCOMPARE(asked[0].buttons, Buttons::YesNoDefaultNo);
        }
        if (Answer(answer) == Answer::No) {
            QCOMPARE(s.ending.requests, 1);
            QCOMPARE(ReadBytes(s.dir.dataPath() + kLockFile), LockFileBytes(theirs));
            return;
        }
        LogIn(s, kPassword);
        QCOMPARE(s.boxes.take().size(), 0);
        QVERIFY(s.session.start().isVisible());
        QCOMPARE(ParseLockFile(ReadBytes(s.dir.dataPath() + kLockFile))->pid, qint64(::getpid()));
    }

    // A lock that cannot be written refuses the login, with the system's
    // reason: without it a second program could log in beside this one.
    void aLockThatCannotBeWrittenRefusesTheLogin() {
        ProgramRun s;
        StartAtLogin(s);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit none = before;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        LogIn(s, kPassword);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith("Не удалось записать файл блокировки хранилища: " +
                                          s.dir.dataPath() + kLockFile + ": "),
                 qPrintable(shown[0].text));
        QCOMPARE(shown[0].icon, Icon::Critical);
        QCOMPARE(s.state.Password, QString());
        QVERIFY(!s.session.start().isVisible());
        QVERIFY(s.session.main().isVisible());
        QCOMPARE(s.ending.requests, 0);
        LogIn(s, kPassword); // the disk has room again
        QVERIFY(s.session.start().isVisible());
    }

    // A lock that a sync engine replaced with another computer's while this
    // program ran is told once; the other's lock stays when this one ends.
    void aReplacedLockIsToldOnce() {
        qputenv("VORNAK_LOCK_RENEWAL_MS", "100");
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, kPassword);
        QVERIFY(s.session.start().isVisible());
        // Renewed there a moment ago (by a clock a minute ahead, so that it
        // stays fresh by the quick renewals' measure).
        const QByteArray theirs = LockFileBytes(OtherComputersLock(-60));
        WriteLock(s.dir.dataPath(), theirs);
        QTRY_COMPARE(s.boxes.shownCount(), 1);
        QTest::qWait(400);
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith("Хранилище " + s.dir.dataPath() +
                                          " открыто и на компьютере «otherpc» (программа "
                                          "Vornak) с "),
                 qPrintable(shown[0].text));
        s.boxes.answer(Answer::Yes);
        QVERIFY(s.session.requestExit(ExitOrigin::List));
        QCOMPARE(s.boxes.take().size(), 1); // "Вы уверены, что хотите выйти…"
        QCOMPARE(ReadBytes(s.dir.dataPath() + kLockFile), theirs);
        qunsetenv("VORNAK_LOCK_RENEWAL_MS");
    }

    // The lock of a program that was killed is stale: the next one logs in.
    void aLockLeftByACrashIsTakenOver() {
        ProgramRun s;
        StartAtLogin(s);
        {
            OtherProgramHoldingTheVault other(s.dir.dataPath());
            QVERIFY(other.holds());
            QVERIFY(::kill(pid_t(other.pid()), SIGKILL) == 0);
        }
        QVERIFY(QFile::exists(s.dir.dataPath() + ".vornak.lock"));
        LogIn(s, kPassword);
        QCOMPARE(s.state.Password.get(), kPassword);
        QVERIFY(s.session.start().isVisible());
        QCOMPARE(s.ending.requests, 0);
    }

    void cancelEndsTheProgram() {
        ProgramRun s;
        StartAtLogin(s);
        s.session.welcome(); // a setup window loaded and hidden is only discarded
        s.find<QPushButton>(s.session.main(), "cmdCancel")->click();
        QVERIFY(s.session.exiting());
        QCOMPARE(VisibleWindows(), QStringList{});
        QCOMPARE(s.ending.requests, 1);
    }

    void closingIsRefusedWhenTheEditorRefuses() {
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, kPassword);
        s.session.openDocument("a.vnk", "текст\r\n", {});
        RefuseClose refuse;
        s.session.editor().installEventFilter(&refuse);
        QVERIFY(!s.session.main().close());
        QVERIFY(!s.session.exiting());
        QCOMPARE(VisibleWindows(), (QStringList{"frmEditor", "frmMain", "frmStart"}));
        QCOMPARE(s.ending.requests, 0);

        s.session.editor().removeEventFilter(&refuse);
        QVERIFY(s.session.main().close());
        QCOMPARE(VisibleWindows(), QStringList{});
        QCOMPARE(s.ending.requests, 1);
    }

    void gradientBands() {
        const QList<BackdropBand> bands = BackdropBands(768);
        QCOMPARE(bands.size(), 385);
        QCOMPARE(bands.first().blue, 255);
        QCOMPARE(bands.last().blue, 0);
        for (int k = 0; k < bands.size(); ++k) {
            // At 768 rows the step is exactly 85/128, so band k has blue
            // (255 * 128 - 85 k) / 128, rounded with halves to even.
            const int scaled = 255 * 128 - 85 * k;
            int expected = scaled / 128;
            const int rest = scaled % 128;
            if (rest > 64 || (rest == 64 && expected % 2 == 1))
                ++expected;
            QCOMPARE(bands[k].blue, expected);
            QCOMPARE(bands[k].top, 2 * k - 1);
            QCOMPARE(bands[k].bottom, 2 * k + 2);
            if (k > 0)
                QVERIFY(bands[k].blue <= bands[k - 1].blue);
        }

        Canvas canvas(QSize(1024, 768));
        canvas.setFont(MakeFont(Face::Tahoma, 36));
        DrawBackdrop(canvas, "Vornak");
        const QImage &image = canvas.image();
        // Each band shows in its top two rows; the next one covers the rest.
        for (int k = 0; k < bands.size(); ++k)
            for (int row : {2 * k - 1, 2 * k})
                if (row >= 0 && row < 768) {
                    QCOMPARE(BlueAt(image, 1000, row), bands[k].blue);
                    QCOMPARE(qRed(image.pixel(1000, row)) + qGreen(image.pixel(1000, row)), 0);
                }
        QCOMPARE(BlueAt(image, 0, 767), 0);
        QCOMPARE(BlueAt(image, 1023, 0), 255);
    }

    void backdropShowsTitleAndSloganAndFollowsItsSize() {
        ProgramRun s;
        StartAtLogin(s);
        frmMain &main = s.session.main();
        main.resize(1024, 768);
        QCOMPARE(main.canvas().size(), QSize(1024, 768));
        const QImage shot = main.grab().toImage();
        QCOMPARE(BlueAt(shot, 1000, 0), 255);
        QCOMPARE(BlueAt(shot, 1000, 767), 0);
        // The title in white over its black shadow at the top left, the slogan below.
        const QFontMetrics title(MakeFont(Face::Tahoma, 36));
        const QFontMetrics slogan(MakeFont(Face::Tahoma, 16));
        auto count = [&](QRect area, QRgb colour) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += shot.pixel(x, y) == colour;
            return n;
        };
        const QRect titleArea(0, 0, 300, 8 + title.height());
        QVERIFY(count(titleArea, qRgb(255, 255, 255)) > 50);
        QVERIFY(count(titleArea, qRgb(0, 0, 0)) > 50);
        const int sloganTop = 4 + title.height() + slogan.height();
        const QRect sloganArea(0, sloganTop, 250, slogan.height());
        QVERIFY(count(sloganArea, qRgb(255, 255, 255)) > 20);
        QCOMPARE(count(QRect(0, 4 + title.height(), 250, slogan.height() - 2), qRgb(255, 255, 255)),
                 0); // the empty line between them

        main.resize(640, 480);
        QCOMPARE(main.canvas().size(), QSize(640, 480));
        QCOMPARE(BlueAt(main.grab().toImage(), 600, 479), 0);
    }

    // Kept after the clean-up test above, which needs the run's first login.
    // A window manager's Alt+drag moves the backdrop; it goes back at once.
    void theBackdropCannotBeMoved() {
        ProgramRun s;
        StartAtLogin(s);
        frmMain &main = s.session.main();
        const QPoint home = main.screen()->geometry().topLeft();
        main.move(home + QPoint(40, 30));
        QTRY_COMPARE(main.pos(), home);
        QCOMPARE(main.size(), main.screen()->geometry().size());
    }

    void aSetupWindowFromALoginGoesAtTheNextLogin() {
        ProgramRun s;
        StartAtLogin(s);
        s.session.welcome().show(); // as a login that found no verifier shows it
        LogIn(s, kPassword);
        QVERIFY(s.session.start().isVisible());
        QVERIFY(!s.session.welcome().isVisible());
        QCOMPARE(s.ending.requests, 0); // hidden, not closed: the run goes on
    }

    // Something other than a lock file where the lock belongs: nobody can
    // tell whether another program has the vault, so the program says what
    // is there and what to remove, instead of a program "0" that has it.
    void somethingInTheWayOfTheLockFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("directory") << "directory"
                                   << "это каталог, а не файл";
        QTest::newRow("link") << "link"
                              << "это символическая ссылка, а не файл";
        QTest::newRow("unreadable") << "unreadable"
                                    << "его не удается прочитать (" + SystemErrorText(EACCES) + ")";
    }
    void somethingInTheWayOfTheLockFile() {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        ProgramRun s;
        MakeVault(s.dir.dataPath(), kPassword);
        const QString lock = s.dir.dataPath() + ".vornak.lock";
        const bool unreadable = kind == "unreadable";
        if (kind == "directory")
            QVERIFY(QDir().mkdir(lock));
        else if (kind == "link")
            QVERIFY(QFile::link(s.dir.file("elsewhere.lock"), lock));
        else
            WriteBytes(lock, "12345\nvornak\nhost\n");
        if (unreadable) {
            QVERIFY(QFile::setPermissions(lock, {}));
            // The rest of the vault is the other account's, the lock is not.
            if (geteuid() == 0)
                for (const QString &path :
                     {s.dir.path(), s.dir.dataPath(), s.dir.file("vornak.ini"),
                      s.dir.dataPath() + "general.ps"})
                    QVERIFY(chown(QFile::encodeName(path).constData(), kAnotherAccount,
                                  kAnotherAccount) == 0);
        }
        s.state = State();
        {
            AsAnotherAccount other(unreadable);
            s.session.startUp();
        }
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, Icon::Critical);
        QCOMPARE(shown[0].text, "Файл блокировки " + lock + " не годится: " + what +
                                    ". По этому файлу программа узнает, не открыто ли хранилище "
                                    "в другой копии. Если Vornak с этим хранилищем сейчас нигде "
                                    "не запущен, удалите " +
                                    lock + " и запустите программу снова.");
        QCOMPARE(s.ending.requests, 1);
    }

    // A vault in a folder of another account: the first login says the
    // folder stays open to others, no later one repeats it, and its mode is
    // never changed.
    void aFolderNotTheVaultsOwnIsReportedOnce() {
        if (geteuid() != 0)
            QSKIP("giving a folder away needs root");
        ProgramRun s;
        StartAtLogin(s);
        const QByteArray data = QFile::encodeName(s.dir.dataPath());
        QVERIFY(chmod(data.constData(), 0755) == 0 && chown(data.constData(), 65534, 65534) == 0);
        LogIn(s, kPassword);
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, Icon::Exclamation);
        QVERIFY2(shown[0].text.startsWith("Права доступа к каталогу данных " + s.dir.dataPath() +
                                          " не изменены: этот каталог принадлежит другой учетной "
                                          "записи (nobody)."),
                 qPrintable(shown[0].text));
        QVERIFY(s.session.start().isVisible());
        s.session.freeze();
        LogIn(s, kPassword);
        QVERIFY(s.boxes.take().isEmpty());
        struct stat st;
        QVERIFY(stat(data.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0755));
    }

    // A settings file that is there and cannot be read names a vault all the
    // same: the start says why and ends, and no setup window offers to
    // write a new one over it.
    void settingsFileThatCannotBeReadEndsTheProgram_data() {
        QTest::addColumn<Unusable>("kind");
        QTest::addColumn<bool>("atLogin"); // or at the start
        QTest::newRow("named pipe") << Unusable::NamedPipe << false;
        QTest::newRow("link to /dev/zero") << Unusable::LinkToDevice << false;
        QTest::newRow("directory") << Unusable::Directory << false;
        QTest::newRow("larger than 16 MiB") << Unusable::TooLarge << false;
        QTest::newRow("unreadable") << Unusable::Unreadable << false;
        QTest::newRow("named pipe at the login") << Unusable::NamedPipe << true;
    }
    void settingsFileThatCannotBeReadEndsTheProgram() {
        QFETCH(Unusable, kind);
        QFETCH(bool, atLogin);
        ProgramRun s;
        if (atLogin)
            StartAtLogin(s);
        else
            MakeVault(s.dir.dataPath(), kPassword);
        QVERIFY(QFile::remove("vornak.ini"));
        MakeUnusable(kind, "vornak.ini", "[general]\r\npath=" + s.dir.dataPath().toUtf8());
        {
            AsAnotherAccount other(kind == Unusable::Unreadable);
            if (atLogin)
                LogIn(s, kPassword);
            else
                s.session.startUp();
        }
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, Icon::Critical);
        QCOMPARE(shown[0].text, "Файл настроек vornak.ini не удается прочитать: " +
                                    UnusableReason(kind, "vornak.ini") +
                                    "\r\n\r\nВ нем записано, где лежит ваше хранилище, "
                                    "поэтому программа не создаст новое хранилище поверх него. "
                                    "Исправьте файл или права доступа к нему и запустите "
                                    "программу снова.");
        QCOMPARE(s.ending.requests, 1);
        QVERIFY(!s.session.hasWelcome());
        QVERIFY(!s.session.hasStart() || !s.session.start().isVisible());
    }

    void frozenWhileMinimizedTheBackdropStaysAwayAfterTheLogin() {
        ProgramRun s;
        StartAtLogin(s);
        LogIn(s, kPassword);
        s.session.start().setWindowState(Qt::WindowMinimized);
        QVERIFY(!s.session.main().isVisible()); // minimizing uncovers the desktop
        s.session.main().HideNow();
        QVERIFY(s.session.main().isVisible());
        LogIn(s, kPassword);
        QVERIFY(!s.session.frozen());
        QVERIFY(s.session.start().isMinimized());
        QVERIFY(!s.session.main().isVisible());
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
