// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli: help, usage errors, finding the vault and checking the password.

#include "cli_runner.h"

#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kWrongPassword = QStringLiteral("Указан неверный пароль!\n");
// Two messages in a row, the decoding error and then the login's own; the tests compare the whole
// error output, so the final line ends matter.
const QString kDecodePassword =
    QStringLiteral("Ошибка при декодировании файла!\n\nУбедитесь в правильности пароля.\n"
                   "Ошибка при декодировании пароля. Убедитесь, что введенный пароль корректен!\n");

// Writes the path as it is, without adding a final separator, so that tests can also produce
// settings with a bad path.
void WriteSettings(const QString &file, const QString &path) {
    WriteBytes(file, ToCodePage("[general]\r\npath=" + path + "\r\n"));
}

// Reads from a pty master until `wanted` has come or the child is gone.
QByteArray ReadUntil(int master, const QByteArray &wanted, QByteArray &seen) {
    // Text already in `seen` counts, so a caller waiting for a second copy of the same words must
    // clear it first. A read can also bring more than `wanted`.
    while (!seen.contains(wanted)) {
        pollfd p{master, POLLIN, 0};
        // The ten seconds apply to each wait, not to the whole call. A timeout is not reported, so
        // callers have to check `seen` themselves.
        if (poll(&p, 1, 10000) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        // On Linux, reading the master fails once no process holds the other side open, so an
        // ended child leaves the loop here and not through the timeout.
        if (got <= 0)
            break;
        seen.append(buffer, got);
    }
    return seen;
}

} // namespace

