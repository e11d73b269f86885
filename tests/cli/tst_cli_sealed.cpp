// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli on a sealed vault: making one, sealing one of the old kind,
// changing its password, and the reading and writing commands on it.

#include "cli_runner.h"

#include "core/report/messages.h"
#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/text/codepage.h"
#include "core/vault/vault_service.h"
#include "support/lock_holder.h"
#include "support/vaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

using namespace vornak;
using namespace vornak::test;

namespace {

// Holds characters that Windows-1251 lacks, among them an emoji that takes two UTF-16 units, so a
// detour through the code page or a split pair would show. The second line gives grep a line
// number other than 1.
const QString kUnicode =
    QStringLiteral("Итого 1 500 ₽ ✓ 😀 日本語\nвторая строка\n");

// Makes standard input out of answers, each ended by a newline. Where a command reads a document
// from standard input too, the text follows the password: {"пароль 1", "текст"} is one line of
// each.
QByteArray Lines(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

// A sealed vault made by the tool in ./data, under `password`.
void InitSealed(const QString &password) {
    // The password goes in twice because init asks for a confirmation. No directory may be
    // assumed: --mkdir makes ./data if it is not there.
    const CliRun init =
        RunCli({"init", "data", "--sealed", "--mkdir"}, Lines({password, password}), {password});
    QVERIFY2(init.exitCode == 0, qPrintable(init.errText()));
}

// Runs vornak-cli on a terminal of its own in the working directory, typing
// each of `lines` once a prompt (": " at the end of the output) waits for it.
// Gives what the terminal showed.
QByteArray RunOnTerminal(const QStringList &arguments, const QStringList &lines, int &exitCode) {
    // `words` owns the bytes that argv points into, so it has to live until execv. Both are built
    // before the fork, which leaves the child nothing to do but start the program.
    std::vector<QByteArray> words{QByteArray(VORNAK_CLI_BINARY)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    int master = -1;
    // The child gets a new terminal as its standard input, output and error, so the tool behaves
    // as it does for a person: it prompts, hides what is typed and shows progress. The parent
    // reads and types through `master`.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers copied from
        // the test program, and 127 then comes back as the exit code.
        _exit(127);
    }
    QByteArray shown;
    qsizetype typed = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        pollfd ready{master, POLLIN, 0};
        // Waiting at most 100 ms at a time brings the loop back to its 60 second limit even when
        // the program prints nothing.
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        // On Linux, reading the master side gives an error and not an end of file once the other
        // side is closed, so zero and negative results both end the loop.
        if (n <= 0)
            break; // the program has ended and the terminal closed
        shown.append(buffer, n);
        // The test looks at all the output so far, so a prompt split between two reads is still
        // found. It is made only after new output has arrived, so one prompt does not use up two
        // answers.
        if (shown.endsWith(": ") && typed < lines.size()) {
            const QByteArray line = lines[typed++].toUtf8() + '\n';
            if (::write(master, line.constData(), size_t(line.size())) != line.size())
                break;
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    // A program ended by a signal has no exit code; -1 keeps it apart from the codes the tool
    // returns.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
}

} // namespace

// On disk, a sealed vault has vault.key where the old kind has general.ps, and its documents begin
// with "VNKS"; the tests tell the two kinds apart by these. Most steps start the tool anew with
// the password on standard input, so what one command stored is read back by another process.
class CliSealedTest : public QObject {
    Q_OBJECT
private slots:
    void initSealedMakesAKeyFileAndTheSameSettings() {
        TempWorkDir dir;
        // The working directory comes with a data folder. It is removed so that init has to make
        // its own.
        QDir().rmdir("data");
        const QString password =
            QStringLiteral("日本語 и ₽"); // no vault of the old kind takes it
        InitSealed(password);
        // A second vault over it, or the settings file turned away from it, is refused.
        const CliRun over = RunCli({"init", "other", "--sealed", "--mkdir"}, "abcd\nabcd\n");
        // The settings file already leads to data/, and --force is not given, so the run ends
        // before it makes "other".
        QCOMPARE(over.exitCode, 1);
        QVERIFY2(over.errText().contains("уже указывает на хранилище data/"),
                 qPrintable(over.errText()));
        QVERIFY(!QFileInfo::exists("other"));
        QVERIFY(QFileInfo::exists("data/vault.key"));
        QVERIFY(!QFileInfo::exists("data/general.ps"));
        QCOMPARE(ReadBytes("vornak.ini"), QByteArray("[general]\r\npath=data/\r\n"));
        // Qt keeps the rights of each class in one hexadecimal digit, group in 0x0070 and others
        // in 0x0007. The mask is therefore hexadecimal, unlike the octal 077 of chmod.
        QCOMPARE(QFile("data/vault.key").permissions() & 0x0077, 0);
        const CliRun check = RunCli({"check"}, Lines({password}), {password});
        QCOMPARE(check.exitCode, 0);
        const CliRun wrong = RunCli({"check"}, Lines({"не тот"}));
        QCOMPARE(wrong.exitCode, 1);
        QCOMPARE(wrong.errText(), sealed::texts::WrongPassword() + "\n");
    }

    // Each row puts one file in the data folder and tries to make a vault over it. A document, a
    // verifier or a key file blocks a sealed vault, and a key file blocks one of the old kind as
    // well.
    void initRefusesAVaultOverAnother_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("sealed over documents")
            << "data/Старый.vnk" << QStringList{"init", "data", "--sealed"};
        QTest::newRow("sealed over general.ps")
            << "data/general.ps" << QStringList{"init", "data", "--sealed"};
        QTest::newRow("old kind over a key file")
            << "data/vault.key" << QStringList{"init", "data"};
        QTest::newRow("sealed over a key file")
            << "data/vault.key" << QStringList{"init", "data", "--sealed"};
    }
    void initRefusesAVaultOverAnother() {
        QFETCH(QString, present);
        QFETCH(QStringList, arguments);
        TempWorkDir dir;
        // One byte is no real document or key, so the refusal rests on the file being there and
        // not on what it holds.
        WriteBytes(present, "x");
        const CliRun init = RunCli(arguments, "abcd\nabcd\n");
        QCOMPARE(init.exitCode, 1);
        // mid(5) drops "data/", leaving the file name. Depending on the case the message names the
        // file or speaks of an existing vault in general, and either will do.
        QVERIFY2(init.errText().contains(present.mid(5)) ||
                     init.errText().contains("уже есть хранилище или материалы"),
                 qPrintable(init.errText()));
        QCOMPARE(ReadBytes(present), QByteArray("x"));
        QVERIFY(!QFileInfo::exists("vornak.ini"));
    }

    void everyCharacterSurvivesImportShowExport() {
        TempWorkDir dir;
        InitSealed("пароль 1");
        WriteBytes("in.txt", kUnicode.toUtf8());
        QCOMPARE(RunCli({"import", "Заметка", "in.txt", "--utf8"}, Lines({"пароль 1"})).exitCode,
                 0);
        // The stored file is checked directly, because show would print the same text whichever
        // way it was stored.
        QVERIFY(ReadBytes("data/Заметка.vnk").startsWith("VNKS"));
        const CliRun shown = RunCli({"show", "Заметка"}, Lines({"пароль 1"}));
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(QString::fromUtf8(shown.out), kUnicode);
        QCOMPARE(RunCli({"export", "Заметка", "out.txt"}, Lines({"пароль 1"})).exitCode, 0);
        QCOMPARE(ReadBytes("out.txt"), kUnicode.toUtf8());
        // --raw asks for Windows-1251: what it lacks becomes "?".
        QCOMPARE(RunCli({"show", "--raw", "Заметка"}, Lines({"пароль 1"})).out,
                 ToCodePage(kUnicode));
        const CliRun listed = RunCli({"ls"}, Lines({"пароль 1"}));
        QCOMPARE(listed.out, QString("Заметка.vnk\n").toUtf8());

        // Without --utf8 the bytes are Windows-1251, as in a vault of the old kind.
        WriteBytes("cp.txt", ToCodePage("Ёж"));
        QCOMPARE(RunCli({"import", "Ёж", "cp.txt"}, Lines({"пароль 1"})).exitCode, 0);
        // The two code-page bytes of the import come out as four bytes of UTF-8: the text was
        // converted when it was read, and show prints UTF-8.
        QCOMPARE(RunCli({"show", "Ёж"}, Lines({"пароль 1"})).out, QString("Ёж").toUtf8());

        WriteBytes("bad.txt", "\xff\xfe text");
        const CliRun refused =
            RunCli({"import", "Плохой", "bad.txt", "--utf8"}, Lines({"пароль 1"}));
        // FF cannot begin a UTF-8 character. The import is refused as a whole and leaves no
        // document behind, and the message offers replacement as the way out.
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.errText(), text::NotUtf8UseReplace(QStringLiteral("\uFFFD")) + "\n");
        QVERIFY(!QFileInfo::exists("data/Плохой.vnk"));
        // A character cut off at the end is no UTF-8 either; --replace keeps
        // what it can.
        WriteBytes("cut.txt", "конец\xD0");
        // D0 opens a two-byte character whose second byte is missing. Only a decoder that also
        // checks its state at the end of the input notices this.
        QCOMPARE(RunCli({"import", "Обрыв", "cut.txt", "--utf8"}, Lines({"пароль 1"})).exitCode, 1);
        QVERIFY(!QFileInfo::exists("data/Обрыв.vnk"));
        QCOMPARE(RunCli({"import", "Обрыв", "cut.txt", "--utf8", "--replace"}, Lines({"пароль 1"}))
                     .exitCode,
                 0);
        // The lone byte becomes one replacement character, and the five letters before it are
        // kept.
        QCOMPARE(RunCli({"show", "Обрыв"}, Lines({"пароль 1"})).out,
                 QStringLiteral("конец\uFFFD").toUtf8());
    }

