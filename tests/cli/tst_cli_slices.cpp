// The cipher in slices gives byte for byte what the core gives for the whole.

#include "cli/slices.h"

#include "core/cryptmod.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vornak;
using namespace vornak::cli;

namespace {

QByteArray Joined(const QList<QByteArray> &pieces) {
    QByteArray all;
    for (const QByteArray &piece : pieces)
        all += piece;
    return all;
}

QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class CliSlicesTest : public QObject {
    Q_OBJECT
private slots:
    // Slice counts that do not divide the text, keys whose length does not
    // divide the slices, and more slices than bytes.
    void sameAsTheCore_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("slices");
        const QByteArray random = RandomBytes(10007, 1);
        // First, so that the core meets these key bytes here for the first
        // time, in many threads at once.
        QByteArray fresh;
        for (int k = 0x80; k < 0xA0; ++k)
            fresh.append(char(k));
        QTest::newRow("key bytes new to the process") << RandomBytes(1 << 18, 4) << fresh << 32;
        QTest::newRow("one-byte key") << random << QByteArray("z") << 7;
        QTest::newRow("three-byte key") << random << QByteArray("\xD2\xE0\xE9") << 13;
        QTest::newRow("long key") << random << RandomBytes(61, 2) << 32;
        QTest::newRow("CRs and LFs")
            << QByteArray("\r\r\n\n\r\n\r").repeated(300) << QByteArray("key!") << 9;
        QTest::newRow("more slices than bytes") << QByteArray("abc") << QByteArray("kk") << 8;
        QTest::newRow("empty") << QByteArray() << QByteArray("k") << 4;
    }
    void sameAsTheCore() {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, key);
        QFETCH(int, slices);
        // The slices first: the core must not have met the key bytes before.
        const QByteArray sliced = Joined(EncipherInSlices(plain, key, slices));
        const QByteArray stored = EncipherToStoredForm(plain, key);
        QCOMPARE(sliced, stored);
        const auto deciphered = DecipherInSlices(stored, key, nullptr, slices);
        QVERIFY(deciphered);
        QCOMPARE(Joined(*deciphered), plain);
    }

    // Stored texts as the core reads them: lone CRs as line ends, a last
    // line without one, a letter in a line, a line far longer than a slice.
    void storedFormsTheCoreAccepts_data() {
        QTest::addColumn<QByteArray>("stored");
        const QByteArray key("\xD2\xE0\xE9\xED\xE0");
        const QByteArray crlf = EncipherToStoredForm(RandomBytes(3001, 3), key);
        QByteArray loneCr = crlf;
        loneCr.replace("\r\n", "\r");
        QTest::newRow("lone CR ends") << loneCr;
        QTest::newRow("last line unterminated") << crlf.chopped(2);
        QByteArray letter = crlf;
        letter[crlf.indexOf('\n', 5000) + 3] = 'x';
        QTest::newRow("letter in a line") << letter;
        QTest::newRow("one long bad line") << QByteArray(20000, '1') + "\r\n" + crlf;
        QTest::newRow("empty line") << crlf + "\r\n";
        QTest::newRow("bad line at the end") << crlf + "99999999\r\n";
    }
    void storedFormsTheCoreAccepts() {
        QFETCH(QByteArray, stored);
        const QByteArray key("\xD2\xE0\xE9\xED\xE0");
        const auto whole = DecipherStoredForm(stored, key);
        for (int slices : {1, 2, 5, 17}) {
            const auto sliced = DecipherInSlices(stored, key, nullptr, slices);
            QCOMPARE(bool(sliced), bool(whole));
            if (whole)
                QCOMPARE(Joined(*sliced), *whole);
        }
    }

    void conversionRunsOnEachSlice() {
        const QByteArray key("k");
        const QByteArray stored = EncipherToStoredForm(QByteArray("abcdef").repeated(100), key);
        const auto upper = DecipherInSlices(
            stored, key, [](const QByteArray &plain) { return plain.toUpper(); }, 6);
        QVERIFY(upper);
        QCOMPARE(Joined(*upper), QByteArray("ABCDEF").repeated(100));
    }
};

QTEST_GUILESS_MAIN(CliSlicesTest)
#include "tst_cli_slices.moc"
