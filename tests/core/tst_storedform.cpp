// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every way of reading stored lines gives what the plain, digit-by-digit
// reading gives: the same bytes and the same failures, whole or in pieces.

#include "core/digit/fast_cipher.h"
#include "core/digit/reference_cipher.h"
#include "core/text/codepage.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

QByteArray RandomBytes(QRandomGenerator &random, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A stored form, well formed or damaged in one of the ways a file can be.
QByteArray StoredForm(QRandomGenerator &random, const QByteArray &key, int damage) {
    QByteArray stored = StoredLines(RandomBytes(random, random.bounded(1, 400)), key);
    const qsizetype at = random.bounded(stored.size());
    switch (damage) {
    case 0:
        break;
    case 1: // a digit that is not binary, or a letter
        stored[at] = "2x9 "[random.bounded(4)];
        break;
    case 2: // a byte lost
        stored.remove(at, 1);
        break;
    case 3: // lone CRs for line ends
        stored.replace("\r\n", "\r");
        break;
    case 4: // a bare LF inside a line
        stored.insert(at, '\n');
        break;
    case 5: // an empty line
        stored.insert(stored.indexOf("\r\n", at) + 2, "\r\n");
        break;
    case 6: // a line with leading zeros, which still gives a byte
        stored.insert(stored.indexOf("\r\n", at) + 2,
                      QByteArray(random.bounded(1, 40), '0') +
                          EncipherByte(65, quint8(key[0])).toLatin1() + "\r\n");
        break;
    case 7: // a short line that may still give a byte
        stored.insert(stored.indexOf("\r\n", at) + 2, "1111\r\n");
        break;
    case 8: // a value above 255 in a line of 9 digits
        stored.insert(0, "111111111\r\n");
        break;
    case 9: // no line end after the last line, or a CR alone at the end
        stored.chop(random.bounded(1, 3));
        break;
    }
    return stored;
}

std::optional<QByteArray> Read(QByteArrayView stored, QByteArrayView key, LineReader kind,
                               qsizetype piece) {
    StoredFormDecoder decoder(key, 0, kind);
    QByteArray plain;
    bool ok = true;
    for (qsizetype at = 0; at < stored.size(); at += piece)
        ok = decoder.feed(stored.sliced(at, std::min(piece, stored.size() - at)), plain) && ok;
    if (!decoder.finish(plain) || !ok)
        return std::nullopt;
    return plain;
}

} // namespace

class StoredFormTest : public QObject {
    Q_OBJECT
private slots:
    void readersAgreeWithThePlainReading() {
        const QList<LineReader> kinds = AvailableLineReaders();
        QVERIFY(kinds.contains(FastestLineReader()));
        QRandomGenerator random(2026);
        int failing = 0;
        for (int round = 0; round < 3000; ++round) {
            const QByteArray key = RandomBytes(random, random.bounded(1, 40));
            const QByteArray stored = StoredForm(random, key, round % 10);
            const auto expected = Read(stored, key, LineReader::Plain, stored.size() + 1);
            failing += !expected;
            for (const LineReader kind : kinds) {
                for (const qsizetype piece :
                     {stored.size() + 1, qsizetype(random.bounded(1, 80))}) {
                    if (Read(stored, key, kind, piece) != expected)
                        QFAIL(qPrintable(QStringLiteral("%1 reader, round %2, pieces of %3")
                                             .arg(LineReaderName(kind))
                                             .arg(round)
                                             .arg(piece)));
                }
            }
        }
        // Both outcomes came up often.
        QVERIFY(failing > 500);
        QVERIFY(failing < 2500);
    }

    // Every pair of byte values through every reader: for each key byte the
    // 256 plain bytes in one stored form (written line by line from the
    // literal algorithm), so the wide readers see every line in their
    // blocks of 64 bytes, whole and cut into pieces of 1 to 127 bytes.
    void everyPairThroughEveryReader() {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        for (int k = 0; k < 256; ++k) {
            const QByteArray key(1, char(k));
            QByteArray stored;
            for (int b = 0; b < 256; ++b)
                stored += EncipherByte(quint8(b), quint8(k)).toLatin1() + "\r\n";
            if (StoredLines(all, key) != stored)
                QFAIL(qPrintable(QStringLiteral("writing, key %1").arg(k)));
            for (const LineReader kind : AvailableLineReaders())
                for (const qsizetype piece : {stored.size(), qsizetype(1 + k % 127)})
                    if (Read(stored, key, kind, piece) != std::optional<QByteArray>(all))
                        QFAIL(qPrintable(QStringLiteral("%1 reader, key %2, pieces of %3")
                                             .arg(LineReaderName(kind))
                                             .arg(k)
                                             .arg(piece)));
        }
    }

