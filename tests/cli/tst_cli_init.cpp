// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli init: the setup window's checks, in its order, then a vault the
// program itself opens.

#include "cli_runner.h"

#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "support/unusable_files.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using namespace vornak;
using namespace vornak::test;

namespace {

// Builds the standard input init reads: the password and its confirmation, each ended by a
// newline. TwoLines("abc", "abd") gives "abc\nabd\n" in UTF-8.
QByteArray TwoLines(const QString &password, const QString &confirmation) {
    return password.toUtf8() + '\n' + confirmation.toUtf8() + '\n';
}

} // namespace

// Each test works in a fresh working directory, so relative names such as vornak.ini, vault and
// data stay inside it. A run is judged by its exit code, by its whole message where the text
// matters, and by the files it made or left alone. Exit code 1 stands for input or a state that
// init refuses, 3 for files or folders it cannot use.
class CliInitTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs refusals() once for each row here. Several rows break two rules at once, and
    // the message they expect fixes which check comes first: blank, then mismatch, then length,
    // then path.
    void refusals_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString blank = "Надо указать пароль.\n";
        const QString mismatch = "Вы ошиблись при наборе подтверждения пароля. Повторите ввод\n";
        const QString tooShort = "Вы ввели слишком короткий пароль. Для повышения безопасности "
                                 "всегда используйте достаточно длинный пароль.\n";
        const QString noPath = "Требуется указать путь для хранения ваших данных.\n";
        const QStringList create{"init", "vault", "--mkdir"};
        // With no input at all there is not even an empty line to read; this must end as a blank
        // password and not as a missing confirmation.
        QTest::newRow("nothing typed") << QByteArray() << create << 1 << blank;
        // Four spaces are as long as "abcd", which is accepted below, so the refusal can only come
        // from the rule on blank passwords.
        QTest::newRow("spaces only") << TwoLines("    ", "    ") << create << 1 << blank;
        QTest::newRow("blank before mismatch") << TwoLines("  ", "x") << create << 1 << blank;
        QTest::newRow("letter case differs")
            << TwoLines("Пароль 1", "пароль 1") << create << 1 << mismatch;
        // The input ends after the first line. The absent confirmation counts as a different one,
        // so a password typed once is not enough.
        QTest::newRow("confirmation missing")
            << QByteArray("Пароль 1\n") << create << 1 << mismatch;
        // Both words have three characters and they differ, so either message would fit; the
        // mismatch has to win.
        QTest::newRow("mismatch before short") << TwoLines("abc", "abd") << create << 1 << mismatch;
        // Three Cyrillic letters take six bytes in UTF-8. The refusal shows that length is counted
        // in characters and not in those bytes.
        QTest::newRow("three characters") << TwoLines("абв", "абв") << create << 1 << tooShort;
        // Five characters pass the length check, and the two lines agree. The message names the
        // first character that the code page lacks.
        QTest::newRow("character outside the code page")
            << TwoLines("中文字ab", "中文字ab") << create << 1
            << "Пароль содержит символ «中», который нельзя использовать.\n";
        // The bytes FF and FE cannot occur in UTF-8. Both lines hold the same four bytes, so
        // neither a mismatch nor the length explains the refusal.
        QTest::newRow("not UTF-8")
            << QByteArray("\xff\xfe\xfd\xfc\n\xff\xfe\xfd\xfc\n") << create << 1
            << "Пароль содержит байты, которых нет в кодировке терминала (UTF-8). Наберите его "
               "в этой кодировке.\n";
        // The path "ab" is itself too short, as the next row shows, yet the password is what gets
        // reported: the path is checked after it.
        QTest::newRow("short before path")
            << TwoLines("abc", "abc") << QStringList{"init", "ab"} << 1 << tooShort;
        // "abcd" is one character longer than the refused "abc" and passes. With --mkdir given, a
        // missing directory cannot be the reason either, which leaves the length of the path.
        QTest::newRow("path of two characters")
            << TwoLines("abcd", "abcd") << QStringList{"init", "ab", "--mkdir"} << 1 << noPath;
        QTest::newRow("directory missing")
            << TwoLines("abcd", "abcd") << QStringList{"init", "vault"} << 1
            << "Указанный путь отсутствует. Чтобы создать каталог, добавьте --mkdir.\n";
        // --mkdir makes the last directory of the path but not its parents. The %1 is filled in by
        // refusals(), because the working directory is known only when the test runs.
        QTest::newRow("parent missing")
            << TwoLines("abcd", "abcd") << QStringList{"init", "gone/vault", "--mkdir"} << 3
            << "Ошибка при создании директории!\n\nПуть не найден: %1/gone\n";
    }
    void refusals() {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TempWorkDir dir;
        const CliRun run = RunCli(arguments, input, {"Пароль 1", "abcd"});
        QCOMPARE(run.exitCode, exitCode);
        // arg() is called only for a message that has a place for it, since QString warns about an
        // argument with no marker to replace.
        QCOMPARE(run.errText(),
                 message.contains("%1") ? message.arg(QDir::currentPath()) : message);
        QCOMPARE(run.out, QByteArray());
        // A refusal must come before anything is written: a leftover settings file or directory
        // would change what the next init finds.
        QVERIFY(!QFile::exists("vornak.ini"));
        QVERIFY(!QFile::exists("vault"));
    }

    // The vault made is the one the program finds and opens; the password
    // is kept exactly as typed, spaces too.
    void createsAVault_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path"); // as stored in the settings file
        QTest::newRow("new directory") << QStringList{"init", "vault", "--mkdir"} << "vault/";
        QTest::newRow("existing directory") << QStringList{"init", "data"} << "data/";
        // The stored path ends in one separator whether or not it was typed, so "data" and "data/"
        // give the same settings file.
        QTest::newRow("final separator given") << QStringList{"init", "data/"} << "data/";
    }
    void createsAVault() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        TempWorkDir dir;
        // Under 022 a file created with mode 0666 would end up as 0644, readable by all. The 0600
        // expected below therefore has to come from the program itself.
        umask(022);
        const QString password = " Тайна с пробелами ";
        const CliRun run = RunCli(arguments, TwoLines(password, password), {password});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errText(), QString());
        QCOMPARE(QString::fromUtf8(run.out),
                 "Хранилище создано: " + path + " (настройки: vornak.ini)\n");
        // The file is compared byte for byte: code-page text, CRLF line ends and nothing after the
        // path line.
        QCOMPARE(ReadBytes("vornak.ini"), ToCodePage("[general]\r\npath=" + path + "\r\n"));

        // For the owner's eyes only, whatever the umask (the tests run under 022).
        const auto privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ReadUser | QFileDevice::WriteUser;
        // On Unix, Qt reports the rights of the current user beside those of the owner, so the
        // expected value holds both sets. Comparing for equality also proves that group and others
        // have no rights.
        QCOMPARE(QFileInfo("vornak.ini").permissions(), privateFile);
        QCOMPARE(QFileInfo(path + "general.ps").permissions(), privateFile);
        // Only a directory that init made is checked here; one that existed before has its own
        // test, initClosesAnExistingFolderAtOnce. A directory needs the execute right as well, or
        // its owner could not enter it.
        if (arguments.contains("--mkdir"))
            QCOMPARE(QFileInfo(path).permissions(),
                     privateFile | QFileDevice::ExeOwner | QFileDevice::ExeUser);

        // The core library opens the vault in this process, without the command-line tool. It is
        // given no path, so startupDecision() has to succeed from what init left in the working
        // directory before unlock() is tried.
        State state;
        VaultService vault(state);
        QVERIFY(vault.startupDecision().ok());
        QVERIFY(vault.unlock(password).ok());
        QCOMPARE(RunCli({"check"}, PasswordLine(password), {password}).exitCode, 0);
        // The same password without its outer spaces must fail; if init or check trimmed its
        // input, this run would succeed.
        QCOMPARE(RunCli({"check"}, PasswordLine(password.trimmed()), {password}).exitCode, 1);
    }

    // --ini stands before the command and applies to both init and check. The settings go to the
    // named file alone, and the later check finds the vault through it.
    void otherSettingsFile() {
        TempWorkDir dir;
        const CliRun run = RunCli({"--ini", "mine.ini", "init", "data"}, TwoLines("abcd", "abcd"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFile::exists("vornak.ini"));
        QCOMPARE(ReadBytes("mine.ini"), QByteArray("[general]\r\npath=data/\r\n"));
        QCOMPARE(RunCli({"--ini", "mine.ini", "check"}, "abcd\n").exitCode, 0);
    }

    // init over the data directory of an earlier vault follows the setup
    // window's rule: the vault's own password finds it again, its verifier
    // kept as it was; another password is refused where it would lock
    // documents away.
    void earlierVault() {
        CliVault vault;
        const QByteArray verifier = ReadBytes(vault.dataPath() + kVerifierFile);
        // With the settings file gone, init is not stopped by the rule that protects a file
        // leading to a vault, and gets as far as the data directory.
        QFile::remove("vornak.ini");
        const CliRun again = RunCli(
            {"init", "data"}, TwoLines(FixturePassword(), FixturePassword()), {FixturePassword()});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(ReadBytes(vault.dataPath() + kVerifierFile), verifier);
        QCOMPARE(ReadBytes("vornak.ini"), QByteArray("[general]\r\npath=data/\r\n"));

        // The init above wrote the settings file again, so it is removed once more. The document
        // copied next is what a new password would lock away, and it makes the difference for this
        // run.
        QFile::remove("vornak.ini");
        vault.copyFixture("mixed.vnk");
        const CliRun other = RunCli({"init", "data"}, TwoLines("abcd", "abcd"));
        QCOMPARE(other.exitCode, 3);
        QVERIFY2(other.errText().contains("другим паролем"), qPrintable(other.errText()));
        // The refusal has to leave the old verifier byte for byte, or the earlier password would
        // stop opening the documents.
        QCOMPARE(ReadBytes(vault.dataPath() + kVerifierFile), verifier);
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    // The settings file holds code-page bytes: such a path would come back
    // as another one.
    void pathOutsideTheCodePage() {
        TempWorkDir dir;
        const CliRun run = RunCli({"init", "data/хранилище✓", "--mkdir"}, TwoLines("abcd", "abcd"));
        QCOMPARE(run.exitCode, 3);
        // The Cyrillic letters of the path exist in Windows-1251, so the message lists the check
        // mark alone.
        QCOMPARE(run.errText(), QString("Ошибка при записи необходимых данных.\n\nВ пути есть "
                                        "знаки, которых нет в кодировке Windows-1251: ✓\n"));
        QVERIFY(!QFile::exists("vornak.ini"));
        QVERIFY(!QFileInfo::exists("data/хранилище✓")); // checked before it is made
    }

    // Under the usual umask, init closes a folder that was there already at
    // once, as a new one is made: others keep no access until a first login.
    void initClosesAnExistingFolderAtOnce() {
        TempWorkDir dir;
        QVERIFY(QDir().mkdir("existing"));
        // chmod sets the mode exactly, while the mode that mkdir gives depends on the umask in
        // force.
        QVERIFY(chmod("existing", 0755) == 0);
        // The child inherits this umask. The old one is put back before the first check that
        // follows, because a failed check leaves the function at once and would carry 022 into
        // later tests.
        const mode_t previous = umask(022);
        const CliRun run = RunCli({"init", "existing"}, TwoLines("abcd", "abcd"));
        umask(previous);
        QCOMPARE(run.exitCode, 0);
        struct stat st;
        for (const auto &[path, mode] :
             {std::pair{"existing", 0700}, {"existing/general.ps", 0600}, {"vornak.ini", 0600}}) {
            QVERIFY(stat(path, &st) == 0);
            // The mask drops the file type bits that st_mode also holds. Comparing octal text
            // makes a failure readable, as "755" against "700" and not as 493 against 448.
            QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(mode, 8));
        }
    }

    // A folder that is not the vault's own is refused, and left as it was:
    // making it private would lock every other account out of it.
    void foldersThatAreNotTheVaultsOwnAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QString system = "это системный каталог";
        // "/./" is the root under another spelling, so comparing the typed text with "/" would
        // miss it. The rows below likewise come with and without a final separator.
        QTest::newRow("the root") << "/./"
                                  << "это корневой каталог системы";
        QTest::newRow("/home") << "/home" << system;
        QTest::newRow("/etc") << "/etc/" << system;
        QTest::newRow("/usr") << "/usr" << system;
        QTest::newRow("/var") << "/var" << system;
        QTest::newRow("mount point") << "mount"
                                     << "это точка монтирования, корень отдельной файловой системы";
        QTest::newRow("another account's")
            << "theirs"
            << "этот каталог принадлежит другой учетной записи (nobody)";
    }
    // Absolute paths are real system directories used as they are. The relative ones, "mount" and
    // "theirs", are set up here, which takes root, so without it those rows are skipped.
    void foldersThatAreNotTheVaultsOwnAreRefused() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        TempWorkDir dir;
        bool mounted = false;
        if (!path.startsWith('/')) {
            if (geteuid() != 0)
                QSKIP("mounting and giving a folder away need root");
            QVERIFY(QDir().mkdir(path));
            // The result of mount() is kept in `mounted`, so that umount() runs later only for a
            // mount that was made. The other folder goes to user 65534, the "nobody" in the
            // expected message, with mode 0777, so its owner and not its access rights is the
            // ground for refusal.
            if (path == "mount")
                QVERIFY(mounted =
                            mount("vornak-test", "mount", "tmpfs", 0, "size=64k,mode=0755") == 0);
            else
                QVERIFY(chown("theirs", 65534, 65534) == 0 && chmod("theirs", 0777) == 0);
        }
        struct stat before, after;
        QVERIFY(stat(QFile::encodeName(path).constData(), &before) == 0);
        const CliRun run = RunCli({"init", path}, TwoLines("abcd", "abcd"));
        QVERIFY(stat(QFile::encodeName(path).constData(), &after) == 0);
        // Looked up before the unmount, because a file written on the tmpfs would disappear
        // together with it.
        const bool generalMade = QFile::exists(path + "/general.ps");
        // Unmounted ahead of the comparisons below: a failed one returns at once and would leave
        // the mount behind in the temporary directory.
        if (mounted)
            QVERIFY(umount("mount") == 0);
        QCOMPARE(run.exitCode, 3);
        // The message shows the path with one final separator: "/home" becomes "/home/", while
        // "/etc/" and "/./" stay as typed.
        const QString withSeparator = path.endsWith('/') ? path : path + '/';
        QCOMPARE(run.errText(), "Ошибка при записи необходимых данных.\n\nКаталог " +
                                    withSeparator + " не может быть каталогом данных: " + why +
                                    ". Программа закрывает каталог данных от других "
                                    "пользователей, а этот каталог нужен не только хранилищу. "
                                    "Создайте для хранилища отдельный каталог, например " +
                                    withSeparator + "vornak/.\n");
        // The mode taken before the run must still stand, which shows that the folder was refused
        // before init closed it to others.
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(!generalMade);
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    // init leaves a settings file that leads to a vault alone, unless told.
    void existingSettingsFileIsNotRepointed() {
        CliVault vault;
        const QByteArray settings = ReadBytes("vornak.ini");
        const CliRun refused = RunCli({"init", "second", "--mkdir"}, TwoLines("abcd", "abcd"));
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.errText(), "Файл настроек vornak.ini уже указывает на хранилище " +
                                        vault.dataPath() +
                                        ". Чтобы направить его на новое хранилище, добавьте "
                                        "--force.\n");
        QCOMPARE(ReadBytes("vornak.ini"), settings);
        // The new directory must not appear either, so the settings file is looked at before
        // --mkdir takes effect.
        QVERIFY(!QFileInfo::exists("second"));

        const CliRun forced =
            RunCli({"init", "second", "--mkdir", "--force"}, TwoLines("abcd", "abcd"));
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(ReadBytes("vornak.ini"), QByteArray("[general]\r\npath=second/\r\n"));
        // A settings file that leads nowhere is written over without a word.
        QVERIFY(QDir().rmdir("second") || QDir("second").removeRecursively());
        // vornak.ini still says path=second/ at this point, but that directory has just been
        // removed. Without a vault to lose, init succeeds without --force.
        QCOMPARE(RunCli({"init", "third", "--mkdir"}, TwoLines("abcd", "abcd")).exitCode, 0);
    }

    // A settings file that is there but cannot be read may name a vault:
    // every command says so and ends (3), and init writes nothing over it
    // unless --force says to.
    void settingsFileThatCannotBeRead_data() {
        QTest::addColumn<Unusable>("kind");
        QTest::newRow("named pipe") << Unusable::NamedPipe;
        QTest::newRow("link to /dev/zero") << Unusable::LinkToDevice;
        QTest::newRow("directory") << Unusable::Directory;
        QTest::newRow("larger than 16 MiB") << Unusable::TooLarge;
        QTest::newRow("unreadable") << Unusable::Unreadable;
    }
    // Runs ls, init and init --force in turn against the same unusable vornak.ini. The first two
    // must fail and leave it alone; the last may replace it only if it is a regular file.
    void settingsFileThatCannotBeRead() {
        QFETCH(Unusable, kind);
        TempWorkDir dir;
        // Temporary directories are usually closed to other accounts. The execute right lets the
        // child of the unreadable case, which runs as another account, enter this one.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther |
                                                      QFile::ExeGroup));
        const QByteArray named = "[general]\r\npath=old/\r\n";
        MakeUnusable(kind, "vornak.ini", named);
        const QString message =
            "Файл настроек vornak.ini не удается прочитать: " + UnusableReason(kind, "vornak.ini");
        CliChild child;
        // Root can read a file whatever its mode, so a file without read rights stops the tool
        // only when it runs as an ordinary account.
        child.asAnotherAccount = kind == Unusable::Unreadable;
        if (child.asAnotherAccount && ::geteuid() == 0 && !AnotherAccountCanRunTheTool())
            QSKIP("vornak-cli lies in a folder closed to other accounts");

        const CliRun ls = RunCli({"ls"}, "abcd\n", {}, child);
        QCOMPARE(ls.exitCode, 3);
        QVERIFY2(ls.errText().startsWith(message + "\n"), ls.err.constData());
        QVERIFY(ls.out.isEmpty());

        const CliRun init =
            RunCli({"init", "data2", "--mkdir"}, TwoLines("abcd", "abcd"), {}, child);
        QCOMPARE(init.exitCode, 3);
        QVERIFY2(init.errText().startsWith(message + "\n"), init.err.constData());
        QVERIFY2(init.errText().endsWith("добавьте --force.\n"), init.err.constData());
        QVERIFY(!QFileInfo::exists("data2"));
        QFileInfo settings("vornak.ini");
        // Only these two kinds have contents that can be compared: reading the pipe could block,
        // and /dev/zero has no end. The oversized file goes on past the settings text, so just its
        // beginning is looked at.
        if (kind == Unusable::TooLarge || kind == Unusable::Unreadable)
            QCOMPARE(ReadBytes("vornak.ini").left(named.size()), named);
        // For the other kinds it is the type that shows nothing was replaced: the directory is
        // still a directory and the link still a link.
        QCOMPARE(settings.isDir(), kind == Unusable::Directory);
        QCOMPARE(settings.isSymLink(), kind == Unusable::LinkToDevice);

        // With --force a regular file is replaced; anything else is not a
        // file the settings may be written over.
        const CliRun forced =
            RunCli({"init", "data2", "--mkdir", "--force"}, TwoLines("abcd", "abcd"));
        // A file that is too large or unreadable is still a regular file, so --force may replace
        // it and init ends with 0. For the pipe, the link and the directory it ends with 3 even
        // so.
        const bool regular = kind == Unusable::TooLarge || kind == Unusable::Unreadable;
        QCOMPARE(forced.exitCode, regular ? 0 : 3);
        if (regular)
            QCOMPARE(ReadBytes("vornak.ini"), QByteArray("[general]\r\npath=data2/\r\n"));
        else
            QVERIFY2(forced.errText().startsWith("Ошибка при записи необходимых данных.\n\n"),
                     forced.err.constData());
    }
};

// The guiless main starts a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CliInitTest)
#include "tst_cli_init.moc"
