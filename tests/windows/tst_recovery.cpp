// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Unsaved text kept through a crash: copied while typing pauses and at a
// freeze, offered at the next run's login, removed once saved or discarded.
#include "core/text/codepage.h"
#include "core/vault/recovery_copy.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/typing.h"
#include "support/vaults.h"
#include "windows/frmEditor.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"
#include "windows/recovery_keeper.h"
#include "windows/session.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ 2026");

// Runs of the program one after the other on one vault, each ended as a
// crash ends it: nothing asked, nothing cleaned up.
struct Runs {
    TempWorkDir dir;
    ScriptedDialogs boxes;
    RecordingSound sound;
    RecordingEndProgram ending;
    std::unique_ptr<vornak::Session> session;

    Runs() {
        MakeVault(dir.dataPath(), kPassword);
        WriteBytes(dir.dataPath() + "a.vnk", DigitLines(ToCodePage("было\r\n"), kPassword));
    }
    ~Runs() { session.reset(); }

    // A new run, at its login screen.
    void start() {
        session.reset();
        session = std::make_unique<vornak::Session>();
        session->startUp();
    }
    void logIn() {
        session->main().findChild<QLineEdit *>("txt")->setText(kPassword);
        session->main().findChild<QPushButton *>("cmdEnter")->click();
    }
    void openAndType(const QString &typed) {
        FileList &list = *session->start().File1;
        list.setCurrentItem(list.findItems("a.vnk", Qt::MatchExactly).value(0));
        session->start().cmdEdit->click();
        QTextCursor end = editor().Text1->textCursor();
        end.movePosition(QTextCursor::End);
        editor().Text1->setTextCursor(end);
        Type(editor().Text1, typed);
    }
    frmEditor &editor() { return session->editor(); }
    std::optional<RecoveredText> copy() { return RecoveryCopy(session->vault()).read(); }
    // The copy's text, read with the password of a logged-in run.
    QString copied() {
        const std::optional<RecoveredText> kept = copy();
        return kept ? QString(kept->text.get().constData(), kept->text.size())
                    : QStringLiteral("<none>");
    }
    QString stored() const {
        return FromCodePage(PlainOfDigitLines(ReadBytes(dir.dataPath() + "a.vnk"), kPassword));
    }
    // The question of the login, answered.
    ShownBox loginAnswered(Answer answer) {
        boxes.answer(answer);
        logIn();
        const QList<ShownBox> shown = boxes.take();
        return shown.size() == 1 ? shown[0] : ShownBox{};
    }
};

QString QuestionFor(const QString &time) {
    return QStringLiteral("Найден несохраненный текст материала «a.vnk» от %1: программа была "
                          "закрыта, не сохранив его. Открыть этот текст?\r\n\r\n«Да» - открыть "
                          "его в редакторе, «Нет» - удалить его, «Отмена» - спросить при "
                          "следующем входе.")
        .arg(time);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    // Typing paused: a copy; the next run offers it with its time, and
    // "Да" shows the text as unsaved; saving removes the copy.
    void aPauseInTypingKeepsTheTextForTheNextRun() {
        Runs r;
        r.start();
        r.logIn();
        r.openAndType("стало");
        QVERIFY(!r.copy());
        QVERIFY(QTest::qWaitFor([&] { return bool(r.copy()); }, RecoveryKeeper::kQuietMs + 2000));
        QCOMPARE(r.copied(), "было\r\nстало");
        const QString time = r.copy()->written.toString("HH:mm");

        r.start();
        const ShownBox question = r.loginAnswered(Answer::Yes);
        QCOMPARE(question.text, QuestionFor(time));
        QCOMPARE(question.buttons, Buttons::YesNoCancel);
        QCOMPARE(question.title, "Служба безопасности");
        QVERIFY(r.session->hasDocument());
        QVERIFY(r.editor().isVisible());
        QCOMPARE(r.editor().windowTitle(), "Vornak: a.vnk");
        QCOMPARE(r.editor().Text(), "было\r\nстало");
        QVERIFY(r.session->documentChanged());
        QCOMPARE(r.editor().cmdHide->text(), "Скрыть сейчас (документ изменен)");
        QCOMPARE(r.session->start().File1->fileName(), "a.vnk");
        QCOMPARE(r.stored(), "было\r\n");
        QVERIFY(r.editor().Save());
        QCOMPARE(r.stored(), "было\r\nстало");
        QVERIFY(!r.copy());
        r.start();
        r.logIn();
        QCOMPARE(r.boxes.take().size(), 0);
    }

    // A freeze copies at once; coming back from it asks nothing.
    void aFreezeCopiesAtOnce() {
        Runs r;
        r.start();
        r.logIn();
        r.openAndType("при заморозке");
        QVERIFY(!r.copy()); // the copy comes at the latest in two seconds
        r.session->main().HideNow();
        r.logIn();
        QCOMPARE(r.boxes.take().size(), 0);
        QCOMPARE(r.copied(), "было\r\nпри заморозке");
        QCOMPARE(r.editor().Text(), "было\r\nпри заморозке");
    }

    // "Нет" removes the copy; "Отмена" keeps it, asked again next time,
    // and this run's typing does not replace it.
    void noRemovesCancelAsksAgain() {
        Runs r;
        r.start();
        r.logIn();
        r.openAndType("первое");
        r.session->main().HideNow();
        r.start();
        QVERIFY(!r.loginAnswered(Answer::Cancel).text.isEmpty());
        QVERIFY(!r.session->hasDocument());
        r.openAndType("второе");
        r.session->main().HideNow();
        r.logIn();
        QCOMPARE(r.copied(), "было\r\nпервое");
        r.start();
        QVERIFY(!r.loginAnswered(Answer::No).text.isEmpty());
        QVERIFY(!r.copy());
        QVERIFY(!r.session->hasDocument());
    }

    // Closing with the changes discarded removes the copy.
    void discardedChangesLeaveNoCopy() {
        Runs r;
        r.start();
        r.logIn();
        r.openAndType("ненужное");
        r.session->main().HideNow();
        r.logIn();
        QVERIFY(r.copy());
        r.boxes.answer(Answer::No);
        QVERIFY(r.editor().close());
        QCOMPARE(r.boxes.take().size(), 1);
        QVERIFY(!r.copy());
        QCOMPARE(r.stored(), "было\r\n");
    }
};

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