// Most tests run the command through RunCli or CliVault and compare exit code, output and error
// text; the last two give it a real terminal, because prompt and echo can't be seen through pipes.
// The exit codes expected throughout are 0 for success, 1 for a refused password, 2 for a usage
// error and 3 for a vault that can't be found.
class CliVaultTest : public QObject {
    Q_OBJECT
private slots:
    void help_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage"); // the usage line the help starts with
        const QString tool = "Использование: vornak-cli [--ini ФАЙЛ] КОМАНДА ...";
        QTest::newRow("--help") << QStringList{"--help"} << tool;
        QTest::newRow("-h") << QStringList{"-h"} << tool;
        QTest::newRow("help") << QStringList{"help"} << tool;
        // Each of the ten commands gives two rows, and "help" is among them, so "help --help" and
        // "help help" are covered. With the three rows above and the one below that makes 24.
        for (const QString c : {"ls", "show", "export", "import", "grep", "check", "init", "seal",
                                "passwd", "help"}) {
            const QString usage = "Использование: vornak-cli [--ini ФАЙЛ] " + c;
            QTest::newRow(qPrintable(c + " --help")) << QStringList{c, "--help"} << usage;
            QTest::newRow(qPrintable("help " + c)) << QStringList{"help", c} << usage;
        }
        // Help wins over what else is wrong on the line, and needs no vault.
        QTest::newRow("with bad arguments") << QStringList{"show", "--bogus", "a", "b", "-h"}
                                            << "Использование: vornak-cli [--ini ФАЙЛ] show";
    }
    void help() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        // Only a working directory, with no vault made in it: help must succeed without one.
        TempWorkDir dir;
        const CliRun run = RunCli(arguments);
        QCOMPARE(run.exitCode, 0);
        // Only the start is compared, so the rest of the help text can change freely. Help was
        // asked for, so it belongs on standard output and the error output stays empty.
        QVERIFY2(QString::fromUtf8(run.out).startsWith(usage), run.out.constData());
        QCOMPARE(run.errText(), QString());
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << "Не указана команда.";
        QTest::newRow("unknown command") << QStringList{"cat"} << "Неизвестная команда: cat";
        QTest::newRow("help of unknown")
            << QStringList{"help", "cat"} << "Неизвестная команда: cat";
        QTest::newRow("missing name")
            << QStringList{"show"} << "Команде show не хватает аргументов.";
        QTest::newRow("export without file")
            << QStringList{"export", "a"} << "Команде export не хватает аргументов.";
        QTest::newRow("extra argument")
            << QStringList{"ls", "a"} << "Лишние аргументы команды ls: a";
        QTest::newRow("unknown flag")
            << QStringList{"show", "--utf8", "a"} << "Неизвестный параметр команды show: --utf8";
        QTest::newRow("--ini without file")
            << QStringList{"ls", "--ini"} << "После --ini нужно имя файла настроек.";
        // Short options can be joined: -ix is taken as -i and -x, and the message names only the
        // unknown one.
        QTest::newRow("unknown among short options")
            << QStringList{"grep", "-ix", "a"} << "Неизвестный параметр команды grep: -x";
        // Also shows that --ini=FILE is accepted ahead of the command, since the complaint is
        // about --raw and not about --ini.
        QTest::newRow("value on a switch") << QStringList{"--ini=my.ini", "show", "--raw=1", "a"}
                                           << "Параметр --raw команды show не принимает значения.";
        QTest::newRow("--replace alone") << QStringList{"import", "a", "--replace"}
                                         << "--replace действует только вместе с --utf8.";
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // A working vault is present, so exit code 2 can come only from the arguments and not from
        // a failed search for the vault.
        CliVault vault;
        const CliRun run = vault.run(arguments);
        QCOMPARE(run.exitCode, 2);
        // The message must come first and be followed by the pointer to the help; what stands
        // after that is left open.
        QVERIFY2(run.errText().startsWith(message + "\nСправка: vornak-cli"), run.err.constData());
        QCOMPARE(run.out, QByteArray());
    }

    void checkAcceptsTheRightPassword() {
        CliVault vault;
        const CliRun run = vault.run({"check"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out), QString("Пароль верен.\n"));
        QCOMPARE(run.errText(), QString());
    }

    // The password is the first line exactly: spaces count, a CR before
    // the LF does not, a last line without LF is still a line.
    // A vault in another account's folder: every command says the folder
    // stays open to others, and leaves its mode as it is.
    void foreignFolderIsReportedNotChanged() {
        if (geteuid() != 0)
            QSKIP("giving a folder away needs root");
        CliVault vault;
        const QByteArray data = QFile::encodeName(vault.dataPath());
        // Mode 0755 is what the warning must quote, and 65534 is the account it must call nobody.
        // The mode is open to others on purpose, as that is what the warning is about.
        QVERIFY(chmod(data.constData(), 0755) == 0 && chown(data.constData(), 65534, 65534) == 0);
        const CliRun run = vault.run({"check"});
        // The foreign folder is only a warning: the password is still checked and the command
        // succeeds.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errText(), "Права доступа к каталогу данных " + vault.dataPath() +
                                    " не изменены: этот каталог принадлежит другой учетной "
                                    "записи (nobody). Другие пользователи могут видеть в нем ваши "
                                    "файлы (права 0755). Перенесите хранилище в отдельный "
                                    "каталог.\n");
        struct stat st;
        QVERIFY(stat(data.constData(), &st) == 0);
        // The mask drops the file type bits from st_mode and leaves the permission bits, including
        // setuid, setgid and sticky.
        QCOMPARE(st.st_mode & 07777, mode_t(0755));
    }

    void passwordLine_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QByteArray right = FixturePassword().toUtf8();
        QTest::newRow("line") << right + "\n" << 0 << "";
        QTest::newRow("CR LF") << right + "\r\n" << 0 << "";
        QTest::newRow("no line end") << right << 0 << "";
        QTest::newRow("later lines ignored") << right + "\nmore\n" << 0 << "";
        QTest::newRow("trailing space") << right + " \n" << 1 << kWrongPassword;
        QTest::newRow("letter case") << FixturePassword().toUpper().toUtf8() + "\n"
                                     << 1 << kWrongPassword;
        // These two bytes are valid UTF-8, so they pass the encoding check and fail only later,
        // with the longer message.
        QTest::newRow("decode fails") << QByteArray("\x01\x01\n") << 1 << kDecodePassword;
        QTest::newRow("no input") << QByteArray() << 1 << "Пароль не введен.\n";
        // Characters the key cannot hold would all become "?".
        QTest::newRow("outside the code page")
            << QString("日本語ab\n").toUtf8() << 1
            << "Пароль содержит символ «日», который нельзя использовать.\n";
        // This character takes two UTF-16 units in a QString. The message must show it whole, not
        // half of the pair, and name it once although it was typed three times.
        QTest::newRow("outside the plane")
            << QString("😀😀😀ab\n").toUtf8() << 1
            << "Пароль содержит символ «😀», который нельзя использовать.\n";
        const QString undecodable = "Пароль содержит байты, которых нет в кодировке терминала "
                                    "(UTF-8). Наберите его в этой кодировке.\n";
        // Bytes that are not UTF-8 must be refused as such. Replaced by a substitute character,
        // they would give a misleading message about a character the user never typed.
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\xfd\xfc\xfb\xfa\n") << 1 << undecodable;
        // 0xD0 opens a two-byte character and the line ends before the second byte, so an
        // incomplete tail has to be noticed as well.
        QTest::newRow("cut UTF-8") << QByteArray("ab\xd0\n") << 1 << undecodable;
        QTest::newRow("empty line") << QByteArray("\n") << 1 << "Пароль не введен.\n";
    }
    void passwordLine() {
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        CliVault vault;
        // The input is passed on byte by byte as the row gives it, since line ends and missing
        // lines are what is being tested. The vault object is needed only for the surroundings it
        // sets up.
        const CliRun run = RunCli({"check"}, input, {FixturePassword()});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errText(), message);
    }

    // The password line is read in the terminal's encoding: a KOI8-R locale
    // types Cyrillic as single bytes.
    void passwordInTheTerminalsEncoding() {
        CliVault vault;
        QTemporaryDir locales;
        const QString localedef = QStandardPaths::findExecutable("localedef");
        // Building the locale needs both the tool and the ru_RU source file. A system without them
        // skips the test, as nothing can be concluded there.
        if (localedef.isEmpty() || !QFileInfo::exists("/usr/share/i18n/locales/ru_RU"))
            QSKIP("cannot make a KOI8-R locale here (localedef, package locales)");
        QProcess make;
        make.start(localedef, {"-i", "ru_RU", "-f", "KOI8-R", locales.filePath("ru_RU.KOI8-R")});
        QVERIFY(make.waitForFinished(60000));
        // Success is judged by the locale being there, not by the exit code of localedef.
        QVERIFY(QFileInfo::exists(locales.filePath("ru_RU.KOI8-R")));
        auto check = [&](const QByteArray &line) {
            QProcess cli;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // LOCPATH makes the C library look for locales in the temporary directory, so nothing
            // has to be installed. LC_ALL overrides the other locale variables the test may have
            // inherited.
            environment.insert("LOCPATH", locales.path());
            environment.insert("LC_ALL", "ru_RU.KOI8-R");
            cli.setProcessEnvironment(environment);
            cli.start(VORNAK_CLI_BINARY, {"check"});
            cli.write(line + "\n");
            cli.closeWriteChannel();
            cli.waitForFinished(60000);
            return cli.exitCode();
        };
        QStringEncoder koi8("KOI8-R");
        const QByteArray typed = koi8.encode(FixturePassword());
        // Makes sure that every character of the password exists in KOI8-R; otherwise a refusal
        // below would say nothing about how the command decodes its input.
        QVERIFY(!koi8.hasError());
        QCOMPARE(check(typed), 0);
        QCOMPARE(check(FixturePassword().toUtf8()), 1); // other bytes, another password
    }

    // Every command that opens the vault refuses a wrong password the same
    // way and touches nothing.
    void wrongPasswordRefusesEveryCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("check") << QStringList{"check"};
        QTest::newRow("ls") << QStringList{"ls"};
        QTest::newRow("show") << QStringList{"show", "mixed"};
        QTest::newRow("show --raw") << QStringList{"show", "--raw", "mixed"};
        QTest::newRow("export") << QStringList{"export", "mixed", "out.txt"};
        QTest::newRow("import") << QStringList{"import", "new", "in.txt"};
        // Without a file name the text comes from standard input after the password line, so here
        // the refusal happens with input still waiting.
        QTest::newRow("import stdin") << QStringList{"import", "new"};
    }
    void wrongPasswordRefusesEveryCommand() {
        QFETCH(QStringList, arguments);
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        // The input file and the document exist, so the password is the only thing that can make
        // these commands fail.
        WriteBytes("in.txt", "text");
        const QString wrong = "Тайна 2025";
        // The extra "text" after the password line is the document for the import from standard
        // input.
        const CliRun run = RunCli(arguments, PasswordLine(wrong) + "text", {wrong, "Тайна 2026"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errText(), kWrongPassword);
        QCOMPARE(run.out, QByteArray());
        // Neither the export target nor the new document may appear, not even empty: the password
        // has to be checked before a file is created.
        QVERIFY(!QFile::exists("out.txt"));
        QVERIFY(!QFile::exists(vault.dataPath() + "new.vnk"));
    }

    // The vault is looked for as the login looks for it.
    void vaultLocation_data() {
        QTest::addColumn<QString>("settings");    // "-" for none; %1 the data directory
        QTest::addColumn<QByteArray>("verifier"); // "-" for none, "=" for the real one
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString noIni = "Файл настроек vornak.ini не найден. Создайте хранилище командой "
                              "«vornak-cli init КАТАЛОГ» или укажите файл: --ini ФАЙЛ.\n";
        const QString wrongPath = "Указан неверный путь в файле vornak.ini. \n";
        QTest::newRow("vault") << "%1" << QByteArray("=") << 0 << "";
        QTest::newRow("no settings file") << "-" << QByteArray("=") << 3 << noIni;
        // The data path ends with a separator, so adding "!" gives a path that doesn't.
        QTest::newRow("no final separator") << "%1!" << QByteArray("=") << 3 << wrongPath;
        QTest::newRow("path too short") << "a/" << QByteArray("=") << 3 << wrongPath;
        QTest::newRow("directory missing") << "%1gone/" << QByteArray("=") << 3 << wrongPath;
        // A data directory with nothing in it counts as a wrong path, while in the next row a
        // single other file is enough to get the advice to create a vault.
        QTest::newRow("directory without files") << "%1" << QByteArray("-") << 3 << wrongPath;
        QTest::newRow("verifier missing")
            << "%1" << QByteArray("- other file") << 3
            << "В каталоге %1 нет файла general.ps: хранилище не создано. Создайте его "
               "командой «vornak-cli init КАТАЛОГ».\n";
        // Here the vault is found, so the code is 1 and not 3: the empty file is reported first,
        // then the password is refused.
        QTest::newRow("verifier of zero bytes")
            << "%1" << QByteArray() << 1
            << "Неожиданная ошибка: 22\n\nНедопустимый аргумент: файл general.ps пуст.\n" +
                   kWrongPassword;
    }
    void vaultLocation() {
        QFETCH(QString, settings);
        QFETCH(QByteArray, verifier);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TempWorkDir dir;
        MakeVault(dir.dataPath(), FixturePassword());
        const QString verifierPath = dir.dataPath() + kVerifierFile;
        // A leading "-" removes the verifier, and anything after it also leaves another file in
        // the directory. "=" keeps the real verifier, and other values, the empty one included,
        // are written in its place.
        if (verifier.startsWith('-')) {
            QFile::remove(verifierPath);
            if (verifier.size() > 1)
                WriteBytes(dir.dataPath() + "other.vnk", "");
        } else if (verifier != "=") {
            WriteBytes(verifierPath, verifier);
        }
        QFile::remove("vornak.ini");
        // The path is filled in only where %1 occurs, because QString::arg warns when there is no
        // place marker. The expected message is treated the same way below.
        if (settings != "-")
            WriteSettings("vornak.ini",
                          settings.contains("%1") ? settings.arg(dir.dataPath()) : settings);
        const CliRun run = RunCli({"check"}, PasswordLine(), {FixturePassword()});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errText(), message.contains("%1") ? message.arg(dir.dataPath()) : message);
    }

    // --ini names the settings file, wherever it is; its "path" value is read
    // as the program reads it (capitals, a key before the section...).
    void otherSettingsFile() {
        CliVault vault;
        QDir().mkdir("conf");
        // The PATH before any section must be ignored, or the search would go to /nowhere/. The
        // section name in capitals with text after it, and the key "Path", must both still be
        // recognized.
        WriteBytes("conf/my.ini", ToCodePage("PATH=/nowhere/\r\n[GENERAL] vault\r\nPath=" +
                                             vault.dataPath() + "\r\n"));
        // With the default file gone, the runs below can succeed only through --ini.
        QFile::remove("vornak.ini");
        QCOMPARE(vault.run({"--ini", "conf/my.ini", "check"}).exitCode, 0);
        // --ini is also accepted after the command and in its "=" form.
        QCOMPARE(vault.run({"check", "--ini=conf/my.ini"}).exitCode, 0);
        const CliRun missing = vault.run({"--ini", "conf/none.ini", "check"});
        QCOMPARE(missing.exitCode, 3);
        QVERIFY(missing.errText().startsWith("Файл настроек conf/none.ini не найден."));
        WriteSettings("conf/bad.ini", "nowhere");
        const CliRun bad = vault.run({"--ini", "conf/bad.ini", "check"});
        QCOMPARE(bad.exitCode, 3);
        // The message names the file that was given, not vornak.ini.
        QCOMPARE(bad.errText(), QString("Указан неверный путь в файле conf/bad.ini. \n"));
    }

    // On a terminal the prompt comes on the terminal, the echo is off while
    // the password is typed, and the terminal is as it was afterwards.
    void terminalPromptWithoutEcho() {
        CliVault vault;
        int master = -1;
        const QByteArray binary = VORNAK_CLI_BINARY;
        // The child gets the new terminal as its controlling terminal and as its standard input,
        // output and error; the test types and reads at the master end.
        const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            execl(binary.constData(), binary.constData(), "check", static_cast<char *>(nullptr));
            // Reached only if execl fails. _exit ends the copy of the test process without running
            // its exit handlers or flushing its buffers a second time.
            _exit(127);
        }
        QByteArray seen;
        ReadUntil(master, QStringLiteral("Пароль: ").toUtf8(), seen);
        // The prompt must be the last thing written so far, as the cursor waits behind it.
        QVERIFY2(seen.endsWith(QStringLiteral("Пароль: ").toUtf8()), seen.constData());
        termios settings{};
        QCOMPARE(tcgetattr(master, &settings), 0);
        // The echo must already be off when the prompt can be read. If it were switched off later,
        // a quick typist's first letters would show.
        QVERIFY(!(settings.c_lflag & ECHO));
        const QByteArray line = PasswordLine();
        QCOMPARE(write(master, line.constData(), line.size()), ssize_t(line.size()));
        ReadUntil(master, QStringLiteral("Пароль верен.").toUtf8(), seen);
        QVERIFY2(seen.contains(QStringLiteral("Пароль верен.").toUtf8()), seen.constData());
        // Checked as soon as the result has been read, without waiting for the command to end, so
        // the echo has to be restored before the result is printed.
        QCOMPARE(tcgetattr(master, &settings), 0);
        QVERIFY(settings.c_lflag & ECHO);
        int status = 0;
        // The master stays open until the child has been collected; closing it earlier would hang
        // up the terminal under a command that is still running.
        QCOMPARE(waitpid(child, &status, 0), child);
        close(master);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // `seen` holds everything the terminal showed, echo included, so the password would be in
        // it if it had been echoed at any moment.
        QVERIFY(!seen.contains(FixturePassword().toUtf8()));
    }

    // Ctrl+Z at the prompt and "fg" later, as in a shell with job control:
    // while stopped the terminal echoes again, and when it goes on the echo
    // is off before the password is typed.
    void stoppedAndContinuedAtThePrompt() {
        CliVault vault;
        int stopped[2], resume[2];
        QVERIFY(pipe(stopped) == 0 && pipe(resume) == 0);
        int master = -1;
        const QByteArray binary = VORNAK_CLI_BINARY;
        const pid_t shell = forkpty(&master, nullptr, nullptr, nullptr);
        QVERIFY(shell >= 0);
        if (shell == 0) {
            // A shell's part: the command in a process group of its own in the
            // foreground, so that Ctrl+Z stops it.
            signal(SIGTTOU, SIG_IGN);
            const pid_t command = fork();
            if (command == 0) {
                // Shell and command both set the group, since either may run first after the fork;
                // whichever comes second changes nothing.
                setpgid(0, 0);
                // At this point the new group is in the background, where this call would normally
                // stop the caller with SIGTTOU. The ignored signal inherited from the shell lets
                // it through.
                tcsetpgrp(STDIN_FILENO, getpid());
                // An ignored signal stays ignored across exec, so the default is put back to give
                // the command the usual terminal behaviour.
                signal(SIGTTOU, SIG_DFL);
                execl(binary.constData(), binary.constData(), "check",
                      static_cast<char *>(nullptr));
                _exit(127);
            }
            setpgid(command, command);
            int status = 0;
            // WUNTRACED makes the wait return on a stop too, not only when the command ends.
            waitpid(command, &status, WUNTRACED);
            // 100 means that the command ended without ever stopping, and 101 below that a signal
            // killed it; both differ from the command's own codes in these tests.
            if (!WIFSTOPPED(status))
                _exit(100);
            // The shell takes the terminal back before it reports the stop, as a real one does
            // before showing its prompt.
            tcsetpgrp(STDIN_FILENO, getpgrp());
            ssize_t ignored = write(stopped[1], "s", 1);
            char c;
            ignored = read(resume[0], &c, 1); // "fg"
            (void)ignored;
            // The foreground comes first: a command woken in the background could be stopped again
            // as soon as it touched the terminal. The negative number sends SIGCONT to the whole
            // group.
            tcsetpgrp(STDIN_FILENO, command);
            kill(-command, SIGCONT);
            waitpid(command, &status, 0);
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 101);
        }
        close(stopped[1]);
        close(resume[0]);
        QByteArray seen;
        const QByteArray prompt = QStringLiteral("Пароль: ").toUtf8();
        ReadUntil(master, prompt, seen);
        QVERIFY2(seen.contains(prompt), seen.constData());
        termios settings{};
        QCOMPARE(tcgetattr(master, &settings), 0);
        QVERIFY(!(settings.c_lflag & ECHO));

        // The terminal itself turns this byte into a stop signal for the foreground group, which
        // works only if the command leaves signal keys on while the echo is off.
        QCOMPARE(write(master, "\x1a", 1), ssize_t(1)); // Ctrl+Z
        pollfd p{stopped[0], POLLIN, 0};
        QVERIFY2(poll(&p, 1, 10000) == 1, "the command did not stop");
        QCOMPARE(tcgetattr(master, &settings), 0);
        QVERIFY2(settings.c_lflag & ECHO, "the echo stays off while the command is stopped");

        // Without this the first prompt would satisfy ReadUntil at once, and the echo could be
        // checked before the command had resumed.
        seen.clear();
        QCOMPARE(write(resume[1], "c", 1), ssize_t(1)); // fg
        ReadUntil(master, prompt, seen);
        QVERIFY2(seen.contains(prompt), seen.constData()); // asked again
        QCOMPARE(tcgetattr(master, &settings), 0);
        QVERIFY(!(settings.c_lflag & ECHO));
        const QByteArray line = PasswordLine();
        QCOMPARE(write(master, line.constData(), line.size()), ssize_t(line.size()));
        ReadUntil(master, QStringLiteral("Пароль верен.").toUtf8(), seen);
        QVERIFY2(seen.contains(QStringLiteral("Пароль верен.").toUtf8()), seen.constData());
        QVERIFY(!seen.contains(FixturePassword().toUtf8()));
        int status = 0;
        // The shell passes on the command's exit code, so 0 here means that the command accepted
        // the password after being continued.
        QCOMPARE(waitpid(shell, &status, 0), shell);
        close(master);
        close(stopped[0]);
        close(resume[1]);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(CliVaultTest)
#include "tst_cli_vault.moc"
