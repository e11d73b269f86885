// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_run.h"

#include "core/text/codepage.h"
#include "core/vault/vault_service.h"
#include "core/vault/verifier.h"
#include "platform/data_location.h"
#include "platform/toolkit.h"
#include "support/vaults.h"
#include "windows/frmMain.h"
#include "windows/frmSplash.h"
#include "windows/frmStart.h"
#include "windows/frmWelcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

using namespace vornak;
using namespace vornak::test;

namespace {

// The wording is compared in full, so a change to the program's question has to be made here too.
// It is expected only where the entered directory does not exist yet and is not the user's own
// data directory.
const QString kAskCreate = QStringLiteral("Указанный путь отсутствует. Попытаться его создать?");

// Borrowed pointers into the setup window, valid only while the ProgramRun they were looked up in
// lives. The struct is passed by value, as copying it copies just the pointers.
struct Fields {
    QLineEdit *password, *confirm, *path;
    QPushButton *ready;
};

// Looks the controls up in the window as it is, without starting the program. StartAtSetup ends
// with it, and a test that reaches the setup by way of the login screen calls it directly.
Fields SetupFields(ProgramRun &s) {
    frmWelcome &w = s.session.welcome();
    return {s.find<QLineEdit>(w, "txtPassword"), s.find<QLineEdit>(w, "txtConfirm"),
            s.find<QLineEdit>(w, "txtPath"), s.find<QPushButton>(w, "cmdReady")};
}

// Starts the program in the session's empty working directory: the setup comes.
Fields StartAtSetup(ProgramRun &s) {
    s.session.startUp();
    // A failed QCOMPARE leaves its function with a bare return, which a function returning Fields
    // cannot contain, so the check sits in a void lambda called on the spot. A failure is
    // recorded, but only the lambda is left: the helper still goes on and returns the fields.
    [&] { QCOMPARE(VisibleWindows(), QStringList{"frmWelcome"}); }();
    return SetupFields(s);
}

// Replaces whatever the three boxes held, so a test can call it again for a second attempt in the
// same window.
void Fill(Fields f, const QString &password, const QString &confirm, const QString &path) {
    f.password->setText(password);
    f.confirm->setText(confirm);
    f.path->setText(path);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Tests share no state: each builds its own ProgramRun and brings the
// setup up itself. Bare names such as vornak.ini are relative to that run's working directory, so
// the ProgramRun has to exist before such a file is touched.
class SetupTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one complete setup: the question about the missing directory, the two files written,
    // the wiping of the password boxes, and then a login with the same password to prove that what
    // was written can be used.
    void firstRunEndsAtTheLoginScreen() {
        ProgramRun s;
        // The directory has to be missing for the question to be asked. rmdir succeeds only on an
        // empty directory, so this also proves that nothing was in it beforehand.
        QVERIFY(QDir(s.dir.path()).rmdir("data"));
        const Fields f = StartAtSetup(s);
        QCOMPARE(f.path->text(), UserDataPath()); // the test's directory is no portable copy
        QCOMPARE(s.session.welcome().focusWidget(), f.password);
        QCOMPARE(TabOrder(f.password),
                 (QStringList{"txtPassword", "txtConfirm", "txtPath", "cmdCancel", "cmdReady"}));
        // Ё and ё stand apart from the other Russian letters in Windows-1251, so the password also
        // exercises its conversion to the code page, together with a space and a digit.
        const QString password = QStringLiteral("Тайна Ёё 7");
        Type(f.password, password);
        Type(f.confirm, password);
        // QString copies share one buffer until somebody writes through the ordinary interface.
        // These two keep hold of the boxes' own buffers, so zeros in them later mean the memory
        // itself was overwritten; merely clearing the boxes would leave the password readable
        // here.
        const QString typed = f.password->text(), confirmed = f.confirm->text();
        f.path->setText(s.dir.path() + "/data"); // the separator is added
        // The answer is queued before the key press, because the question is asked and answered
        // while the key is being handled.
        s.boxes.answer(Answer::Yes);
        QTest::keyClick(f.path, Qt::Key_Return); // Готово is the default button
        QCOMPARE(s.boxes.takeTexts(), QStringList{kAskCreate});

        const QString dataPath = s.dir.dataPath();
        QCOMPARE(f.path->text(), dataPath);
        // The settings are compared as bytes, which pins down the code page, the CRLF line ends
        // and the separator at the end of the path.
        QCOMPARE(ReadBytes("vornak.ini"), ToCodePage("[general]\r\npath=" + dataPath + "\r\n"));
        // Decrypts the verifier directly instead of asking CheckVerifier, so the stored format is
        // checked as well: under the right password it must yield the fixed check text.
        QCOMPARE(FromCodePage(PlainOfDigitLines(ReadBytes(dataPath + "general.ps"), password)),
                 PasswordCheckText);
        QCOMPARE(s.state.DataPath, dataPath);
        // The hidden window lives on: its boxes keep no password, not in the
        // memory they let go of either, nor any undo step of one.
        QCOMPARE(typed, QString(password.size(), QChar(0)));
        QCOMPARE(confirmed, QString(password.size(), QChar(0)));
        for (QLineEdit *box : {f.password, f.confirm}) {
            QCOMPARE(box->text(), QString());
            box->setEchoMode(QLineEdit::Normal); // undo is offered in plain view only
            box->undo();
            QCOMPARE(box->text(), QString());
        }

        // Through the splash again to the login screen, where the password opens the list.
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
        auto *txt = s.find<QLineEdit>(s.session.main(), "txt");
        Type(txt, password);
        // Key_Enter is the key on the numeric keypad, while the setup was confirmed with
        // Key_Return, so both keys are covered.
        QTest::keyClick(txt, Qt::Key_Enter);
        QCOMPARE(s.state.Password.get(), password);
        QCOMPARE(VisibleWindows(), (QStringList{"frmMain", "frmStart"}));
        QCOMPARE(s.ending.requests, 0);
    }

    // Each row is meant to trip one check and names the single message expected. The rows also fix
    // the limits: three characters are too short, and four spaces count as no password although
    // they are four characters long.
    void checks_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Rows are built before the test's ProgramRun exists, so its directory is not known yet.
        // The placeholder is replaced in checks().
        const QString path = "%1";
        const int info = int(Icon::Information);
        QTest::newRow("no password") << ""
                                     << "" << path << "Надо указать пароль." << info;
        QTest::newRow("four spaces") << "    "
                                     << "    " << path << "Надо указать пароль." << info;
        QTest::newRow("confirmation differs in case")
            << "Secret"
            << "secret" << path << "Вы ошиблись при наборе подтверждения пароля. Повторите ввод"
            << info;
        QTest::newRow("three characters")
            << "abc"
            << "abc" << path
            << "Вы ввели слишком короткий пароль. Для повышения безопасности всегда используйте "
               "достаточно длинный пароль."
            << int(Icon::Exclamation);
        // Five characters, so the length is sufficient. Of the three characters that do not fit,
        // the message names only the first.
        QTest::newRow("character outside the code page")
            << "日本語ab"
            << "日本語ab" << path << "Пароль содержит символ «日», который нельзя использовать."
            << int(Icon::Exclamation);
        QTest::newRow("path of two characters")
            << "abcd"
            << "abcd"
            << "ab"
            << "Требуется указать путь для хранения ваших данных." << info;
    }
    // Every row must end the same way: one message, no settings file, and the setup still open for
    // another attempt.
    void checks() {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(int, icon);
        ProgramRun s;
        const Fields f = StartAtSetup(s);
        Fill(f, password, confirm, QString(path).replace("%1", s.dir.dataPath()));
        f.ready->click();
        const QList<ShownBox> shown = s.boxes.take();
        // Exactly one box, so the setup stops at the first check that fails instead of going
        // through the others.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(int(shown[0].icon), icon);
        QCOMPARE(shown[0].title, kAppTitle);
        QVERIFY(!QFile::exists("vornak.ini"));
        QCOMPARE(VisibleWindows(), QStringList{"frmWelcome"});
    }