    // The fixtures, written from the format's description by another
    // program, through every reader.
    void fixturesThroughEveryReader_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain"); // "" when it must fail
        const QString password = FromCodePage(ReadBytes(FixturePath("password.txt")));
        QTest::newRow("mixed") << "mixed.vnk" << password << "mixed.txt";
        QTest::newRow("short key") << "short-key-z.vnk"
                                   << "z"
                                   << "short.txt";
        QTest::newRow("letter in a line") << "letters.vnk" << password << "letters.txt";
        QTest::newRow("damaged") << "damaged.vnk" << password << "";
        QTest::newRow("never saved") << "never-saved.vnk" << password << "";
    }
    void fixturesThroughEveryReader() {
        QFETCH(QString, stored);
        QFETCH(QString, key);
        QFETCH(QString, plain);
        const QByteArray bytes = ReadBytes(FixturePath(stored));
        const std::optional<QByteArray> expected =
            plain.isEmpty() ? std::nullopt
                            : std::optional<QByteArray>(ReadBytes(FixturePath(plain)));
        for (const LineReader kind : AvailableLineReaders())
            for (const qsizetype piece : {bytes.size() + 1, qsizetype(61)})
                QVERIFY2(Read(bytes, ToCodePage(key), kind, piece) == expected,
                         LineReaderName(kind));
    }

    // Long stored forms are read a chunk at a time in two streams, each over
    // its own half. A fault or an odd line anywhere, above all near where
    // the halves meet (about 64 KB in) and where a chunk ends (about 128 KB
    // in), comes out as the plain reading has it, whole and in pieces that
    // cut lines.
    void longFormsAgreeWithThePlainReading_data() {
        QTest::addColumn<qsizetype>("around");
        QTest::newRow("first line") << qsizetype(0);
        QTest::newRow("middle of the first chunk") << qsizetype(64 * 1024);
        QTest::newRow("end of the first chunk") << qsizetype(128 * 1024);
        QTest::newRow("middle of the second chunk") << qsizetype(192 * 1024);
        QTest::newRow("last line") << qsizetype(-1);
    }
    void longFormsAgreeWithThePlainReading() {
        QFETCH(qsizetype, around);
        QRandomGenerator random(around + 7);
        const QByteArray key = RandomBytes(random, 13);
        const QByteArray clean = StoredLines(RandomBytes(random, 30000), key);
        const qsizetype centre = around < 0 ? clean.size() - 70 : around;
        // Changes to the line at `at`, or to the byte there.
        const auto changed = [&](qsizetype at, int change) {
            QByteArray stored = clean;
            const qsizetype start = stored.lastIndexOf("\r\n", at) + 2;
            switch (change) {
            case 0:
                return stored; // none
            case 1:
                stored[at] = '2';
                return stored; // not a binary digit
            case 2:
                stored[at] = 'x';
                return stored; // a letter, which counts 0
            case 3:
                stored.remove(stored.indexOf('\n', at), 1);
                return stored; // a lone CR
            case 4:
                stored.insert(at, '\n');
                return stored; // a bare LF, which counts 0
            case 5:
                stored.insert(start, "000");
                return stored; // leading zeros
            case 6:
                stored.insert(start, "1111\r\n");
                return stored; // a short line
            case 7:
                stored.insert(start, "111111111\r\n");
                return stored; // above 255
            default:
                stored.remove(at, 1);
                return stored; // a byte lost
            }
        };
        for (qsizetype at = std::max<qsizetype>(0, centre - 66); at <= centre + 66; at += 22) {
            for (int change = 0; change < 9; ++change) {
                const QByteArray stored = changed(at, change);
                const auto expected = Read(stored, key, LineReader::Plain, stored.size());
                for (const LineReader kind : AvailableLineReaders())
                    for (const qsizetype piece : {stored.size(), qsizetype(100003)})
                        if (Read(stored, key, kind, piece) != expected)
                            QFAIL(qPrintable(QStringLiteral("%1 reader, change %2 at %3, "
                                                            "pieces of %4")
                                                 .arg(LineReaderName(kind))
                                                 .arg(change)
                                                 .arg(at)
                                                 .arg(piece)));
            }
        }
    }

    void keyPositionCarriesOn() {
        const QByteArray key = "abcdefg";
        const QByteArray plain = "some plain text to check the key schedule with";
        const QByteArray whole = StoredLines(plain, key);
        QByteArray stored;
        StoredFormEncoder encoder(key);
        encoder.append(QByteArrayView(plain).first(11), stored);
        encoder.append(QByteArrayView(plain).sliced(11), stored);
        QCOMPARE(stored, whole);

        // A decoder told how many lines came before reads the rest alone.
        const qsizetype cut = whole.indexOf("\r\n", 200) + 2;
        const qsizetype before = CountStoredLines(QByteArrayView(whole).first(cut));
        QCOMPARE(before, QByteArray(whole.first(cut)).count('\r'));
        for (const LineReader kind : AvailableLineReaders()) {
            StoredFormDecoder decoder(key, before, kind);
            QByteArray rest;
            QVERIFY(decoder.feed(QByteArrayView(whole).sliced(cut), rest));
            QVERIFY(decoder.finish(rest));
            QCOMPARE(rest, plain.sliced(before));
        }
    }
};

QTEST_APPLESS_MAIN(StoredFormTest)
#include "tst_storedform.moc"
