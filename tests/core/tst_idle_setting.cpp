// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The idle setting: read with the settings reader's rules, written so that
// every other line of the settings file keeps its bytes.
#include "core/vault/idle_setting.h"
#include "core/vault/settings.h"
#include "support/temp_workdir.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace vornak;
using namespace vornak::test;

namespace {
// A relative name, so it resolves against the current directory. Each test constructs its
// TempWorkDir before touching it.
const QString kIni = QStringLiteral("vornak.ini");

// Permission bits of the file, with the set-id and sticky bits included, so a comparison with 0600
// also fails when one of those is set. A failed stat gives -1, which no real mode can equal.
int Mode(const QString &path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}
} // namespace

// Qt Test runs each private slot as a test and feeds read and write one row at a time from the
// _data slot of the same name. Every row starts in a fresh TempWorkDir, so no settings file
// carries over from one to the next.
class IdleSettingTest : public QObject {
    Q_OBJECT
private slots:
    // Anything but a whole number from 0 to 35791 must read as 0, the same answer as a missing
    // key; no row expects clamping or a partly parsed number, so 1.5 gives 0 and not 1.
    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("minutes");
        QTest::newRow("as written") << QByteArray("[general]\r\npath=/d/\r\nidle=15\r\n") << 15;
        QTest::newRow("capitals") << QByteArray("[GENERAL]\r\nIDLE=5\r\n") << 5;
        QTest::newRow("no key") << QByteArray("[general]\r\npath=/d/\r\n") << 0;
        QTest::newRow("zero") << QByteArray("[general]\r\nidle=0\r\n") << 0;
        QTest::newRow("spaces around") << QByteArray("[general]\r\nidle= 30 \r\n") << 30;
        QTest::newRow("largest") << QByteArray("[general]\r\nidle=35791\r\n") << 35791;
        QTest::newRow("too large") << QByteArray("[general]\r\nidle=35792\r\n") << 0;
        // Too big for a 32-bit int, so this fails if the conversion wraps round instead of
        // reporting the overflow.
        QTest::newRow("far too large") << QByteArray("[general]\r\nidle=99999999999\r\n") << 0;
        QTest::newRow("negative") << QByteArray("[general]\r\nidle=-5\r\n") << 0;
        QTest::newRow("not a number") << QByteArray("[general]\r\nidle=abc\r\n") << 0;
        QTest::newRow("fraction") << QByteArray("[general]\r\nidle=1.5\r\n") << 0;
        QTest::newRow("empty value") << QByteArray("[general]\r\nidle=\r\n") << 0;
        QTest::newRow("before the header") << QByteArray("idle=5\r\n[general]\r\n") << 0;
        // The reader does not stop at the next section header: once [general] has been seen, an
        // idle line under [x] still answers.
        QTest::newRow("later section answers") << QByteArray("[general]\r\n[x]\r\nidle=9\r\n") << 9;
        // Only a CR, alone or before an LF, ends a line here. With bare LFs the idle text is part
        // of the header line and is not found.
        QTest::newRow("bare LF lines are one line") << QByteArray("[general]\nidle=5\n") << 0;
    }
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(int, minutes);
        TempWorkDir dir;
        WriteBytes(kIni, file);
        QCOMPARE(ReadIdleMinutes(kIni), minutes);
    }

    void missingFileMeansNever() {
        TempWorkDir dir;
        QCOMPARE(ReadIdleMinutes(kIni), kIdleNever);
    }

    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("added to the section") << QByteArray("[general]\r\npath=/d/\r\n") << 15
                                              << QByteArray("[general]\r\npath=/d/\r\nidle=15\r\n");
        QTest::newRow("value replaced") << QByteArray("[general]\r\npath=/d/\r\nidle=5\r\n") << 30
                                        << QByteArray("[general]\r\npath=/d/\r\nidle=30\r\n");
        // The key matches whatever its case, but only the value changes. Zero is written out as a
        // value; the line is not removed.
        QTest::newRow("capitals kept") << QByteArray("[GENERAL]\r\nIDLE=5\r\npath=/d/\r\n") << 0
                                       << QByteArray("[GENERAL]\r\nIDLE=0\r\npath=/d/\r\n");
        // The old last line first gets the CR LF it lacked, otherwise the result would be
        // path=/d/idle=5.
        QTest::newRow("last line without a break")
            << QByteArray("[general]\r\npath=/d/") << 5
            << QByteArray("[general]\r\npath=/d/\r\nidle=5\r\n");
        QTest::newRow("replaced in a last line without a break")
            << QByteArray("[general]\r\nidle=5") << 15 << QByteArray("[general]\r\nidle=15");
        QTest::newRow("before the next section, after the last filled line")
            << QByteArray("[general]\r\npath=/d/\r\n\r\n[other]\r\nx=1\r\n") << 5
            << QByteArray("[general]\r\npath=/d/\r\nidle=5\r\n\r\n[other]\r\nx=1\r\n");
        // Unlike the reader, the writer stays inside [general]. Its new line comes before the
        // other section's idle=9, so reading back gives 5.
        QTest::newRow("a later section's idle line stays")
            << QByteArray("[general]\r\npath=/d/\r\n[other]\r\nidle=9\r\n") << 5
            << QByteArray("[general]\r\npath=/d/\r\nidle=5\r\n[other]\r\nidle=9\r\n");
        // Not a match for the key, yet it decides the place: the new line goes ahead of it instead
        // of at the section's end.
        QTest::newRow("a longer word stays, the new line goes before it")
            << QByteArray("[general]\r\nidleness=1\r\n") << 5
            << QByteArray("[general]\r\nidle=5\r\nidleness=1\r\n");
        QTest::newRow("the key alone stays, the new line goes before it")
            << QByteArray("[general]\r\nidle\r\n") << 5
            << QByteArray("[general]\r\nidle=5\r\nidle\r\n");
        QTest::newRow("key line before the header stays")
            << QByteArray("idle=3\r\n[general]\r\npath=/d/\r\n") << 5
            << QByteArray("idle=3\r\n[general]\r\npath=/d/\r\nidle=5\r\n");
        QTest::newRow("no section: one is added")
            << QByteArray("[other]\r\nx=1\r\n") << 5
            << QByteArray("[other]\r\nx=1\r\n[general]\r\nidle=5\r\n");
        QTest::newRow("empty file") << QByteArray() << 5 << QByteArray("[general]\r\nidle=5\r\n");
        // The whole file counts as the header line, so the section is found and no second
        // [general] is added. A CR LF closes that line before the new one.
        QTest::newRow("bare LF file is one line: ended, then the line")
            << QByteArray("[general]\npath=/d/\n") << 5
            << QByteArray("[general]\npath=/d/\n\r\nidle=5\r\n");
        QTest::newRow("lone CR line ends kept") << QByteArray("[general]\ridle=1\rpath=/d/\r") << 5
                                                << QByteArray("[general]\ridle=5\rpath=/d/\r");
        // The header is recognised with text after it, and bytes above 0x7F must come through
        // without being re-encoded.
        QTest::newRow("code page bytes kept")
            << QByteArray("[general] \xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8\r\npath=/\xc4/\r\n") << 5
            << QByteArray(
                   "[general] \xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8\r\npath=/\xc4/\r\nidle=5\r\n");
    }
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(int, minutes);
        QFETCH(QByteArray, after);
        TempWorkDir dir;
        WriteBytes(kIni, before);
        // Taken before the write and compared afterwards, so a row fails if the new line changes
        // how another setting is read.
        const QString path = ReadSetting(kIni, "general", "path");
        const Outcome result = WriteIdleMinutes(kIni, minutes);
        QVERIFY2(result.ok(), qPrintable(result.why));
        QCOMPARE(ReadBytes(kIni), after);
        QCOMPARE(ReadIdleMinutes(kIni), minutes);
        QCOMPARE(ReadSetting(kIni, "general", "path"), path);
    }

    void fileIsTheOwnersAloneAfterwards() {
        TempWorkDir dir;
        WriteBytes(kIni, "[general]\r\npath=/d/\r\n");
        // Starts at 0644, so the 0600 below has to come from the write and not from the file's
        // earlier mode.
        QVERIFY(QFile::setPermissions(kIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(WriteIdleMinutes(kIni, 5).ok());
        QCOMPARE(Mode(kIni), 0600);

        // With no file to start from, the write creates it, section header included, and the mode
        // must be 0600 here too.
        QVERIFY(QFile::remove(kIni));
        QVERIFY(WriteIdleMinutes(kIni, 15).ok());
        QCOMPARE(ReadBytes(kIni), QByteArray("[general]\r\nidle=15\r\n"));
        QCOMPARE(Mode(kIni), 0600);
    }

    void failuresSayWhyAndLeaveNothing() {
        TempWorkDir dir;
        // The write does not create a missing parent folder; it fails and gives a reason.
        const Outcome intoMissingFolder = WriteIdleMinutes("missing/vornak.ini", 5);
        QVERIFY(!intoMissingFolder.ok());
        QVERIFY(!intoMissingFolder.why.isEmpty());

        QVERIFY(QDir().mkdir("folder.ini"));
        const Outcome ontoFolder = WriteIdleMinutes("folder.ini", 5);
        QVERIFY(!ontoFolder.ok());
        QVERIFY(!ontoFolder.why.isEmpty());

        // Values just outside each end of the range, -1 and kMaxIdleMinutes + 1, are refused, not
        // clamped, and the stored 5 stays as it was.
        WriteBytes(kIni, "[general]\r\nidle=5\r\n");
        const Outcome outOfRange = WriteIdleMinutes(kIni, -1);
        QVERIFY(!outOfRange.ok());
        QVERIFY(outOfRange.why.contains("-1"));
        QVERIFY(!WriteIdleMinutes(kIni, kMaxIdleMinutes + 1).ok());
        QCOMPARE(ReadBytes(kIni), QByteArray("[general]\r\nidle=5\r\n"));
    }
};

QTEST_APPLESS_MAIN(IdleSettingTest)
#include "tst_idle_setting.moc"
