// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/settings.h"
#include "support/temp_workdir.h"
#include "support/unusable_files.h"

#include <QElapsedTimer>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

// Pins down how a value is looked up in settings text, and what happens when the file is missing
// or cannot be read. Each lookup row is written to a file in a temporary directory and read back
// through ReadSetting, which answers with an empty string when it finds nothing. ReadSettingsFile
// is tested apart, since it tells a missing file from one that is there but refused, and gives the
// reason as text.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void readSetting_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("as written") << QByteArray("[general]\r\npath=/d/\r\n") << "general"
                                    << "path"
                                    << "/d/";
        QTest::newRow("capitals") << QByteArray("[GENERAL]\r\nPATH=/d/\r\n") << "general"
                                  << "path"
                                  << "/d/";
        QTest::newRow("header with more on its line")
            << QByteArray("[general] x\r\npath=/d/") << "general"
            << "path"
            << "/d/";
        // The search for the key begins after the header, so a line above it is not seen.
        QTest::newRow("key before the header")
            << QByteArray("path=/d/\r\n[general]\r\n") << "general"
            << "path"
            << "";
        // The next header does not end the search: it runs on from [general] into [other] and
        // finds the key there.
        QTest::newRow("later section answers")
            << QByteArray("[general]\r\nx=1\r\n[other]\r\npath=/o/\r\n") << "general"
            << "path"
            << "/o/";
        // A line matches when it merely begins with the key. The one character after the key is
        // dropped whatever it is, and the rest is the value: "pathway=/w/" without "path" and "w"
        // leaves "ay=/w/".
        QTest::newRow("prefix of a longer word")
            << QByteArray("[general]\r\npathway=/w/\r\n") << "general"
            << "path"
            << "ay=/w/";
        // The first line that begins with the key answers, even with nothing after it, so the
        // path=/d/ below is not reached.
        QTest::newRow("nothing after the key")
            << QByteArray("[general]\r\npath\r\npath=/d/\r\n") << "general"
            << "path"
            << "";
        // Only CR ends a line. Here the whole file is the header's line, and what follows a header
        // on its line is ignored, so no line is left to hold the key.
        QTest::newRow("bare LF lines are one line")
            << QByteArray("[general]\npath=/d/\n") << "general"
            << "path"
            << "";
        QTest::newRow("lone CR ends lines") << QByteArray("[general]\rpath=/d/\r") << "general"
                                            << "path"
                                            << "/d/";
        QTest::newRow("no section") << QByteArray("[other]\r\npath=/d/\r\n") << "general"
                                    << "path"
                                    << "";
        // With no section named, no header is needed and the first line can already answer.
        QTest::newRow("empty section reads from the top") << QByteArray("path=/d/\r\n") << ""
                                                          << "path"
                                                          << "/d/";
        QTest::newRow("space key") << QByteArray("[general]\r\n =x\r\n") << "general"
                                   << " "
                                   << "";
        // The names asked for differ in case from those in the file, so folding has to work beyond
        // ASCII.
        QTest::newRow("Cyrillic folds")
            << QByteArray("[\xd0\xc0\xc7\xc4\xc5\xcb]\r\n\xea\xeb\xfe\xf7=\xe4\xe0\r\n") << "раздел"
            << "КЛЮЧ"
            << "да";
        QTest::newRow("value in the code page")
            << QByteArray("[general]\r\npath=/\xc4/\r\n") << "general"
            << "path"
            << "/Д/";
        // Lines of any length are lines: a megabyte after the header, and a
        // megabyte line before the key.
        const QByteArray megabyte(1024 * 1024, 'x');
        QTest::newRow("megabyte on the header's line")
            << QByteArray("[general]" + megabyte + "\r\npath=/d/\r\n") << "general"
            << "path"
            << "/d/";
        QTest::newRow("megabyte line before the key")
            << QByteArray("[general]\r\n" + megabyte + "\r\npath=/d/\r\n") << "general"
            << "path"
            << "/d/";
    }
    void readSetting() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TempWorkDir dir;
        WriteBytes("s.ini", file);
        QCOMPARE(ReadSetting("s.ini", section, key), value);
    }

    void missingOrUnnamedFileGivesEmpty() {
        TempWorkDir dir;
        // QString compares null and empty as equal, so these lines ask only that the answer is
        // empty.
        QCOMPARE(ReadSetting("none.ini", "general", "path"), QString());
        QCOMPARE(ReadSetting("", "general", "path"), QString());
        QCOMPARE(ReadSetting(dir.dataPath(), "general", "path"), QString());
        QCOMPARE(ReadSettingsFile("none.ini").fault, Fault::NoSettings);
        // A link whose target is missing counts as no settings file, not as an unreadable one.
        QVERIFY(QFile::link("nowhere.ini", "dangling.ini"));
        QCOMPARE(ReadSettingsFile("dangling.ini").fault, Fault::NoSettings);
        WriteBytes("real.ini", "[general]\r\npath=/d/\r\n");
        QVERIFY(QFile::link("real.ini", "link.ini")); // a settings file kept elsewhere
        QCOMPARE(ReadSetting("link.ini", "general", "path"), "/d/");
    }

    // What is there but is no settings file is refused at once, with what
    // it is or the system's reason, and never read: a pipe would wait for
    // ever, /dev/zero fill the memory.
    void fileThatCannotBeRead_data() {
        QTest::addColumn<Unusable>("kind");
        QTest::newRow("named pipe") << Unusable::NamedPipe;
        QTest::newRow("link to /dev/zero") << Unusable::LinkToDevice;
        QTest::newRow("directory") << Unusable::Directory;
        QTest::newRow("larger than 16 MiB") << Unusable::TooLarge;
        QTest::newRow("unreadable") << Unusable::Unreadable;
    }
    void fileThatCannotBeRead() {
        QFETCH(Unusable, kind);
        TempWorkDir dir;
        MakeUnusable(kind, "s.ini", "[general]\r\npath=/d/\r\n");
        // The timer catches a slow refusal; a read that waits for ever would not get as far as the
        // check.
        QElapsedTimer timer;
        timer.start();
        Result<QByteArray> read;
        {
            // The block limits the change of account to the read itself: the file is made before
            // it and the results are checked after it. The change is asked for only in the row
            // about permissions, and `read` is declared outside so that it outlives the block.
            AsAnotherAccount other(kind == Unusable::Unreadable);
            read = ReadSettingsFile("s.ini");
        }
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(read.fault, Fault::SettingsUnreadable);
        // Only the first line of the reason is compared; text after the first CR LF is free to
        // vary.
        QCOMPARE(read.why.section("\r\n", 0, 0),
                 "Файл настроек s.ini не удается прочитать: " + UnusableReason(kind, "s.ini"));
        QVERIFY(read.value.isEmpty());
    }
};

QTEST_APPLESS_MAIN(SettingsTest)
#include "tst_settings.moc"
