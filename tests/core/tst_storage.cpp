// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/storage.h"
#include "core/report/reports.h"
#include "core/text/codepage.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace vornak;
using namespace vornak::test;

// Covers the plain file helpers: finding files by name or wildcard, writing text as code page
// bytes, and reading a text file as lines that end in CR LF. The tests work on real files in a
// temporary directory, or on system devices. Failures are followed through to the user: the result
// of ReadTextFile is passed to ShowReadFailure, and the message it shows is collected and
// compared.
class StorageTest : public QObject {
    Q_OBJECT
private slots:
    void listingTests_data() {
        QTest::addColumn<QString>("path"); // relative to the temporary directory
        // The two answers differ for directories: FileExists wants a visible plain file that
        // matches, while PathExists also accepts a directory.
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("pathExists");
        QTest::newRow("plain file") << "data/a.vnk" << true << true;
        QTest::newRow("missing file") << "data/b.vnk" << false << false;
        QTest::newRow("star") << "data/*.vnk" << true << true;
        QTest::newRow("question mark") << "data/?.vnk" << true << true;
        // A question mark stands for exactly one character, and a.vnk has only one before its dot.
        QTest::newRow("no match") << "data/??.vnk" << false << false;
        // The test makes a file really called "[ab].txt". Read as a set, the brackets would ask
        // for a.txt or b.txt, and neither exists.
        QTest::newRow("brackets are literal") << "data/[ab].txt" << true << true;
        QTest::newRow("bracket pattern not special") << "data/a*[x]" << false << false;
        QTest::newRow("hidden file") << "data/.secret" << false << false;
        QTest::newRow("hidden by wildcard") << "data/.sec*" << false << false;
        QTest::newRow("directory by name") << "data/sub" << false << true;
        // A path that ends in a slash asks about what the directory holds. This one has visible
        // files; "data/sub/" in the next row holds just a directory, so it is a path but gives no
        // file.
        QTest::newRow("directory with files") << "data/" << true << true;
        QTest::newRow("only subdirectories") << "data/sub/" << false << true;
        QTest::newRow("missing directory") << "nowhere/" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void listingTests() {
        QFETCH(QString, path);
        QFETCH(bool, fileExists);
        QFETCH(bool, pathExists);
        TempWorkDir dir;
        WriteBytes(dir.dataPath() + "a.vnk", "x");
        WriteBytes(dir.dataPath() + "[ab].txt", "x");
        WriteBytes(dir.dataPath() + ".secret", "x");
        QDir().mkpath(dir.dataPath() + "sub/deeper");
        // The empty row has to reach the functions as an empty string, not as a path inside the
        // temporary directory.
        const QString full = path.isEmpty() ? QString() : dir.file(path);
        QCOMPARE(FileExists(full), fileExists);
        QCOMPARE(PathExists(full), pathExists);
    }

    void brokenLinksAndDevicesAreNotPlainFiles() {
        TempWorkDir dir;
        // The link is there but its target is not, and FileExists goes by the target.
        QVERIFY(QFile::link(dir.file("gone"), dir.dataPath() + "broken"));
        QVERIFY(!FileExists(dir.dataPath()));
        QVERIFY(!FileExists(dir.dataPath() + "broken"));
        QVERIFY(!FileExists("/dev/null"));
    }

    void writeRawReplacesTheFileWithExactlyTheBytes() {
        TempWorkDir dir;
        const QString path = dir.file("export.txt");
        // The old contents are longer than the new text, so any bytes left over from them would
        // show in the comparison.
        WriteBytes(path, QByteArray(1000, 'z'));
        // CR LF, a lone CR and a bare LF must all come out unchanged, with no line end added after
        // the last character.
        const QString text = QStringLiteral("Привет\r\nмир\rа\nб") + QChar(0x98);
        QVERIFY(WriteRaw(path, text).ok());
        QCOMPARE(ReadBytes(path), ToCodePage(text));
        const QString big(100000, QLatin1Char('x')); // no 32767-character limit
        QVERIFY(WriteRaw(path, big).ok());
        QCOMPARE(ReadBytes(path).size(), 100000);
    }

    void writeRawFailureGivesADescriptionAndLeavesNothing() {
        TempWorkDir dir;
        const Outcome result = WriteRaw(dir.file("nowhere/x.txt"), "text");
        QCOMPARE(result.fault, Fault::WriteFailed);
        QVERIFY(!result.why.isEmpty());
        // The missing directory must not be created on the way to the failure.
        QVERIFY(!QFile::exists(dir.file("nowhere")));
    }

    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        // A last line without an end is given CR LF. Empty input has no line at all and stays
        // empty, and text that already ends in CR LF gains nothing.
        QTest::newRow("no terminator") << QByteArray("abc") << "abc\r\n";
        QTest::newRow("already ends with CR LF") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
        QTest::newRow("lone CR") << QByteArray("a\rb") << "a\r\nb\r\n";
        QTest::newRow("bare LF stays in the line") << QByteArray("a\nb") << "a\nb\r\n";
        // LF is an ordinary character here, so the line "a\n" is still unfinished and gets its CR
        // LF.
        QTest::newRow("trailing LF") << QByteArray("a\n") << "a\n\r\n";
        // The first CR ends one empty line, and the CR LF after it ends a second.
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << "\r\n\r\n";
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << "\r\n\r\n";
        QTest::newRow("Cyrillic") << QByteArray("\xcf\xf0\xe8\r\n") << "При\r\n";
    }
    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(SplitLines(bytes), text);
    }

    // The text file's lines; a failure says why, and the read message shows it.
    void readTextReadsLinesAndReportsFailure() {
        TempWorkDir dir;
        // Stands before the call that shows a message, so that the test can take the box and look
        // at it.
        ScriptedDialogs boxes;
        WriteBytes(dir.file("t.txt"), "abc");
        QCOMPARE(ReadTextFile(dir.file("t.txt")).value, QStringLiteral("abc\r\n"));
        const Result<QString> missing = ReadTextFile(dir.file("missing.txt"));
        QCOMPARE(missing.fault, Fault::ReadFailed);
        QCOMPARE(missing.value, QString());
        ShowReadFailure(missing);
        const auto shown = boxes.take();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral(
            "Ошибка при чтении файла. Возможно, он поврежден или слишком большой.\r\n\r\n")));
        // The fixed opening is 72 characters long, 68 of text and two CR LF pairs, so anything
        // longer carries the reason after it.
        QVERIFY(shown[0].text.size() > 72);
        QCOMPARE(shown[0].icon, Icon::Exclamation);
        QCOMPARE(shown[0].title, QStringLiteral("Чтение файла"));
    }

    // What a file dialog may offer besides text files: refused at once with
    // the read message, never read without end nor waited on.
    void readTextRefusesWhatItCannotHold_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("device without end") << "device";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("too large") << "large";
    }
    void readTextRefusesWhatItCannotHold() {
        QFETCH(QString, kind);
        TempWorkDir dir;
        ScriptedDialogs boxes;
        // The row "device" keeps this path; the other two replace it. Reading /dev/zero never
        // comes to an end, so a check of the size after reading would be too late.
        QString path = QStringLiteral("/dev/zero");
        if (kind == "pipe") {
            path = dir.file("pipe");
            // Opening a pipe for reading normally waits for a writer, and none ever comes here. It
            // has to be refused without such a wait.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "large") {
            path = dir.file("large.txt");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte over the limit, the smallest size that must be refused. The file is closed
            // at the end of this branch, before it is read.
            QVERIFY(file.resize(kMaxTextFileBytes + 1)); // sparse: costs no space
        }
        const Result<QString> read = ReadTextFile(path);
        QCOMPARE(read.fault, Fault::ReadFailed);
        ShowReadFailure(read);
        const QStringList shown = boxes.takeTexts();
        // One failure gives exactly one message, whichever kind of file caused it.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith(QStringLiteral(
            "Ошибка при чтении файла. Возможно, он поврежден или слишком большой.\r\n\r\n")));
    }
};

QTEST_APPLESS_MAIN(StorageTest)
#include "tst_storage.moc"
