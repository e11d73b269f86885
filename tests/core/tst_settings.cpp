// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/settings.h"
#include "support/temp_workdir.h"

#include <QTest>

using namespace vornak;
using namespace vornak::test;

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
        QTest::newRow("key before the header")
            << QByteArray("path=/d/\r\n[general]\r\n") << "general"
            << "path"
            << "";
        QTest::newRow("later section answers")
            << QByteArray("[general]\r\nx=1\r\n[other]\r\npath=/o/\r\n") << "general"
            << "path"
            << "/o/";
        QTest::newRow("prefix of a longer word")
            << QByteArray("[general]\r\npathway=/w/\r\n") << "general"
            << "path"
            << "ay=/w/";
        QTest::newRow("nothing after the key")
            << QByteArray("[general]\r\npath\r\npath=/d/\r\n") << "general"
            << "path"
            << "";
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
        QTest::newRow("empty section reads from the top") << QByteArray("path=/d/\r\n") << ""
                                                          << "path"
                                                          << "/d/";
        QTest::newRow("space key") << QByteArray("[general]\r\n =x\r\n") << "general"
                                   << " "
                                   << "";
        QTest::newRow("Cyrillic folds")
            << QByteArray("[\xd0\xc0\xc7\xc4\xc5\xcb]\r\n\xea\xeb\xfe\xf7=\xe4\xe0\r\n") << "раздел"
            << "КЛЮЧ"
            << "да";
        QTest::newRow("value in the code page")
            << QByteArray("[general]\r\npath=/\xc4/\r\n") << "general"
            << "path"
            << "/Д/";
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
        QCOMPARE(ReadSetting("none.ini", "general", "path"), QString());
        QCOMPARE(ReadSetting("", "general", "path"), QString());
        QCOMPARE(ReadSetting(dir.dataPath(), "general", "path"), QString());
    }
};

QTEST_APPLESS_MAIN(SettingsTest)
#include "tst_settings.moc"
