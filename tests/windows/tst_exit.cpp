// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the program with a document in the editor, through the whole
// program from its login: from the document list and from the backdrop,
// frozen and not, and by the desktop's logout. Unsaved text is never lost
// without a No.
#include "core/text/codepage.h"
#include "core/vault/recovery_copy.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "support/program_run.h"
#include "support/vaults.h"
#include "windows/frmEditor.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"
#include "windows/frmWelcome.h"
#include "windows/logout_request.h"
#include "windows/session.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ 2026");
const QString kUnsaved = QStringLiteral("Текущая работа не сохранена. Сохранить сейчас?");
const QString kExitQuestion = QStringLiteral("Вы уверены, что хотите выйти из программы?");

// The program logged in, with "a.vnk" ("было") open and typed into.
struct Run : ProgramRun {
    Run() {
        MakeVault(dir.dataPath(), kPassword);
        WriteBytes(dir.dataPath() + "a.vnk", DigitLines(ToCodePage("было"), kPassword));
        state = State();
        session.startUp();
        logIn();
        FileList &list = *session.start().File1;
        list.setCurrentItem(list.findItems("a.vnk", Qt::MatchExactly).value(0));
        session.start().cmdEdit->click();
        Type(session.editor().Text1, QStringLiteral("стало "));
    }
    void logIn() {
        session.main().findChild<QLineEdit *>("txt")->setText(kPassword);
        session.main().findChild<QPushButton *>("cmdEnter")->click();
        QVERIFY(WaitForPasswordCheck(session));
    }
    QString stored() const {
        return FromCodePage(PlainOfDigitLines(ReadBytes(dir.dataPath() + "a.vnk"), kPassword));
    }
};

// The desktop's session manager at a logout, as the program sees it.
struct ScriptedLogout final : LogoutRequest {
    bool interaction = true; // may the program ask
    int asked = 0, cancelled = 0, released = 0;
    bool allowsInteraction() override {
        ++asked;
        return interaction;
    }
    void cancel() override { ++cancelled; }
    void release() override { ++released; }
};

} // namespace