    // grep reads sealed documents whole, and old-kind ones left by a
    // conversion cut short, in one vault.
    void grepFindsEveryCharacter_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("plain") << QStringList{"grep", "₽"}
                               << "Заметка.vnk:1:Итого 1 500 ₽ ✓ 😀 日本語\n"
                               << 0;
        // "ВТОРАЯ" matches the lower-case line of the sealed document and the capitalised one of
        // the old document. Both are reported, in the order of the list.
        QTest::newRow("ignoring case")
            << QStringList{"grep", "-i", "ВТОРАЯ"}
            << "Заметка.vnk:2:вторая строка\nСтарая.vnk:2:Вторая старая\n"
            << 0;
        // The dot stands for the "т" of "вторая". Case counts here, so "Вторая старая" in the
        // other document does not match.
        QTest::newRow("expression")
            << QStringList{"grep", "-E", "^в.о"} << "Заметка.vnk:2:вторая строка\n"
            << 0;
        QTest::newRow("names") << QStringList{"grep", "-l", "строка"} << "Заметка.vnk\n" << 0;
        QTest::newRow("none") << QStringList{"grep", "нет такого"} << "" << 1;
    }
    // Builds a vault with both kinds side by side: one document imported through the tool and so
    // sealed, the other written straight to the folder in the old form under the same password.
    void grepFindsEveryCharacter() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QFETCH(int, exitCode);
        TempWorkDir dir;
        InitSealed("пароль 1");
        WriteBytes("in.txt", kUnicode.toUtf8());
        QCOMPARE(RunCli({"import", "Заметка", "in.txt", "--utf8"}, Lines({"пароль 1"})).exitCode,
                 0);
        WriteBytes("data/Старая.vnk",
                   DigitLines(ToCodePage("Первая\r\nВторая старая"), "пароль 1"));
        const CliRun found = RunCli(arguments, Lines({"пароль 1"}));
        QCOMPARE(found.exitCode, exitCode);
        QCOMPARE(QString::fromUtf8(found.out), expected);
    }

    void damagedDocumentShowsNothing() {
        TempWorkDir dir;
        InitSealed("пароль 1");
        // Without a file name, import takes the document from standard input, here the line after
        // the password.
        QCOMPARE(RunCli({"import", "Заметка"}, Lines({"пароль 1", "текст"})).exitCode, 0);
        QByteArray stored = ReadBytes("data/Заметка.vnk");
        // Flipping one bit is sure to change the byte, whatever it was. The place near the end
        // means most of the file is intact, so a reader that printed as it went would already have
        // shown text.
        stored[stored.size() - 3] = char(stored[stored.size() - 3] ^ 0x40);
        WriteBytes("data/Заметка.vnk", stored);
        // show and export must both decide that the document is whole before they give out
        // anything: no output, exit code 3 and no out.txt.
        for (const QStringList &arguments :
             {QStringList{"show", "Заметка"}, QStringList{"export", "Заметка", "out.txt"}}) {
            const CliRun run = RunCli(arguments, Lines({"пароль 1"}));
            QCOMPARE(run.exitCode, 3);
            QVERIFY(run.out.isEmpty());
            QCOMPARE(run.errText(), sealed::texts::DocumentDamaged("Заметка.vnk") + "\n");
        }
        QVERIFY(!QFileInfo::exists("out.txt"));
    }

    void sealKeepsEveryDocument() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        vault.copyFixture("never-saved.vnk");
        vault.copyFixture("empty.vnk");
        // The text is taken while the vault is still of the old kind, to be compared with what the
        // sealed one shows later.
        const QByteArray before = vault.run({"show", "mixed", "--raw"}).out;
        QVERIFY(!before.isEmpty());

        const CliRun sealedRun = vault.run({"seal"});
        QVERIFY2(sealedRun.exitCode == 0, qPrintable(sealedRun.errText()));
        QVERIFY(sealedRun.err.isEmpty()); // no progress off a terminal
        // Once all is sealed the old verifier is gone and the key file stands in its place; with
        // both there, the kind of the vault would be in doubt.
        QVERIFY(!QFileInfo::exists(vault.dataPath() + "general.ps"));
        QVERIFY(QFileInfo::exists(vault.dataPath() + "vault.key"));
        for (const char *name : {"mixed.vnk", "never-saved.vnk", "empty.vnk"})
            QVERIFY(ReadBytes(vault.dataPath() + QString::fromLatin1(name)).startsWith("VNKS"));
        // Before sealing, --raw gave Windows-1251 bytes, while show now prints UTF-8, so the
        // earlier bytes are converted before the comparison.
        QCOMPARE(vault.run({"show", "mixed"}).out, QString(FromCodePage(before)).toUtf8());
        QCOMPARE(vault.run({"show", "never-saved"}).out, QByteArray());
        QCOMPARE(vault.run({"ls"}).out, QByteArray("empty.vnk\nmixed.vnk\nnever-saved.vnk\n"));

        const CliRun again = vault.run({"seal"});
        // Sealing twice is no error: the second run finds nothing to do, says so and ends with 0.
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(QString::fromUtf8(again.out), sealed::texts::NothingToSeal(vault.dataPath()));
    }

    void sealShowsProgressOnATerminal() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        vault.copyFixture("empty.vnk");
        int exitCode = -1;
        const QString shown =
            QString::fromUtf8(RunOnTerminal({"seal"}, {FixturePassword()}, exitCode));
        QCOMPARE(exitCode, 0);
        // Two documents give three states: 0, 1 and 2 of 2. The carriage return after the first
        // two sends the cursor back, so that the next count is written over the last.
        QVERIFY2(shown.contains(sealed::texts::SealProgress(0, 2) + "\r") &&
                     shown.contains(sealed::texts::SealProgress(1, 2) + "\r") &&
                     shown.contains(sealed::texts::SealProgress(2, 2)),
                 qPrintable(shown));
        QVERIFY(!shown.contains(FixturePassword())); // typed without echo
    }

    void passwdOnATerminal() {
        TempWorkDir dir;
        InitSealed("пароль 1");
        int exitCode = -1;
        // The three answers meet three prompts: the old password, the new one and the new one
        // again.
        const QString shown = QString::fromUtf8(
            RunOnTerminal({"passwd"}, {"пароль 1", "новый пароль", "новый пароль"}, exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY2(shown.contains(sealed::texts::OldPasswordPrompt()) &&
                     shown.contains(sealed::texts::NewPasswordPrompt()) &&
                     shown.contains(sealed::texts::NewPasswordAgainPrompt()),
                 qPrintable(shown));
        // The output is everything the terminal showed, so an echoed password would be found in
        // it.
        QVERIFY(!shown.contains("пароль 1") && !shown.contains("новый пароль"));
        QCOMPARE(RunCli({"check"}, Lines({"новый пароль"})).exitCode, 0);
    }

    void sealRefusesWrongPasswordAndAHeldVault() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        const QByteArray before = ReadBytes(vault.dataPath() + "mixed.vnk");
        QCOMPARE(RunCli({"seal"}, Lines({"не тот пароль"})).exitCode, 1);
        {
            // The inner block limits how long the other program lives to this one run. holds() is
            // checked first, so that the refusal is due to the held vault and not to some other
            // cause.
            OtherProgramHoldingTheVault program(vault.dataPath());
            QVERIFY(program.holds());
            const CliRun refused = vault.run({"seal"});
            QCOMPARE(refused.exitCode, 1);
        }
        // Neither refusal may leave traces: a key file beside old documents would look like a
        // conversion that had begun.
        QVERIFY(!QFileInfo::exists(vault.dataPath() + "vault.key"));
        QCOMPARE(ReadBytes(vault.dataPath() + "mixed.vnk"), before);
    }

    void passwdOnTheOldKindPointsToSeal() {
        CliVault vault;
        // The input is empty, so the kind of vault has to be found out before a password is asked
        // for; otherwise the message would be about the password.
        const CliRun refused = RunCli({"passwd"}, QByteArray());
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.errText(), sealed::texts::NotSealed() + "\n");
    }

    // In each refused row one thing is wrong: the old password, the letter case of the
    // confirmation, or the length. The other answers are valid, so the message can only come from
    // that check.
    void passwdChangesThePasswordOnly_data() {
        QTest::addColumn<QStringList>("lines"); // after the old password
        QTest::addColumn<QString>("oldGiven");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed") << QStringList{"Новый ✓ пароль", "Новый ✓ пароль"} << "пароль 1"
                                 << 0 << QString();
        QTest::newRow("wrong old password")
            << QStringList{"Новый", "Новый"} << "не тот" << 1 << sealed::texts::WrongPassword();
        QTest::newRow("confirmation differs")
            << QStringList{"Новый пароль", "новый пароль"} << "пароль 1" << 1
            << "Вы ошиблись при наборе подтверждения пароля. Повторите ввод";
        QTest::newRow("too short") << QStringList{"абв", "абв"} << "пароль 1" << 1
                                   << "Вы ввели слишком короткий пароль. Для повышения "
                                      "безопасности всегда используйте достаточно длинный пароль.";
    }
    void passwdChangesThePasswordOnly() {
        QFETCH(QStringList, lines);
        QFETCH(QString, oldGiven);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TempWorkDir dir;
        InitSealed("пароль 1");
        // The password line is followed directly by the document's bytes, so import must take
        // exactly one line as the password and keep the rest unchanged.
        QCOMPARE(RunCli({"import", "Заметка", "--utf8"}, Lines({"пароль 1"}) + kUnicode.toUtf8())
                     .exitCode,
                 0);
        const QByteArray document = ReadBytes("data/Заметка.vnk");
        const QByteArray keyFile = ReadBytes("data/vault.key");

        const CliRun changed =
            RunCli({"passwd"}, Lines(QStringList{oldGiven} + lines), QStringList{oldGiven} + lines);
        QCOMPARE(changed.exitCode, exitCode);
        // Holds for success and refusal alike. The document opens under the new password below
        // although its bytes are the same, so a password change touches the key file and not the
        // documents.
        QCOMPARE(ReadBytes("data/Заметка.vnk"), document);
        // The password that must work afterwards: the new one after a change, the first one after
        // any refusal.
        const QString now = exitCode == 0 ? lines[0] : QStringLiteral("пароль 1");
        if (exitCode == 0) {
            QCOMPARE(QString::fromUtf8(changed.out), sealed::texts::PasswordChanged());
            QCOMPARE(RunCli({"check"}, Lines({"пароль 1"})).exitCode, 1);
        } else {
            QCOMPARE(changed.errText(), message + "\n");
            // A refused change must not rewrite the key file at all, not even with an equivalent
            // one, so its bytes are compared.
            QCOMPARE(ReadBytes("data/vault.key"), keyFile);
        }
        const CliRun shown = RunCli({"show", "Заметка"}, Lines({now}));
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(QString::fromUtf8(shown.out), kUnicode);
    }
};

// No display is needed here either; the tests on a terminal use the pseudo-terminal they open
// themselves.
QTEST_GUILESS_MAIN(CliSealedTest)
#include "tst_cli_sealed.moc"
