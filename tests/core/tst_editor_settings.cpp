// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's settings: the font size and the folder of the last export,
// each one line of the settings file, every other byte kept.
#include "core/vault/editor_settings.h"
#include "core/vault/idle_setting.h"
#include "support/temp_workdir.h"

#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {
const QString kIni = QStringLiteral("vornak.ini");
} // namespace

class EditorSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void fontRead_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("points");
        QTest::newRow("none") << QByteArray("[general]\r\npath=/d/\r\n") << 10;
        QTest::newRow("smallest") << QByteArray("[general]\r\nfont=8\r\n") << 8;
        QTest::newRow("largest") << QByteArray("[GENERAL]\r\nFONT= 32 \r\n") << 32;
        QTest::newRow("too small") << QByteArray("[general]\r\nfont=7\r\n") << 10;
        QTest::newRow("too large") << QByteArray("[general]\r\nfont=33\r\n") << 10;
        QTest::newRow("not a number") << QByteArray("[general]\r\nfont=12pt\r\n") << 10;
    }
    void fontRead() {
        QFETCH(QByteArray, file);
        QFETCH(int, points);
        TempWorkDir dir;
        WriteBytes(kIni, file);
        QCOMPARE(ReadFontPoints(kIni), points);
    }

    // Each setting is one line changed or added; the others keep their bytes.
    void settingsSitSideBySide() {
        TempWorkDir dir;
        const QByteArray before("[general]\r\npath=/d/\r\nidle=5\r\n[other]\r\nx=1\r\n");
        WriteBytes(kIni, before);
        QVERIFY(WriteFontPoints(kIni, 14).ok());
        QVERIFY(WriteFontPoints(kIni, 16).ok());
        QVERIFY(WriteIdleMinutes(kIni, 15).ok());
        QCOMPARE(ReadBytes(kIni),
                 QByteArray("[general]\r\npath=/d/\r\nidle=15\r\nfont=16\r\n[other]\r\nx=1\r\n"));
        QVERIFY(!WriteFontPoints(kIni, 40).ok());
        QCOMPARE(ReadFontPoints(kIni), 16);
    }

    // The export folder is kept only while history is allowed, and
    // forgotten when it is no longer.
    void exportFolderNeedsHistory() {
        TempWorkDir dir;
        WriteBytes(kIni, "[general]\r\npath=/d/\r\n");
        QVERIFY(!ReadHistoryAllowed(kIni));
        QVERIFY(WriteExportFolder(kIni, "/home/user/Тексты").ok());
        QCOMPARE(ReadBytes(kIni), QByteArray("[general]\r\npath=/d/\r\n")); // not allowed
        QVERIFY(WriteHistoryAllowed(kIni, true).ok());
        QVERIFY(WriteExportFolder(kIni, "/home/user/Тексты").ok());
        QCOMPARE(ReadExportFolder(kIni), "/home/user/Тексты");
        // A folder the code page cannot spell stays out of the file.
        QVERIFY(WriteExportFolder(kIni, "/home/user/日本").ok());
        QCOMPARE(ReadExportFolder(kIni), "/home/user/Тексты");
        QVERIFY(WriteHistoryAllowed(kIni, false).ok());
        QCOMPARE(ReadBytes(kIni),
                 QByteArray("[general]\r\npath=/d/\r\nhistory=0\r\nexportdir=\r\n"));
        QCOMPARE(ReadExportFolder(kIni), QString());
    }
};

QTEST_APPLESS_MAIN(EditorSettingsTest)
#include "tst_editor_settings.moc"
