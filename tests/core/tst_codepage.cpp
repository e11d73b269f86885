// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/codepage.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using namespace vornak;

namespace {

// Mostly ASCII and Cyrillic letters, as Russian text is, with runs of each
// and now and then any other byte, so every path of the conversion is taken.
QByteArray TextLikeBytes(QRandomGenerator &random, qsizetype size) {
    QByteArray bytes;
    // A whole run is appended at a time, so the loop can pass size by up to 38 bytes; the cut at
    // the end makes the length exact. A size of 0 skips the loop and gives an empty array.
    while (bytes.size() < size) {
        const int kind = random.bounded(10);
        const int run = random.bounded(1, 40);
        for (int i = 0; i < run; ++i) {
            if (kind < 4)
                bytes.append(char(random.bounded(0x20, 0x7F)));
            else if (kind < 8)
                bytes.append(char(random.bounded(0xC0, 0x100)));
            else
                bytes.append(char(random.bounded(256)));
        }
    }
    bytes.truncate(size);
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is run first and fills
// the rows that the slot of the same name then fetches, so the two names and the column names must
// change together.
class CodePageTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteMatchesTheSystemsWindows1251() {
        QStringDecoder decoder("windows-1251");
        QVERIFY(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            QCOMPARE(FromCodePage(byte), decoder.decode(byte));
        }
    }

    void everyByteSurvivesDecodingAndEncoding() {
        // All 256 values go through in one array, so the comparison holds only if no two bytes
        // share a character and every character finds its way back to its byte.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QString bad;
        QCOMPARE(ToCodePage(FromCodePage(all), &bad), all);
        QVERIFY(bad.isEmpty());
        // Windows-1251 assigns no character to 0x98. It becomes the control character of the same
        // number, which keeps the round trip above free of losses.
        QCOMPARE(FromCodePage(QByteArray("\x98")), QString(QChar(0x98)));
    }

    void charactersOutsideBecomeQuestionMarksAndAreNamedOnce() {
        QString bad;
        const QString text = QStringLiteral("Цена €5 — ✓ да ✓ 😀");
        const QByteArray bytes = ToCodePage(text, &bad);
        // The literal is split after \x88 because a hex escape takes in every hex digit that
        // follows, so "\x885" would be read as one number. The emoji is two UTF-16 units but must
        // give a single question mark.
        QCOMPARE(bytes, QByteArray("\xd6\xe5\xed\xe0 \x88"
                                   "5 \x97 ? \xe4\xe0 ? ?"));
        QCOMPARE(bad, QStringLiteral("✓😀"));
    }

    // The quick conversion to UTF-8 gives what Qt's own does, from any start
    // and at any length.
    void utf8AsQtGivesIt() {
        // The fixed seed makes each run test the same 2000 texts, so a failure can be repeated.
        QRandomGenerator random(1251);
        for (int round = 0; round < 2000; ++round) {
            const QByteArray bytes = TextLikeBytes(random, random.bounded(200));
            const QByteArray expected = FromCodePage(bytes).toUtf8();
            // Both outputs start with text in them, which shows that the functions append and do
            // not overwrite.
            QByteArray quick("kept");
            AppendUtf8(bytes, quick);
            QByteArray byTable("kept");
            AppendUtf8ByTable(bytes, byTable);
            QCOMPARE(quick, "kept" + expected);
            QCOMPARE(byTable, "kept" + expected);
        }
    }

    // UTF-8 cut into pieces anywhere converts as the whole text does.
    void utf8InPieces_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("unrepresentable");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("Russian") << QStringLiteral("Ёлка, ёж и щётка — 2026 №5").toUtf8()
                                 << ToCodePage(QStringLiteral("Ёлка, ёж и щётка — 2026 №5"))
                                 << QString() << false;
        QTest::newRow("byte order mark skipped")
            << QByteArray("\xEF\xBB\xBF"
                          "да")
            << ToCodePage(QStringLiteral("да")) << QString() << false;
        QTest::newRow("characters outside, named once")
            << QStringLiteral("a✓b😀c✓").toUtf8() << QByteArray("a?b?c?") << QStringLiteral("✓😀")
            << false;
        // The bad byte is reported as U+FFFD, and the text after it still converts. The literal is
        // split because b is a hex digit.
        QTest::newRow("not UTF-8") << QByteArray("a\xFF"
                                                 "b")
                                   << QByteArray("a?b") << QStringLiteral("\uFFFD") << true;
        // A character cut off by the end of the text gives one question mark and sets the invalid
        // flag, but, unlike a bad byte in the middle, adds nothing to the unrepresentable
        // characters.
        QTest::newRow("last character cut off")
            << QByteArray("ab\xD0") << QByteArray("ab?") << QString() << true;
        QTest::newRow("last of four bytes cut off")
            << QByteArray("ab\xF0\x9F\x98") << QByteArray("ab?") << QString() << true;
        QTest::newRow("four bytes whole") << QByteArray("ab\xF0\x9F\x98\x80") << QByteArray("ab?")
                                          << QStringLiteral("😀") << false;
    }
    void utf8InPieces() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, unrepresentable);
        QFETCH(bool, invalid);
        for (qsizetype piece = 1; piece <= utf8.size(); ++piece) {
            // The converter carries an unfinished character from one piece to the next, so each
            // piece size needs a new one. Pieces of one byte split every multibyte character, and
            // the last size passes the text whole.
            Utf8ToCodePage converter;
            QByteArray out;
            for (qsizetype at = 0; at < utf8.size(); at += piece)
                converter.append(QByteArrayView(utf8).sliced(at, std::min(piece, utf8.size() - at)),
                                 out);
            // Only here is it known that no more bytes will come, so the results are compared
            // after this call.
            converter.finish(out);
            QCOMPARE(out, bytes);
            QCOMPARE(converter.unrepresentable(), unrepresentable);
            QCOMPARE(converter.invalidUtf8(), invalid);
        }
    }
};

// No application object is created. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_APPLESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