    // Lower limit of the length check: " ab " is four characters with its spaces and two without.
    // It is accepted, so the length is taken untrimmed, and the verifier must match the password
    // with the spaces in place.
    void shortestPasswordKeepsItsSpaces() {
        ProgramRun s;
        const Fields f = StartAtSetup(s);
        Fill(f, " ab ", " ab ", s.dir.dataPath());
        f.ready->click();
        QVERIFY(CheckVerifier(s.dir.dataPath(), " ab ").ok());
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
    }

    // An answer of Yes does not guarantee a directory: the last two rows agree to it and still
    // fail, with an error box following the question.
    void directoryCreation_data() {
        QTest::addColumn<QString>("path"); // under the working directory
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages"); // %1 the working directory
        QTest::addColumn<bool>("created");
        QTest::newRow("answered No")
            << "vault" << int(Answer::No) << QStringList{kAskCreate} << false;
        QTest::newRow("answered Yes")
            << "vault" << int(Answer::Yes) << QStringList{kAskCreate} << true;
        // Only the last level of an entered path is created. With "missing" absent,
        // "missing/vault" fails, and the message names the parent that was not found.
        QTest::newRow("parent missing")
            << "missing/vault" << int(Answer::Yes)
            << QStringList{kAskCreate,
                           "Ошибка при создании директории!\r\n\r\nПуть не найден: %1/missing"}
            << false;
        QTest::newRow("a file in the way")
            << "file/vault" << int(Answer::Yes)
            << QStringList{kAskCreate, "Ошибка при создании директории!\r\n\r\n%1/file не "
                                       "является каталогом."}
            << false;
    }
    void directoryCreation() {
        QFETCH(QString, path);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, created);
        ProgramRun s;
        // Written for every row but used only by "file/vault", where a regular file stands in the
        // place of the parent directory.
        WriteBytes("file", "x");
        const Fields f = StartAtSetup(s);
        // Entered without a separator at the end, so that the check of the path box below can see
        // it being added.
        const QString full = s.dir.path() + "/" + path;
        Fill(f, "secret", "secret", full);
        s.boxes.answer(Answer(answer));
        f.ready->click();
        const QList<ShownBox> shown = s.boxes.take();
        // One box when the question settles the matter, two when creating the directory failed
        // after a Yes.
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(shown[i].text, QString(messages[i]).replace("%1", s.dir.path()));
        QCOMPARE(shown[0].icon, Icon::Exclamation);
        QCOMPARE(shown[0].buttons, Buttons::YesNo);
        if (shown.size() > 1)
            QCOMPARE(shown[1].icon, Icon::Critical);
        QCOMPARE(f.path->text(), full + "/"); // shown even when a later step stops
        // The directory, the settings file and the move to the login screen stand or fall
        // together, so one flag decides all three.
        QCOMPARE(QFileInfo(full).isDir(), created);
        QCOMPARE(QFile::exists("vornak.ini"), created);
        QCOMPARE(VisibleWindows(), QStringList{created ? "frmMain" : "frmWelcome"});
    }

    // The user's own data directory (offered when the program's directory is
    // no portable copy) is made without a question, with what is missing
    // above it, each directory for the user alone.
    void userDataDirectoryIsMadeWithoutAQuestion() {
        ProgramRun s;
        // Must be set before the setup opens, since the path of the user's data directory is
        // derived from it. It points into the test's own directory, so the real one of whoever
        // runs the tests is left alone.
        qputenv("XDG_DATA_HOME", QFile::encodeName(s.dir.path() + "/share"));
        // The guard also runs when a failed check returns early, so later tests do not inherit the
        // variable.
        const auto restore = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
        const Fields f = StartAtSetup(s);
        const QString dataPath = s.dir.path() + "/share/vornak/";
        QCOMPARE(UserDataPath(), dataPath);
        Fill(f, "secret", "secret", dataPath);
        f.ready->click();
        // Two levels, "share" and "vornak", are missing here and both get made. For an entered
        // path the same situation is an error, as the "parent missing" row shows.
        QCOMPARE(s.boxes.take().size(), 0);
        // Qt reports the owner's rights and those of the current user separately, and here they
        // are the same person, so both sets appear. With no group or other bits the mode is 0700.
        for (const QString &made : {s.dir.path() + "/share", dataPath})
            QCOMPARE(QFileInfo(made).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadUser |
                                                        QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(ReadBytes("vornak.ini"), ToCodePage("[general]\r\npath=" + dataPath + "\r\n"));
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
    }

    // Puts a directory where each of the two files should go, since a file cannot be written over
    // a directory. This fails even for root, unlike taking away write permission.
    void vaultWriteFailures() {
        ProgramRun s;
        const Fields f = StartAtSetup(s);
        // The settings file cannot be written where a directory holds its name.
        QVERIFY(QDir().mkdir("vornak.ini"));
        Fill(f, "secret", "secret", s.dir.dataPath());
        f.ready->click();
        QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith("Ошибка при записи необходимых данных.\r\n\r\n") &&
                     shown[0].text.size() > 40,
                 qPrintable(shown[0].text));
        QCOMPARE(shown[0].icon, Icon::Critical);

        // The verifier cannot be written either: the cipher reports, then the setup.
        QVERIFY(QDir().rmdir("vornak.ini"));
        // mkdir fails if the name is taken, so its success also shows that the first failed
        // attempt left no general.ps behind.
        QVERIFY(QDir().mkdir(s.dir.dataPath() + "general.ps"));
        // The boxes are not filled again: after a failed setup they must still hold the password,
        // or this click would bring the message about a missing one.
        f.ready->click();
        shown = s.boxes.take();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith("Ошибка при шифровании файла!"));
        QCOMPARE(shown[1].text, QStringLiteral("Не удалось сохранить конфигурацию!"));
        QCOMPARE(shown[1].icon, Icon::None);
        QCOMPARE(shown[1].buttons, Buttons::Ok);
        QVERIFY(!QFile::exists("vornak.ini")); // a failed setup leaves none behind
        QCOMPARE(VisibleWindows(), QStringList{"frmWelcome"});
        QCOMPARE(s.ending.requests, 0);
    }

    // Documents without their verifier are an old vault: a new password
    // there would open them as garbage and its next save destroy them.
    void documentsWithoutTheirVerifierAreKept() {
        ProgramRun s;
        MakeVault(s.dir.dataPath(), "old secret");
        WriteBytes(s.dir.dataPath() + "note.vnk", DigitLines("note", "old secret"));
        // Both removals must succeed, which confirms that MakeVault wrote these files. Without
        // vornak.ini the program starts at the setup, and without general.ps only the document
        // itself shows that the directory is in use.
        QVERIFY(QFile::remove(s.dir.dataPath() + "general.ps"));
        QVERIFY(QFile::remove("vornak.ini"));
        // Kept to prove afterwards that the refused setup did not change a byte of the document.
        const QByteArray note = ReadBytes(s.dir.dataPath() + "note.vnk");
        const Fields f = StartAtSetup(s);
        Fill(f, "new secret", "new secret", s.dir.dataPath());
        f.ready->click();
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 "Ошибка при записи необходимых данных.\r\n\r\nВ этой папке уже есть материалы, "
                 "но нет файла general.ps, которым проверяется их пароль. Новый пароль их не "
                 "откроет: верните general.ps на место или выберите другую папку.");
        QCOMPARE(shown[0].icon, Icon::Critical);
        QVERIFY(!QFile::exists("vornak.ini"));
        QVERIFY(!QFile::exists(s.dir.dataPath() + "general.ps"));
        QCOMPARE(ReadBytes(s.dir.dataPath() + "note.vnk"), note);
        QCOMPARE(VisibleWindows(), QStringList{"frmWelcome"});
    }

    // A path the settings file cannot hold is refused before the question
    // about creating it, so no directory is made for nothing.
    void nothingIsMadeBeforeEveryCheckPasses() {
        ProgramRun s;
        const Fields f = StartAtSetup(s);
        Fill(f, "secret", "secret", s.dir.path() + "/хранилище✓");
        f.ready->click();
        const QStringList texts = s.boxes.takeTexts();
        // The Cyrillic part of the name fits the code page, so the check mark is the only
        // character reported. As this is the only box, the question about creating the directory
        // was never asked.
        QCOMPARE(texts, QStringList{"Ошибка при записи необходимых данных.\r\n\r\nВ пути есть "
                                    "знаки, которых нет в кодировке Windows-1251: ✓"});
        QVERIFY(!QFileInfo::exists(s.dir.path() + "/хранилище✓"));
        QVERIFY(!QFile::exists("vornak.ini"));

        // Nor a folder the vault cannot have for its own: it stays as it was.
        Fill(f, "secret", "secret", "/etc");
        f.ready->click();
        QCOMPARE(s.boxes.takeTexts(),
                 QStringList{"Ошибка при записи необходимых данных.\r\n\r\nКаталог /etc/ не может "
                             "быть каталогом данных: это системный каталог. Программа закрывает "
                             "каталог данных от других пользователей, а этот каталог нужен не "
                             "только хранилищу. Создайте для хранилища отдельный каталог, "
                             "например /etc/vornak/."});
        // The refusal has to come before anything is written, so no verifier may appear in the
        // system directory.
        QVERIFY(!QFile::exists("/etc/general.ps"));
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    void cancelOrCloseEndsTheProgram_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Отмена") << "cancel";
        QTest::newRow("the window's close box") << "close box";
    }
    // The button and the window's close box must have the same effect: one request to end the
    // program, and no settings file.
    void cancelOrCloseEndsTheProgram() {
        QFETCH(QString, how);
        ProgramRun s;
        StartAtSetup(s);
        if (how == "cancel")
            s.find<QPushButton>(s.session.welcome(), "cmdCancel")->click();
        else
            QVERIFY(s.session.welcome().close());
        QCOMPARE(s.ending.requests, 1);
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    void theExitSequencesOnlyDiscardIt_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("left hidden") << true;
        QTest::newRow("shown while the program closes") << false;
    }
    // Closing the setup ends the program only when the user closes the visible window in normal
    // running. Here it is closed while already hidden, or after the program has begun to end, and
    // must just go away.
    void theExitSequencesOnlyDiscardIt() {
        QFETCH(bool, hidden);
        ProgramRun s;
        StartAtSetup(s);
        if (hidden)
            s.session.welcome().hide();
        else
            s.session.endNow(); // ending, its windows still up
        QVERIFY(s.session.welcome().close());
        // The single request in the second row comes from endNow() itself; closing the window adds
        // none in either row.
        QCOMPARE(s.ending.requests, hidden ? 0 : 1);
        QCOMPARE(VisibleWindows(), QStringList{});
    }

    void everyShowingClosesTheSplash() {
        ProgramRun s;
        s.session.welcome(); // loaded and left hidden, as after an earlier setup
        s.session.splash().show();
        // The window was loaded before the splash appeared, so the splash can only be closed by
        // the act of showing, not by loading.
        s.session.welcome().show();
        QCOMPARE(VisibleWindows(), QStringList{"frmWelcome"});
    }

    // The verifier disappears between the start-up and the login, so the login leads to the setup,
    // which opens over the login window. Finishing it must lead back to the login screen alone,
    // with the new password in force.
    void setupAfterLoginRunsTheStartUpAgain() {
        ProgramRun s;
        MakeVault(s.dir.dataPath(), "old secret");
        WriteBytes(s.dir.dataPath() + "vornak.wav", "1"); // the directory holds no documents
        s.session.startUp();
        // This has to follow startUp(), so that the program first reaches the login screen with
        // the vault complete.
        QVERIFY(QFile::remove(s.dir.dataPath() + "general.ps"));
        s.find<QLineEdit>(s.session.main(), "txt")->setText("old secret");
        s.find<QPushButton>(s.session.main(), "cmdEnter")->click();
        QCOMPARE(VisibleWindows(), (QStringList{"frmMain", "frmWelcome"}));
        // SetupFields rather than StartAtSetup, which would start the program a second time and
        // expect the setup window to be the only one visible.
        const Fields f = SetupFields(s);
        Fill(f, "new secret", "new secret", s.dir.dataPath());
        f.ready->click();
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
        QVERIFY(CheckVerifier(s.dir.dataPath(), "new secret").ok());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
