// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli: ls, show, export and import over real vault files.

#include "cli_runner.h"
#include "support/vaults.h"

#include "core/files/file_io.h"
#include "core/text/codepage.h"
#include "core/vault/lock_file.h"
#include "support/lock_files.h"
#include "support/lock_holder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace vornak;
using namespace vornak::test;

namespace {

// The message that show and export share for a document that cannot be deciphered; it goes with
// exit status 3.
const QString kDecodeFile =
    QStringLiteral("Ошибка при декодировании файла!\n\nУбедитесь в правильности пароля.\n");

// Every byte value, lone CRs and LFs, CR LF, and 0x98 (the one byte
// Windows-1251 leaves undefined) at both ends.
QByteArray AwkwardBytes() {
    // The loop appends single characters because it has to put in the zero byte, at which a
    // QByteArray made from a plain string literal would end. The CR after the first 0x98 stands
    // right before that zero byte, so it is a lone one.
    QByteArray bytes("\x98\r");
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    bytes += QByteArray("\rline\nlone LF\r\nCR LF\rlone CR ") + ToCodePage("Ёжик №5 — «да»");
    bytes += "\x98";
    return bytes;
}

// Deciphers a stored document without running vornak-cli, so a mistake that import and show had in
// common would still be seen.
QByteArray Plain(const QString &path) {
    return PlainOfDigitLines(ReadBytes(path), FixturePassword());
}

// Waits until the process `pid` waits to read its standard input (a read
// of descriptor 0 in progress).
bool WaitsForInput(qint64 pid) {
    // Gives up after about five seconds (500 tries, 10 ms apart). The file shows the number of the
    // system call in progress and then its arguments; on x86-64 read is number 0, so "0 0x0 " is a
    // read of descriptor 0. A process that is running, or waiting in some other call, does not
    // match.
    for (int tries = 0; tries < 500; ++tries) {
        QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
        if (syscall.open(QIODevice::ReadOnly) && syscall.readAll().startsWith("0 0x0 "))
            return true;
        QTest::qWait(10);
    }
    return false;
}

} // namespace