class ExitTest : public QObject {
    Q_OBJECT
private slots:
    void closingTheBackdrop_data() {
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes saves") << false << int(Answer::Yes) << true << "стало было";
        QTest::newRow("no drops the text") << false << int(Answer::No) << true << "было";
        QTest::newRow("cancel stops") << false << int(Answer::Cancel) << false << "было";
        // Frozen, there is no password to save with: the exit stops and the
        // text waits for a login or a No.
        QTest::newRow("frozen, yes keeps the text") << true << int(Answer::Yes) << false << "было";
        QTest::newRow("frozen, no drops the text") << true << int(Answer::No) << true << "было";
        QTest::newRow("frozen, cancel stops") << true << int(Answer::Cancel) << false << "было";
    }
    void closingTheBackdrop() {
        QFETCH(bool, frozen);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        QFETCH(QString, stored);
        Run run;
        if (frozen)
            run.session.main().HideNow();
        const QStringList before = VisibleWindows();
        QCOMPARE(before, frozen ? QStringList{"frmMain"}
                                : (QStringList{"frmEditor", "frmMain", "frmStart"}));
        // Frozen, the keyboard somewhere else, as a closing message box leaves it.
        auto elsewhere = std::make_unique<QWidget>();
        if (frozen) {
            elsewhere->show();
            elsewhere->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(elsewhere.get()));
        }
        run.boxes.answer(Answer(answer));
        const bool closed = run.session.main().close();
        if (!ends && frozen) { // the password can be typed again at once
            QVERIFY(QTest::qWaitForWindowActive(&run.session.main()));
            QCOMPARE(QApplication::focusWidget(), run.session.main().findChild<QLineEdit *>("txt"));
        }
        elsewhere.reset();
        QStringList texts = run.boxes.takeTexts();
        QCOMPARE(texts.value(0), kUnsaved); // no exit question from the list
        if (frozen && Answer(answer) == Answer::Yes) {
            // No password to save with: one message says the text is kept
            // for the next login, instead of two errors.
            QCOMPARE(texts.size(), 2);
            QVERIFY2(texts[1].contains("остается в редакторе") && texts[1].contains("войдете"),
                     qPrintable(texts[1]));
        } else {
            QCOMPARE(texts.size(), 1);
        }
        QCOMPARE(closed, ends);
        QCOMPARE(run.ending.requests, ends ? 1 : 0);
        QCOMPARE(run.stored(), stored);
        if (ends) {
            QCOMPARE(VisibleWindows(), QStringList{});
            return;
        }
        QVERIFY(!run.session.exiting());
        QCOMPARE(VisibleWindows(), before);
        QVERIFY(run.session.hasDocument());
        QCOMPARE(run.session.editor().Text(), "стало было");
        if (frozen) { // a login brings the text back, and it can be saved
            run.logIn();
            QCOMPARE(VisibleWindows(), (QStringList{"frmEditor", "frmMain", "frmStart"}));
            QVERIFY(run.session.editor().Save());
            QCOMPARE(run.stored(), "стало было");
        }
    }

    void leavingThroughTheList_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("setupOpen");
        QTest::addColumn<bool>("ends");
        QTest::newRow("yes saves and ends") << int(Answer::Yes) << false << true;
        QTest::newRow("no ends") << int(Answer::No) << false << true;
        QTest::newRow("cancel stops") << int(Answer::Cancel) << false << false;
        // A setup window still open from a login is discarded, never ending
        // the program before the editor's question.
        QTest::newRow("setup open, no ends") << int(Answer::No) << true << true;
        QTest::newRow("setup open, cancel stops") << int(Answer::Cancel) << true << false;
    }
    void leavingThroughTheList() {
        QFETCH(int, answer);
        QFETCH(bool, setupOpen);
        QFETCH(bool, ends);
        Run run;
        run.session.welcome(); // a setup window loaded and hidden is only discarded
        if (setupOpen)
            run.session.welcome().show();
        run.boxes.answer(Answer::Yes);
        run.boxes.answer(Answer(answer));
        run.session.start().cmdExit->click();
        QCOMPARE(run.boxes.takeTexts(), (QStringList{kExitQuestion, kUnsaved}));
        QCOMPARE(run.ending.requests, ends ? 1 : 0);
        if (ends) {
            QCOMPARE(VisibleWindows(), QStringList{});
            QVERIFY(run.session.exiting());
            QCOMPARE(run.stored(), Answer(answer) == Answer::Yes ? "стало было" : "было");
        } else {
            QVERIFY(!run.session.exiting());
            QStringList windows{"frmEditor", "frmMain", "frmStart"};
            if (setupOpen)
                windows << "frmWelcome";
            QCOMPARE(VisibleWindows(), windows);
            QCOMPARE(run.session.editor().Text(), "стало было");
        }
    }

    // A setup window that a login opened over frozen, unsaved text: leaving
    // it ends the program only after the editor's question.
    void leavingASetupOpenedOverUnsavedText_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Отмена, then no ends") << false << int(Answer::No) << true;
        QTest::newRow("close box, then cancel stays") << true << int(Answer::Cancel) << false;
    }
    void leavingASetupOpenedOverUnsavedText() {
        QFETCH(bool, closeBox);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        Run run;
        run.session.main().HideNow();
        QVERIFY(QFile::remove(run.dir.dataPath() + "general.ps"));
        run.logIn();
        QCOMPARE(VisibleWindows(), (QStringList{"frmMain", "frmWelcome"}));
        run.boxes.answer(Answer(answer));
        if (closeBox)
            run.session.welcome().close();
        else
            run.session.welcome().findChild<QPushButton *>("cmdCancel")->click();
        QCOMPARE(run.boxes.takeTexts(), QStringList{kUnsaved});
        QCOMPARE(run.ending.requests, ends ? 1 : 0);
        QCOMPARE(run.stored(), "было");
        if (ends) {
            QCOMPARE(VisibleWindows(), QStringList{});
            return;
        }
        QVERIFY(!run.session.exiting());
        QCOMPARE(VisibleWindows(), (QStringList{"frmMain", "frmWelcome"}));
        QCOMPARE(run.session.editor().Text(), "стало было");
    }

    // A logout is an exit as the backdrop's: the unsaved text is asked about
    // once, and Cancel cancels the logout. A desktop that lets nobody ask
    // leaves the text in its recovery copy for the next login.
    void aLogoutIsAnExit_data() {
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes saves and ends")
            << false << true << int(Answer::Yes) << true << "стало было";
        QTest::newRow("no ends without saving")
            << false << true << int(Answer::No) << true << "было";
        QTest::newRow("cancel cancels the logout")
            << false << true << int(Answer::Cancel) << false << "было";
        QTest::newRow("frozen, yes cannot save: the logout is cancelled")
            << true << true << int(Answer::Yes) << false << "было";
        QTest::newRow("no asking allowed: kept for the next login")
            << false << false << -1 << false << "было";
    }
    void aLogoutIsAnExit() {
        QFETCH(bool, frozen);
        QFETCH(bool, interaction);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        QFETCH(QString, stored);
        Run run;
        if (frozen)
            run.session.main().HideNow();
        const QStringList before = VisibleWindows();
        ScriptedLogout logout;
        logout.interaction = interaction;
        if (answer >= 0)
            run.boxes.answer(Answer(answer));
        run.session.logout(logout);
        const QStringList texts = run.boxes.takeTexts();
        QCOMPARE(texts.value(0), interaction ? kUnsaved : QString()); // no exit question
        QCOMPARE(texts.size(), !interaction ? 0 : frozen ? 2 : 1);
        QCOMPARE(logout.asked, 1);
        QCOMPARE(logout.cancelled, !ends && interaction ? 1 : 0);
        QCOMPARE(logout.released, interaction ? 1 : 0);
        QCOMPARE(run.ending.requests, ends ? 1 : 0);
        QCOMPARE(run.stored(), stored);
        if (ends) {
            QCOMPARE(VisibleWindows(), QStringList{});
            // A second request of the same logout asks nothing more.
            ScriptedLogout again;
            run.session.logout(again);
            QCOMPARE(again.asked, 0);
            QCOMPARE(run.ending.requests, 1);
            return;
        }
        QVERIFY(!run.session.exiting());
        QCOMPARE(VisibleWindows(), before);
        QCOMPARE(run.session.editor().Text(), "стало было");
        if (!interaction) {
            const std::optional<RecoveredText> kept = RecoveryCopy(run.session.vault()).read();
            QVERIFY(kept);
            QCOMPARE(kept->text.get(), "стало было");
        }
    }

    // Nothing unsaved: the program ends without asking the desktop to let it ask.
    void aLogoutWithNothingUnsavedAsksNothing() {
        Run run;
        QVERIFY(run.session.editor().Save());
        ScriptedLogout logout;
        run.session.logout(logout);
        QCOMPARE(logout.asked, 0);
        QCOMPARE(logout.cancelled, 0);
        QCOMPARE(run.boxes.takeTexts(), QStringList{});
        QCOMPARE(run.ending.requests, 1);
        QCOMPARE(VisibleWindows(), QStringList{});
        QCOMPARE(run.stored(), "стало было");
    }
};

QTEST_MAIN(ExitTest)
#include "tst_exit.moc"