// Each test makes its own CliVault, so nothing is carried from one test to the next. Plain names
// such as "in.txt" lie in the working directory, outside the data directory, and the tool finds
// them because RunCli starts it there. Most tests go through CliVault::run, which sends the
// password line first; those that must act while the tool is still running drive a QProcess
// themselves.
class CliDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    void lsListsDocumentsAsTheListWindow() {
        CliVault vault;
        // The Cyrillic pair shows that the order ignores case: by character code the capital «Б»
        // would come before the small «а», but the list has «а» first. The last three names must
        // be left out, for a foreign extension, a leading dot and an ending after ".vnk".
        for (const QString name :
             {"b.vnk", "A.vnk", "c.VNK", "Б.vnk", "а.vnk", "notes.txt", ".hidden.vnk", "x.vnk.bak"})
            WriteBytes(vault.dataPath() + name, "\r\n");
        // A directory is no document, even with the right extension.
        QDir(vault.dataPath()).mkdir("folder.vnk");
        const CliRun run = vault.run({"ls"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out), QString("A.vnk\nb.vnk\nc.VNK\nа.vnk\nБ.vnk\n"));
        QCOMPARE(run.errText(), QString());
    }

    // A link in the data directory is no document, as in the list window:
    // ls leaves it out and says so, and no command reads through it.
    void linksAreNoDocuments() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        // The target is a whole document that the fixture password opens, so the commands below
        // can fail only because of the link, not because of what it leads to.
        WriteBytes(vault.file("outside.vnk"), ReadBytes(vault.dataPath() + "mixed.vnk"));
        QVERIFY(QFile::link(vault.file("outside.vnk"), vault.dataPath() + "link.vnk"));
        const CliRun ls = vault.run({"ls"});
        QCOMPARE(ls.exitCode, 0);
        QCOMPARE(QString::fromUtf8(ls.out), QString("mixed.vnk\n"));
        QCOMPARE(ls.errText(),
                 QString("link.vnk - символическая ссылка, а не материал: через "
                         "ссылки в каталоге данных ничего не читается и не пишется, "
                         "поэтому в списке ее нет. Положите на ее место сам файл.\n"));
        for (const QStringList &arguments :
             {QStringList{"show", "link"}, QStringList{"export", "link", "out.txt"},
              QStringList{"grep", "-l", "e", "link"}}) {
            const CliRun read = vault.run(arguments);
            QVERIFY2(read.exitCode != 0, qPrintable(arguments.join(' ')));
            QVERIFY(read.out.isEmpty());
        }
        // The refusal has to come before export creates its output file.
        QVERIFY(!QFile::exists("out.txt"));
    }

    // A file name that is not UTF-8 is listed all the same, with a line
    // saying that it cannot be used by that name.
    void lsOfANameNotInUtf8() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        // The path is built as bytes and the file renamed with the system's own call, because a
        // QString cannot carry the lone byte 0xFF through to a file name. The copy is therefore
        // made under an ordinary name first.
        const QByteArray bad = QFile::encodeName(vault.dataPath()) + "bad\xff.vnk";
        QVERIFY(QFile::copy(vault.dataPath() + "mixed.vnk", QFile::decodeName("copy.tmp")));
        QCOMPARE(::rename("copy.tmp", bad.constData()), 0);
        const CliRun run = vault.run({"ls"});
        QCOMPARE(run.exitCode, 0);
        // The byte that is not UTF-8 is printed as U+FFFD, whose UTF-8 form is EF BF BD, so the
        // output stays valid UTF-8 and the name keeps its place in the order.
        QCOMPARE(run.out, QByteArray("bad\xEF\xBF\xBD.vnk\nmixed.vnk\n"));
        QCOMPARE(run.errText(), "Имя файла bad\uFFFD.vnk не в кодировке UTF-8: по этому имени "
                                "материал не открыть. Переименуйте файл средствами системы.\n");
    }

    // An empty list is a success with no output, not an error. The data directory does hold
    // general.ps, which must not be listed.
    void lsOfAnEmptyVault() {
        CliVault vault;
        const CliRun run = vault.run({"ls"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
    }

    // Fixture documents written from the format description by a separate
    // program; a name with or without its extension.
    void show_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("stored");   // its name in the vault
        QTest::addColumn<QString>("given");    // the name on the command line
        QTest::addColumn<QString>("expected"); // the fixture of the plain text, "" for none
        auto row = [](const char *tag, const QString &fixture, const QString &stored,
                      const QString &given, const QString &expected) {
            QTest::newRow(tag) << fixture << stored << given << expected;
        };
        row("without extension", "mixed.vnk", "mixed.vnk", "mixed", "mixed.txt");
        row("with extension", "mixed.vnk", "mixed.vnk", "mixed.vnk", "mixed.txt");
        // The name must be tried as given: adding the extension would look for "Notes.VNK.vnk",
        // which is not there.
        row("capital extension", "mixed.vnk", "Notes.VNK", "Notes.VNK", "mixed.txt");
        row("Cyrillic name", "mixed.vnk", "Дневник.vnk", "Дневник", "mixed.txt");
        // ls leaves such a document out and import refuses to make one, yet show opens it when it
        // is named.
        row("hidden", "mixed.vnk", ".hidden.vnk", ".hidden", "mixed.txt");
        row("letter in a line", "letters.vnk", "letters.vnk", "letters", "letters.txt");
        // An empty `expected` means that the document has no text, and show() then reads no
        // fixture for it. A file of zero bytes and a document never saved must both open as empty
        // text with status 0.
        row("zero bytes", "empty.vnk", "empty.vnk", "empty", "");
        row("never saved", "never-saved.vnk", "new.vnk", "new", "");
    }
    void show() {
        QFETCH(QString, fixture);
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        CliVault vault;
        vault.copyFixture(fixture, stored);
        const QByteArray plain =
            expected.isEmpty() ? QByteArray() : ReadBytes(FixturePath(expected));

        // --raw gives the deciphered bytes untouched, while plain show converts them from the code
        // page to UTF-8. A Cyrillic letter is one byte in the first output and two in the second,
        // so each is compared with its own form.
        const CliRun raw = vault.run({"show", "--raw", given});
        QCOMPARE(raw.exitCode, 0);
        QCOMPARE(raw.out, plain);
        QCOMPARE(raw.errText(), QString());

        const CliRun text = vault.run({"show", given});
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.out, FromCodePage(plain).toUtf8());
    }

    // A document as the editor saves it: the code-page bytes of its text.
    void showOfAnEditorDocument() {
        CliVault vault;
        // The letters, quotes and signs used here all exist in Windows-1251, so the text survives
        // the way to the code page and back without loss. DigitLines makes the stored form
        // directly, which keeps import out of this test.
        const QString text = "Дата: 22.12.2026  18:05:00\r\nЁлка, ёж, №7 — «цитата»…\r\n"
                             "Latin, € и ‰\r\n";
        WriteBytes(vault.dataPath() + "Заметка.vnk",
                   DigitLines(ToCodePage(text), FixturePassword()));
        const CliRun run = vault.run({"show", "Заметка"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out), text);
    }

    void damagedDocument_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("line out of range") << ReadBytes(FixturePath("damaged.vnk"));
        // Cut in the middle of a line, as a copy that stopped short leaves it.
        QTest::newRow("cut short") << ReadBytes(FixturePath("mixed.vnk")).left(25);
    }
    void damagedDocument() {
        QFETCH(QByteArray, stored);
        CliVault vault;
        WriteBytes(vault.dataPath() + "doc.vnk", stored);
        // An output file from before, which must still read "old" at the end: export may not open
        // or empty its target until the whole document has been deciphered.
        WriteBytes("out.txt", "old");
        for (const QStringList &arguments :
             {QStringList{"show", "doc"}, QStringList{"export", "doc", "out.txt"}}) {
            const CliRun run = vault.run(arguments);
            QCOMPARE(run.exitCode, 3);
            QCOMPARE(run.errText(), kDecodeFile);
            QCOMPARE(run.out, QByteArray());
        }
        QCOMPARE(ReadBytes("out.txt"), QByteArray("old"));
    }

    void missingDocument() {
        CliVault vault;
        const CliRun run = vault.run({"show", "nothing"});
        QCOMPARE(run.exitCode, 3);
        // The message names the file looked for, with the extension added to the name given.
        QCOMPARE(run.errText(), QString("Материал nothing.vnk не найден.\n"));
    }

    // No name reaches outside the data directory, for reading or writing;
    // a bad name is refused before the password is asked.
    void badNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        const QString separator = "имя не может содержать знаки «/» и «\\»: материал оказался бы "
                                  "вне каталога данных.";
        const QString dots = "имена «.» и «..» обозначают каталоги, а не материалы.";
        const QString empty = "имя пусто, кроме расширения «.vnk».";
        QTest::newRow("parent") << "../outside" << separator;
        QTest::newRow("subdirectory") << "sub/doc" << separator;
        QTest::newRow("absolute") << "/tmp/doc" << separator;
        QTest::newRow("backslash") << "sub\\doc" << separator;
        QTest::newRow("dot") << "." << dots;
        QTest::newRow("dot dot") << ".." << dots;
        // Taking ".vnk" off leaves "..", so this counts as a directory name although the name as a
        // whole looks like a file's.
        QTest::newRow("dot dot with extension") << "...vnk" << dots;
        QTest::newRow("empty") << "" << empty;
        QTest::newRow("extension only") << ".vnk" << empty;
    }
    void badNames() {
        QFETCH(QString, name);
        QFETCH(QString, why);
        CliVault vault;
        // The directory exists, so "sub/doc" is refused for its separator and not because the path
        // leads nowhere.
        QDir(vault.dataPath()).mkdir("sub");
        WriteBytes("in.txt", "text");
        // This is the file "../outside" would reach from the data directory, which lies one level
        // below the working directory. Its content is compared at the end to show that import did
        // not write there.
        WriteBytes("outside.vnk", "keep");

        // Run with empty input and no password: if the tool asked for it before looking at the
        // name, the run would end with a different message. The "--" ends the options, so that the
        // name is taken as a name whatever it looks like.
        const CliRun import = RunCli({"import", "--", name, "in.txt"}, QByteArray());
        QCOMPARE(import.exitCode, 1);
        QCOMPARE(import.errText(), "Ошибка при создании материала: " + why + "\n");
        for (const QString command : {"show", "export"}) {
            QStringList arguments{command, "--", name};
            if (command == "export")
                arguments << "out.txt";
            const CliRun run = RunCli(arguments, QByteArray());
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.errText(), "Недопустимое имя материала «" + name + "»: " + why + "\n");
        }
        QCOMPARE(ReadBytes("outside.vnk"), QByteArray("keep"));
        QCOMPARE(QDir(vault.dataPath() + "sub").entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists("out.txt"));
    }

    // import -> export gives back every byte; the stored document is the one
    // the program itself reads.
    void roundTrip_data() {
        QTest::addColumn<bool>("fromStandardInput");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("file") << false << AwkwardBytes();
        QTest::newRow("standard input") << true << AwkwardBytes();
        // Large enough to be enciphered and deciphered in slices.
        QByteArray large;
        // The shift binds tighter than the comparison, so the loop goes on until the text has
        // reached 3 MiB.
        while (large.size() < 3 << 20)
            large += AwkwardBytes();
        QTest::newRow("large file") << false << large;
        QTest::newRow("large standard input") << true << large;
    }
    void roundTrip() {
        QFETCH(bool, fromStandardInput);
        QFETCH(QByteArray, bytes);
        CliVault vault;
        WriteBytes("in.txt", bytes);
        // From standard input the password line and the text arrive in one stream. The tool must
        // take just the first line as the password and leave the rest byte for byte, here
        // beginning with 0x98, CR and a zero byte.
        const CliRun import = fromStandardInput ? vault.run({"import", "Тест"}, bytes)
                                                : vault.run({"import", "Тест", "in.txt"});
        QCOMPARE(import.exitCode, 0);
        QCOMPARE(import.errText(), QString());
        QCOMPARE(Plain(vault.dataPath() + "Тест.vnk"), bytes);
        // Stricter than the check above: the stored bytes must equal what DigitLines makes of the
        // same text, not merely decipher to it.
        QCOMPARE(ReadBytes(vault.dataPath() + "Тест.vnk"), DigitLines(bytes, FixturePassword()));

        // Twice the length of the text, so that if export wrote over the start without cutting the
        // file, the rest would show as a tail of x.
        WriteBytes("out.txt", QByteArray(2 * bytes.size(), 'x')); // longer: replaced whole
        const CliRun exported = vault.run({"export", "Тест.vnk", "out.txt"});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.errText(), QString());
        QCOMPARE(ReadBytes("out.txt"), bytes);
        QCOMPARE(vault.run({"show", "--raw", "Тест"}).out, bytes);
    }

    // The extension is added as Create adds it: unless the name ends in
    // exactly ".vnk".
    void importNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("bare") << "plan"
                              << "plan.vnk";
        QTest::newRow("with extension") << "plan.vnk"
                                        << "plan.vnk";
        QTest::newRow("capital extension") << "plan.VNK"
                                           << "plan.VNK.vnk";
        QTest::newRow("other extension") << "plan.txt"
                                         << "plan.txt.vnk";
        // Works because importNames passes "--" before the name; without it the dash would make
        // the name look like an option.
        QTest::newRow("leading dash") << "-plan"
                                      << "-plan.vnk";
    }
    void importNames() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        CliVault vault;
        WriteBytes("in.txt", "text");
        const CliRun run = vault.run({"import", "--", name, "in.txt"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Plain(vault.dataPath() + file), QByteArray("text"));
        // The name that stored it finds it again, whatever was appended.
        const CliRun shown = vault.run({"show", "--", name});
        // show gets the name as typed, not the file name. For "plan.VNK" it must therefore find
        // "plan.VNK.vnk", the name that import made.
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out, QByteArray("text"));
    }

    // A listed name with its extension in capitals is found as listed when
    // no document of the name import would make is there.
    void showByListedName() {
        CliVault vault;
        vault.copyFixture("mixed.vnk", "OLD.VNK");
        const CliRun shown = vault.run({"show", "OLD.VNK"});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(!shown.out.isEmpty());
    }

    // A sync engine's conflict copy is listed right after its document,
    // marked after a tab: the name stays the first field for scripts, and
    // it reaches the copy.
    void lsMarksConflictCopies() {
        CliVault vault;
        // The date and time in the file name, 20261225-235010, come out in the list as 25.12.2026
        // 23:50, without the seconds.
        const QString copy = "beta.sync-conflict-20261225-235010-IWXYC7I.vnk";
        for (const QString &name : {QString("beta"), QString("alpha"), copy}) {
            // Each document holds its own name as its text, so the output of show tells which of
            // them was opened.
            WriteBytes("in.txt", name.toUtf8());
            QCOMPARE(vault.run({"import", name, "in.txt"}).exitCode, 0);
        }
        const CliRun listed = vault.run({"ls"});
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(QString::fromUtf8(listed.out),
                 "alpha.vnk\nbeta.vnk\n" + copy + "\tконфликт синхронизации, 25.12.2026 23:50\n");
        // Does what a script would: takes the third line and cuts it at the first tab. The mark
        // must not become part of the name.
        const QString first = QString::fromUtf8(listed.out).split('\n')[2].section('\t', 0, 0);
        const CliRun shown = vault.run({"show", first});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out, copy.toUtf8());
    }

    // import looks for the name once it has the password and the lock: a
    // document made by another import while this one asked for its password
    // is not replaced.
    void importOfANameTakenMeanwhileIsRefused() {
        CliVault vault;
        WriteBytes("theirs.txt", "theirs");
        WriteBytes("mine.txt", "mine");
        QProcess late;
        // Started by hand because RunCli sends the password at once. This run has to stand waiting
        // for it while the other import goes through.
        late.start(QStringLiteral(VORNAK_CLI_BINARY), {"import", "doc", "mine.txt"});
        QVERIFY(late.waitForStarted());
        // Without this wait the second import could finish before the first had even started
        // working, and the case of a name taken in the meantime would not arise.
        QVERIFY(WaitsForInput(late.processId()));
        QCOMPARE(vault.run({"import", "doc", "theirs.txt"}).exitCode, 0);
        late.write(PasswordLine());
        late.closeWriteChannel();
        QVERIFY(late.waitForFinished(20000));
        QCOMPARE(late.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(late.readAllStandardError()),
                 QString("Материал с именем doc.vnk уже существует. Чтобы перезаписать его, "
                         "добавьте --force.\n"));
        // The first import to finish keeps its text; the late one changed nothing.
        QCOMPARE(Plain(vault.dataPath() + "doc.vnk"), QByteArray("theirs"));
    }

    void importOverAnExistingDocument() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        const QByteArray before = ReadBytes(vault.dataPath() + "mixed.vnk");
        WriteBytes("in.txt", "new text");

        // Refused with status 1, as for other requests the tool declines, while a failed read or
        // write gives 3. The document is compared byte for byte, since the refusal must come
        // before anything is written.
        const CliRun refused = vault.run({"import", "mixed", "in.txt"});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.errText(), QString("Материал с именем mixed.vnk уже существует. Чтобы "
                                            "перезаписать его, добавьте --force.\n"));
        QCOMPARE(ReadBytes(vault.dataPath() + "mixed.vnk"), before);

        const CliRun forced = vault.run({"import", "--force", "mixed", "in.txt"});
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(Plain(vault.dataPath() + "mixed.vnk"), QByteArray("new text"));

        // A link to nowhere counts as well: nothing is replaced unasked.
        QVERIFY(QFile::link("nowhere", vault.dataPath() + "link.vnk"));
        // QFile::exists follows links and says no for one that leads nowhere, so the check for a
        // taken name has to look at the link itself. The next line makes sure that it was not
        // replaced by a document.
        QCOMPARE(vault.run({"import", "link", "in.txt"}).exitCode, 1);
        QVERIFY(QFileInfo(vault.dataPath() + "link.vnk").isSymLink());

        // A name the list would hide is refused.
        const CliRun hidden = vault.run({"import", ".secret", "in.txt"});
        QCOMPARE(hidden.exitCode, 1);
        QCOMPARE(hidden.errText(), QString("Ошибка при создании материала: имя не может "
                                           "начинаться с точки: такой материал не был бы виден "
                                           "в списке.\n"));
        QVERIFY(!QFile::exists(vault.dataPath() + ".secret.vnk"));

        // A line break in a name would break ls, one name a line.
        const CliRun broken = vault.run({"import", "two\nlines", "in.txt"});
        QCOMPARE(broken.exitCode, 1);
        QCOMPARE(broken.errText(), QString("Ошибка при создании материала: имя не может содержать "
                                           "управляющие символы (перевод строки, табуляцию и "
                                           "подобные).\n"));
        // The pattern finds a file under any name that begins with "two", so one made from a part
        // of the name would be noticed too.
        QCOMPARE(QDir(vault.dataPath()).entryList({"two*"}, QDir::Files), QStringList());
    }

    // export writes into a device or a pipe someone reads; it replaces
    // neither by a file of plain text, and a new file is private.
    void exportToSpecialFiles() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        // With this mask a new file would usually be readable by everyone (0644), so owner-only
        // access must come from vornak-cli and not from the mask of whoever runs the tests. The
        // child inherits the mask, and the old one is put back right after the run.
        const mode_t previous = umask(022);
        const CliRun plain = vault.run({"export", "mixed", "new.txt"});
        umask(previous);
        QCOMPARE(plain.exitCode, 0);
        // Qt reports the rights of the owner and those of the current user as separate flags. The
        // file belongs to the user running the test, so mode 0600 sets both pairs.
        QCOMPARE(QFileInfo("new.txt").permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);

        // As root, export could really replace the system's device by a file, so the test makes a
        // node of its own in the working directory. Other users normally may not call mknod and
        // use /dev/null itself, which they cannot replace.
        QString device = vault.file("null");
        if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device = QStringLiteral("/dev/null"); // not root: the system's own
        const CliRun intoDevice = vault.run({"export", "mixed", device});
        QCOMPARE(intoDevice.exitCode, 0);
        struct stat st;
        QVERIFY(stat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode));

        QVERIFY(mkfifo("pipe", 0600) == 0);
        // Nobody reads this pipe. A plain open for writing would wait for a reader until RunCli
        // gives up after 60 seconds; the tool has to fail with status 3 instead.
        const CliRun unread = vault.run({"export", "mixed", "pipe"});
        QCOMPARE(unread.exitCode, 3);
        QVERIFY2(unread.errText().startsWith("Ошибка при записи файла. Возможно, имя неверное "
                                             "или текст слишком большой.\n\n"),
                 unread.err.constData());
        QVERIFY(stat("pipe", &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // Past a file size limit (ulimit -f) import fails as on a full disk: the
    // system's reason, status 3, the old document whole and nothing beside it.
    void importPastAFileSizeLimit() {
        CliVault vault;
        WriteBytes("small.txt", "старый текст");
        // The first import runs without the limit, so that there is a whole old document to lose.
        QCOMPARE(vault.run({"import", "doc", "small.txt"}).exitCode, 0);
        const QByteArray before = ReadBytes(vault.dataPath() + "doc.vnk");
        QByteArray big;
        // The text itself is 3890 bytes and would fit below the limit of 8192; its stored form
        // does not. So it is the write of the document that fails, not the reading of the source.
        for (int i = 0; i < 400; ++i)
            big += "line " + QByteArray::number(i) + "\r\n"; // about 40 KB stored
        WriteBytes("big.txt", big);

        CliChild limited;
        limited.fileSizeLimit = 8 * 1024; // ulimit -f 8
        const CliRun run = RunCli({"import", "--force", "doc", "big.txt"}, PasswordLine(),
                                  {FixturePassword()}, limited);
        // Growing past the limit raises a signal that ends a process by default, and RunCli would
        // report that as -1. Status 3 shows that the tool got the error from the write and handled
        // it.
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.errText().startsWith("Ошибка при шифровании файла!\n\n"), run.err.constData());
        QVERIFY2(run.errText().endsWith(SystemErrorText(EFBIG) + "\n"), run.err.constData());
        QCOMPARE(ReadBytes(vault.dataPath() + "doc.vnk"), before);
        // Hidden entries are listed too, so that a temporary file or a lock left behind would be
        // found.
        QCOMPARE(QDir(vault.dataPath())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"doc.vnk", "general.ps"}));
    }

    // A name in another form of its characters (NFD, as some systems write
    // names) is the same document, not a second one that looks alike; a
    // document whose file name is in NFD still opens by its name.
    void namesInAnotherUnicodeForm() {
        CliVault vault;
        // In NFD «й» becomes «и» and a combining breve, so `nfd` has four characters where `nfc`
        // has three. The two look alike but are different file names to the file system.
        const QString nfc = QStringLiteral("йод"),
                      nfd = nfc.normalized(QString::NormalizationForm_D);
        WriteBytes("in.txt", "первый");
        QCOMPARE(vault.run({"import", "--utf8", nfd, "in.txt"}).exitCode, 0);
        // Given in NFD, stored in NFC: a new document takes the composed form whatever form was
        // typed.
        QCOMPARE(QDir(vault.dataPath()).entryList({"*.vnk"}), QStringList{nfc + ".vnk"});
        QCOMPARE(vault.run({"import", "--utf8", nfc, "in.txt"}).exitCode, 1); // it exists
        QCOMPARE(vault.run({"show", nfd}).out, QByteArray("первый"));

        // Now the file itself is in NFD, as if it came from another system. Lookup has to match it
        // from the NFC name.
        QVERIFY(QFile::rename(vault.dataPath() + nfc + ".vnk", vault.dataPath() + nfd + ".vnk"));
        QCOMPARE(vault.run({"show", nfc}).out, QByteArray("первый"));
        WriteBytes("in.txt", "второй");
        QCOMPARE(vault.run({"import", "--utf8", "--force", nfc, "in.txt"}).exitCode, 0);
        // The forced import must write into the NFD file it found. Making the name anew in NFC
        // would leave two documents that look the same, one of them with the old text.
        QCOMPARE(QDir(vault.dataPath()).entryList({"*.vnk"}), QStringList{nfd + ".vnk"});
        QCOMPARE(vault.run({"show", nfd}).out, QByteArray("второй"));
    }

    // A named pipe as the source says so before it waits for the writer.
    void importFromANamedPipe() {
        CliVault vault;
        QVERIFY(mkfifo("pipe", 0600) == 0);
        QProcess cli;
        // Not through RunCli, which returns only when the process has ended: this one has to be
        // watched while it waits.
        cli.start(VORNAK_CLI_BINARY, {"import", "doc", "pipe"});
        cli.write(PasswordLine());
        cli.closeWriteChannel();
        QByteArray err;
        // Collects the message piece by piece until its line is whole, for about ten seconds at
        // most. If the tool waited for the writer before speaking, the loop would run out and the
        // comparison below would fail on empty text.
        for (int i = 0; i < 100 && !err.contains('\n'); ++i) {
            cli.waitForReadyRead(100);
            err += cli.readAllStandardError();
        }
        QCOMPARE(QString::fromUtf8(err), QString("pipe - именованный канал: текст будет прочитан "
                                                 "из него, когда в канал начнут писать.\n"));
        QCOMPARE(cli.state(), QProcess::Running); // waiting for the writer
        QFile writer("pipe");
        // Opening the writing end lets the tool's open or read go on, and closing it gives the end
        // of the text. Without --utf8 the bytes are stored as they come, so the document is
        // compared with the UTF-8 bytes written here.
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write("из канала");
        writer.close();
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(Plain(vault.dataPath() + "doc.vnk"), QByteArray("из канала"));
    }

    // import --force never writes through a link in the data directory.
    void importThroughALinkIsRefused() {
        CliVault vault;
        WriteBytes("outside.txt", "someone's file");
        WriteBytes("in.txt", "text");
        QVERIFY(QFile::link(vault.file("outside.txt"), vault.dataPath() + "link.vnk"));
        // With --force the name being taken no longer stops the import, so the refusal comes from
        // the write itself, with status 3. Without --force a link gives status 1, as for an
        // existing document.
        const CliRun run = vault.run({"import", "--force", "link", "in.txt"});
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.errText(), "Ошибка при шифровании файла!\n\n«" + vault.dataPath() +
                                    "link.vnk» - символическая ссылка. Запись через ссылку в "
                                    "каталоге данных запрещена: она могла бы изменить файл вне "
                                    "хранилища.\n");
        // Both ends are checked: the file outside keeps its content, and the link is still a link.
        QCOMPARE(ReadBytes("outside.txt"), QByteArray("someone's file"));
        QVERIFY(QFileInfo(vault.dataPath() + "link.vnk").isSymLink());
    }

    // While the program has the vault, reading works and writing is refused:
    // the program's next save would replace what import wrote.
    void onlyReadingWhileTheProgramHasTheVault() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        WriteBytes("in.txt", "text");
        OtherProgramHoldingTheVault program(vault.dataPath());
        QVERIFY(program.holds());
        const QString inUse = QStringLiteral("Хранилище %1 открыто в программе Vornak (процесс "
                                             "%2). Пока она работает, vornak-cli в него не пишет: "
                                             "закройте программу и повторите команду.\n")
                                  .arg(vault.dataPath())
                                  .arg(program.pid());
        const QByteArray before = ReadBytes(vault.dataPath() + "mixed.vnk");
        // The second command names no file and would read its text from standard input. Both must
        // fail with the same message, whether the document exists or not.
        for (const QStringList &arguments :
             {QStringList{"import", "--force", "mixed", "in.txt"}, QStringList{"import", "new"}}) {
            const CliRun refused = vault.run(arguments, "text");
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.errText(), inUse);
        }
        QCOMPARE(ReadBytes(vault.dataPath() + "mixed.vnk"), before);
        QVERIFY(!QFile::exists(vault.dataPath() + "new.vnk"));
        // Clears away what would make init refuse a vault that is already there, so that the lock
        // is the one reason left.
        QFile::remove("vornak.ini");
        QFile::remove(vault.dataPath() + "general.ps");
        QFile::remove(vault.dataPath() + "mixed.vnk");
        const CliRun init = RunCli({"init", "data"}, "abcd\nabcd\n");
        QCOMPARE(init.exitCode, 1);
        // init names the directory as it was given on the command line, "data/", while the other
        // commands use the full path of the vault.
        QCOMPARE(init.errText(), QString(inUse).replace(vault.dataPath(), "data/"));
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    // A vornak-cli meeting another one's write waits for it up to two
    // seconds, then names it.
    void importWaitsForAnotherImport() {
        CliVault vault;
        WriteBytes("in.txt", "text");
        {
            // The inner block ends this holder's life before the second half makes another one for
            // the same vault.
            OtherProgramHoldingTheVault other(vault.dataPath(), LockProgram::Tool);
            QVERIFY(other.holds());
            // The timer fires only while this process runs its event loop. That is why the wait
            // below is QTRY_VERIFY, which keeps events going; the blocking wait in RunCli would
            // hold up the release, and the tool would give up after its two seconds.
            QTimer::singleShot(300, [&] { other.release(); });
            QProcess waiting;
            waiting.start(QStringLiteral(VORNAK_CLI_BINARY), {"import", "first", "in.txt"});
            waiting.write(PasswordLine());
            waiting.closeWriteChannel();
            QTRY_VERIFY_WITH_TIMEOUT(waiting.state() == QProcess::NotRunning, 10000);
            QCOMPARE(waiting.exitCode(), 0);
        }
        OtherProgramHoldingTheVault other(vault.dataPath(), LockProgram::Tool);
        QVERIFY(other.holds());
        QElapsedTimer clock;
        clock.start();
        const CliRun refused = vault.run({"import", "second", "in.txt"});
        // This lock is not released, so the import must have waited the full two seconds before
        // refusing. An earlier refusal would give the same message with a wrong claim in it.
        QVERIFY(clock.elapsed() >= 2000);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.errText(),
                 QStringLiteral("В хранилище %1 сейчас пишет vornak-cli (процесс %2) и не "
                                "закончил за две секунды. Повторите, когда он закончит.\n")
                     .arg(vault.dataPath())
                     .arg(other.pid()));
        QVERIFY(!QFile::exists(vault.dataPath() + "second.vnk"));
    }

    // Another computer's lock (a shared folder): a fresh one refuses the
    // commands that write, naming the computer, unless --take-lock; a stale
    // one is taken over. The lock is ours then, and goes at the end.
    void writingBesideAnotherComputer_data() {
        QTest::addColumn<QStringList>("arguments");
        // Seconds since the other computer last renewed its lock: 30 is fresh, 360 is the six
        // minutes of the stale row.
        QTest::addColumn<int>("renewedAgo");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("fresh: refused") << QStringList{"import", "doc", "in.txt"} << 30 << 1;
        QTest::newRow("fresh, --take-lock")
            << QStringList{"import", "--take-lock", "doc", "in.txt"} << 30 << 0;
        QTest::newRow("not renewed for six minutes")
            << QStringList{"import", "doc", "in.txt"} << 360 << 0;
        QTest::newRow("seal, fresh: refused") << QStringList{"seal"} << 30 << 1;
    }
    void writingBesideAnotherComputer() {
        QFETCH(QStringList, arguments);
        QFETCH(int, renewedAgo);
        QFETCH(int, exitCode);
        CliVault vault;
        WriteBytes("in.txt", "text");
        LockRecord theirs = OtherComputersLock(renewedAgo);
        // Built from local time because the message shows local time: it then reads 25.12.2026
        // 23:50 in whatever time zone the tests run.
        theirs.since = QDateTime(QDate(2026, 12, 25), QTime(23, 50), Qt::LocalTime).toUTC();
        WriteLock(vault.dataPath(), LockFileBytes(theirs));
        const CliRun run = vault.run(arguments);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            QVERIFY(QFile::exists(vault.dataPath() + "doc.vnk"));
            // A lock taken over has to be removed like one made from nothing, or the vault would
            // stay locked after the command has ended.
            QVERIFY(!QFile::exists(vault.dataPath() + kLockFile));
            return;
        }
        QCOMPARE(run.errText(),
                 "Хранилище " + vault.dataPath() +
                     " открыто на компьютере «otherpc» (программа Vornak) с 25.12.2026 23:50. "
                     "Пока хранилище занято, vornak-cli в него не пишет. Если та программа уже "
                     "не работает, повторите команду с --take-lock.\n");
        // A refused command leaves the other computer's lock byte for byte as it was; renewing or
        // rewriting it would make the vault look held by someone else.
        QCOMPARE(ReadBytes(vault.dataPath() + kLockFile), LockFileBytes(theirs));
        QVERIFY(!QFile::exists(vault.dataPath() + "doc.vnk"));
        QVERIFY(QFile::exists(vault.dataPath() + "general.ps"));
    }

    // A lock that cannot be written stops the write, with the reason.
    void aLockThatCannotBeWrittenStopsImport() {
        CliVault vault;
        WriteBytes("in.txt", "text");
        QProcess limited;
        limited.setProgram(QStringLiteral("/bin/sh"));
        // The shell sets a limit that lets no file grow and ignores the signal for it, which stays
        // ignored across exec, so the write fails with an error instead of ending the process. The
        // tool's path arrives as $0, and exec puts the tool in the shell's place: the standard
        // input and the exit code are then the tool's own.
        limited.setArguments({"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" import doc in.txt",
                              QStringLiteral(VORNAK_CLI_BINARY)});
        limited.start();
        limited.write(PasswordLine());
        limited.closeWriteChannel();
        QVERIFY(limited.waitForFinished(20000));
        QCOMPARE(limited.exitCode(), 3);
        const QString err = QString::fromUtf8(limited.readAllStandardError());
        // The system's reason follows the colon and is not compared. Status 3 marks a failed
        // write, unlike the status 1 of a vault held by someone else.
        QVERIFY2(err.startsWith("Не удалось записать файл блокировки хранилища: " +
                                vault.dataPath() + kLockFile + ": "),
                 qPrintable(err));
        QVERIFY(!QFile::exists(vault.dataPath() + "doc.vnk"));
    }

    // A directory where the lock file belongs: import says what it is and
    // what to remove, and writes nothing.
    void importWithADirectoryForTheLock() {
        CliVault vault;
        QVERIFY(QDir().mkdir(vault.dataPath() + ".vornak.lock"));
        WriteBytes("in.txt", "text");
        const CliRun run = vault.run({"import", "new", "in.txt"});
        // Status 1 and not 3: what stands in the lock's place is recognised before any write is
        // tried, and the user has to clear it away.
        QCOMPARE(run.exitCode, 1);
        const QString lock = vault.dataPath() + ".vornak.lock";
        QCOMPARE(run.errText(), "Файл блокировки " + lock +
                                    " не годится: это каталог, а не файл. По этому файлу "
                                    "программа узнает, не открыто ли хранилище в другой копии. "
                                    "Если Vornak с этим хранилищем сейчас нигде не запущен, "
                                    "удалите " +
                                    lock + " и повторите команду.\n");
        QVERIFY(!QFile::exists(vault.dataPath() + "new.vnk"));
    }

    void readingWhileTheProgramHasTheVault() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        OtherProgramHoldingTheVault program(vault.dataPath());
        QVERIFY(program.holds());
        // None of these commands writes into the vault, so the lock held by the program must not
        // stop them. The export goes to the working directory.
        for (const QStringList &arguments :
             {QStringList{"ls"}, QStringList{"check"}, QStringList{"show", "mixed"},
              QStringList{"export", "mixed", "out.txt"}})
            QCOMPARE(vault.run(arguments).exitCode, 0);
        // Once the program lets go, the same vault takes an import at once, and the tool leaves no
        // lock file of its own.
        program.release();
        WriteBytes("in.txt", "text");
        QCOMPARE(vault.run({"import", "new", "in.txt"}).exitCode, 0);
        QVERIFY(!QFile::exists(vault.dataPath() + ".vornak.lock"));
    }

    void importUtf8_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stored"); // the plain bytes, when written
        QTest::addColumn<QString>("message");
        const QByteArray cyrillic = QString("Ёж — «да»\r\n").toUtf8();
        QTest::newRow("Cyrillic") << QStringList{"--utf8"} << cyrillic << 0
                                  << ToCodePage("Ёж — «да»\r\n") << "";
        // The mark is not part of the text: the stored bytes are the same as in the row above,
        // with nothing in front.
        QTest::newRow("byte order mark") << QStringList{"--utf8"} << "\xEF\xBB\xBF" + cyrillic << 0
                                         << ToCodePage("Ёж — «да»\r\n") << "";
        // The message names each character once, in the order of the text: the second 中 is not
        // repeated, and € is missing because the code page has it.
        QTest::newRow("outside the code page")
            << QStringList{"--utf8"} << QString("a中b€😀中").toUtf8() << 1 << QByteArray()
            << "В тексте есть символы, которые нельзя сохранить: 中😀. Чтобы заменить их знаком "
               "«?», добавьте --replace.\n";
        // Twelve characters cannot be stored; the first ten are named and «…» stands for the rest.
        QTest::newRow("more than ten")
            << QStringList{"--utf8"} << QString("āēīōūǎěǐǒǔǖǘ").toUtf8() << 1 << QByteArray()
            << "В тексте есть символы, которые нельзя сохранить: āēīōūǎěǐǒǔ…. Чтобы заменить их "
               "знаком «?», добавьте --replace.\n";
        // € becomes its code-page byte 0x88. The emoji takes two UTF-16 units in a QString but
        // must give a single question mark.
        QTest::newRow("replaced") << QStringList{"--utf8", "--replace"}
                                  << QString("a中b€😀").toUtf8() << 0 << QByteArray("a?b\x88?")
                                  << "";
        QTest::newRow("not UTF-8")
            << QStringList{"--utf8"} << QByteArray("a\xFF") << 1 << QByteArray()
            << "Текст не в кодировке UTF-8. Чтобы заменить недопустимые "
               "байты знаком «?», добавьте --replace.\n";
        QTest::newRow("not UTF-8 replaced") << QStringList{"--utf8", "--replace"}
                                            << QByteArray("a\xFF") << 0 << QByteArray("a?") << "";
        // Without --utf8 the input is not looked at as text, so 0xFF and even the undefined 0x98
        // are stored unchanged.
        QTest::newRow("code page as it is")
            << QStringList{} << QByteArray("a\xFF\x98") << 0 << QByteArray("a\xFF\x98") << "";
    }
    void importUtf8() {
        QFETCH(QStringList, flags);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stored);
        QFETCH(QString, message);
        CliVault vault;
        WriteBytes("in.txt", input);
        const CliRun run = vault.run(QStringList{"import", "doc", "in.txt"} + flags);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errText(), message);
        // `stored` is compared only after a success; a refused import must leave no document, not
        // even an empty one.
        if (exitCode == 0)
            QCOMPARE(Plain(vault.dataPath() + "doc.vnk"), stored);
        else
            QVERIFY(!QFile::exists(vault.dataPath() + "doc.vnk"));
    }

    void fileFailures() {
        CliVault vault;
        vault.copyFixture("mixed.vnk");
        const CliRun unreadable = vault.run({"import", "doc", "missing.txt"});
        QCOMPARE(unreadable.exitCode, 3);
        QVERIFY2(unreadable.errText().startsWith("Ошибка при чтении файла. Возможно, он поврежден "
                                                 "или слишком большой.\n\n"),
                 unreadable.err.constData());
        QVERIFY(!QFile::exists(vault.dataPath() + "doc.vnk"));
        // This source opens and reads without error but has no end, so the tool must stop by a
        // limit of its own. Otherwise the run would last until RunCli's 60 seconds are over.
        const CliRun device = vault.run({"import", "doc", "/dev/zero"}); // never ends
        QCOMPARE(device.exitCode, 3);
        QVERIFY2(device.errText().startsWith("Ошибка при чтении файла."), device.err.constData());
        QVERIFY(!QFile::exists(vault.dataPath() + "doc.vnk"));

        QDir().mkdir("folder");
        // A directory cannot be opened for writing, whoever runs the tests, so this failure does
        // not depend on file permissions, which root would pass.
        const CliRun unwritable = vault.run({"export", "mixed", "folder"});
        QCOMPARE(unwritable.exitCode, 3);
        QVERIFY2(unwritable.errText().startsWith("Ошибка при записи файла. Возможно, имя неверное "
                                                 "или текст слишком большой.\n\n"),
                 unwritable.err.constData());

        // A directory under the document's name: --force lets the import past the check for a
        // taken name, and the failure then comes from storing the document.
        QDir(vault.dataPath()).mkdir("busy.vnk");
        WriteBytes("in.txt", "text");
        const CliRun cipher = vault.run({"import", "--force", "busy", "in.txt"});
        QCOMPARE(cipher.exitCode, 3);
        QVERIFY2(cipher.errText().startsWith("Ошибка при шифровании файла!\n\n"),
                 cipher.err.constData());
    }
};

QTEST_GUILESS_MAIN(CliDocumentsTest)
#include "tst_cli_documents.moc"
