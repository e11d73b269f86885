// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/reference_cipher.h"
#include "core/report/reports.h"
#include "core/text/codepage.h"
#include "core/vault/document_format.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QFile>
#include <QFileInfo>

#include <QTest>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

// The whole text of the box is compared, so any change to the wording or the line breaks must be
// made here too.
const QString kDecodeMessage =
    QStringLiteral("Ошибка при декодировании файла!\r\n\r\nУбедитесь в правильности пароля.");

// The fixture keeps the password as code page bytes, while saving and opening take a QString, so
// it is decoded first.
QString FixturePassword() {
    return FromCodePage(ReadBytes(FixturePath("password.txt")));
}

// A document of the digit form written as a save writes it, with the box a
// failed save shows.
bool Save(const QByteArray &plain, const QString &password, const QString &target) {
    // The outcome is handed to the box function whether or not the write succeeded; the tests read
    // the boxes afterwards through ScriptedDialogs.
    const Outcome written = MakeDigitFormat(password)->write(target, OnePiece(plain));
    ShowEncipherFailure(written);
    return written.ok();
}

// Read whole as an open reads it, with the box a failed open shows.
Result<QByteArray> Open(const QString &path, const QString &password) {
    const Result<SecretBytes> read = ReadWhole(*MakeDigitFormat(password), path);
    ShowDecipherFailure(read, path);
    // Only the outcome is passed on, so the caller gets the fault and an empty value, never part
    // of a text.
    if (!read.ok())
        return Outcome(read);
    // A copy of its own: the secret's memory is wiped with it.
    return Result<QByteArray>(QByteArray(read.value.get().constData(), read.value.size()));
}

} // namespace

// The tests climb from single numbers to lines, to whole stored texts and then to files. In the
// stored form each plain byte is one line of 7 to 9 digits: the byte plus 100 in binary, XORed
// digit by digit with the key byte plus 100. For example, 97 becomes 197, or 11000101, before the
// key is applied.
class CryptModTest : public QObject {
    Q_OBJECT
private slots:
    void numberToDigits_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("digits");
        QTest::newRow("zero") << 0 << "0";
        // Negative values have no digits of their own and give the same "0" as zero.
        QTest::newRow("negative") << -5 << "0";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("100") << 100 << "1100100";
        QTest::newRow("197") << 197 << "11000101";
        // This is the largest value a byte can give, 255 + 100, and it takes nine digits.
        QTest::newRow("355") << 355 << "101100011";
        QTest::newRow("max") << 32767 << "111111111111111";
    }
    void numberToDigits() {
        QFETCH(int, value);
        QFETCH(QString, digits);
        QCOMPARE(NumberToDigits(qint16(value)), digits);
    }

    void digitsToNumber_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("value"); // -1: failure
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("binary") << "11000101" << 197;
        // A letter keeps its place but adds nothing: 1*8 + 0*4 + 0*2 + 0*1 = 8.
        QTest::newRow("letters count zero") << "1a0x" << 8;
        // Digits above 1 are accepted and multiplied by the weight of their binary place: 9*2 + 2
        // = 20.
        QTest::newRow("decimal digits weigh by place") << "92" << 20;
        QTest::newRow("31 places fit") << ("1" + QString(30, '0')) << (1 << 30);
        // The 43 digits exceed 31 places, but leading zeros add nothing, so the length alone does
        // not make this overflow.
        QTest::newRow("leading zeros") << (QString(40, '0') + "101") << 5;
        QTest::newRow("2^31 overflows") << ("1" + QString(31, '0')) << -1;
        // The highest place still fits, but 3 * 2^30 = 3221225472 is above the qint32 maximum of
        // 2147483647.
        QTest::newRow("sum overflows") << ("3" + QString(30, '0')) << -1;
        // The sum would be 0, so this input is refused for its length and not for its value.
        QTest::newRow("too long") << QString(32768, '0') << -1;
    }
    void digitsToNumber() {
        QFETCH(QString, digits);
        QFETCH(int, value);
        const auto result = DigitsToNumber(digits);
        if (value < 0)
            QVERIFY(!result);
        else
            QCOMPARE(result, std::optional<qint32>(value));
    }

    // The fast stored form, the literal line algorithm and deciphering agree
    // for every pair of byte values.
    void everyPairRoundTripsAndMatchesTheLineAlgorithm() {
        for (int k = 0; k < 256; ++k) {
            for (int b = 0; b < 256; ++b) {
                const QString line = EncipherByte(quint8(b), quint8(k));
                // The length follows from the byte plus 100: below 128 it takes 7 binary digits,
                // below 256 it takes 8, and up to 355 it takes 9. That puts the limits at 28 and
                // 156. The key has no influence on the length.
                const int expectedLength = b < 28 ? 7 : b < 156 ? 8 : 9;
                QCOMPARE(line.size(), expectedLength);
                const QByteArray stored =
                    StoredLines(QByteArray(1, char(b)), QByteArray(1, char(k)));
                // The plain comparison with QFAIL names the pair that differs; the bytes alone
                // would not tell which of the 65536 pairs it was.
                if (stored != line.toLatin1() + "\r\n")
                    QFAIL(qPrintable(QStringLiteral("b=%1 k=%2").arg(b).arg(k)));
                QCOMPARE(DecipherLine(line.toLatin1(), quint8(k)), std::optional<quint8>(b));
                QCOMPARE(DecipherStoredForm(stored, QByteArray(1, char(k))),
                         std::optional<QByteArray>(QByteArray(1, char(b))));
            }
        }
    }

    // The key's digits are fitted to the length of the plain byte's digits: a shorter key gets
    // zeros on the left, a longer one loses digits on the right. Deciphering has to fit them the
    // same way, or bytes and keys of different lengths would not come back.
    void keyDigitsArePaddedOrCut() {
        // Plain 200 (9 digits) under key 0 (7 digits): key padded with "00".
        QCOMPARE(EncipherByte(200, 0), QStringLiteral("101001000")); // 100101100 ^ 001100100
        // Plain 0 (7 digits) under key 200 (9 digits): first 7 key digits used.
        QCOMPARE(EncipherByte(0, 200), QStringLiteral("0101111")); // 1100100 ^ 1001011
    }

    void decipherLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("byte"); // -1: failure
        QTest::newRow("empty line") << QByteArray() << 65 << -1;
        // The digits equal those of key 0, so the XOR leaves 0, and taking off 100 gives -100,
        // which is no byte.
        QTest::newRow("value below 0") << QByteArray("1100100") << 0 << -1;
        QTest::newRow("value above 255") << QByteArray("99999999") << 65 << -1;
        // The x counts as 0, so the XOR with key 0 leaves 1100100, which is 100 and therefore byte
        // 0.
        QTest::newRow("letter counts 0") << QByteArray("0000x00") << 0 << 0;
        // The key is padded with 50 zeros on the left, so the sum is still 100 and the byte 0.
        QTest::newRow("long zero run") << QByteArray(57, '0') << 0 << 0;
        // These are zeros as in the row above, but 40000 of them are refused for their length.
        QTest::newRow("huge line") << QByteArray(40000, '0') << 0 << -1;
        // A line feed without a carriage return before it does not end the line. Here it counts as
        // one more digit of value 0, so the line still gives byte 0.
        QTest::newRow("lone LF inside") << QByteArray("\n0000000") << 0 << 0;
    }
    void decipherLine() {
        QFETCH(QByteArray, line);
        QFETCH(int, key);
        QFETCH(int, byte);
        const auto result = DecipherLine(line, quint8(key));
        if (byte < 0)
            QVERIFY(!result);
        else
            QCOMPARE(result, std::optional<quint8>(quint8(byte)));
        // Whole stored texts take the same path through the fast reader.
        const auto stored = DecipherStoredForm(line + "\r\n", QByteArray(1, char(key)));
        // Only success or failure is compared for the stored text; the byte itself was checked
        // above.
        QCOMPARE(bool(stored), byte >= 0);
    }

    void storedFormHasOneLinePerByteAndUsesThePasswordInTurn() {
        const QByteArray plain("abcd");
        const QByteArray stored = StoredLines(plain, "xy");
        const QList<QByteArray> lines = stored.split('\n');
        // Splitting at LF leaves the CR on each line, which is why the expected lines below end in
        // "\r".
        QCOMPARE(lines.size(), 5); // four lines and nothing after the last LF
        QCOMPARE(lines[0], EncipherByte('a', 'x').toLatin1() + "\r");
        QCOMPARE(lines[1], EncipherByte('b', 'y').toLatin1() + "\r");
        // The third byte is keyed with x again, since the two-byte password starts over after y.
        QCOMPARE(lines[2], EncipherByte('c', 'x').toLatin1() + "\r");
        QVERIFY(lines[4].isEmpty());
        QCOMPARE(StoredLines("", ""), QByteArray());
        QCOMPARE(StoredLines("text", ""), QByteArray()); // nothing to key with
    }

    // A carriage return ends a line, with or without a line feed after it, and the last line needs
    // no ending at all. A line feed alone is no ending.
    void linesMayEndWithALoneCrOrNothing() {
        const QByteArray a = EncipherByte('a', 'k').toLatin1();
        const QByteArray b = EncipherByte('b', 'k').toLatin1();
        QCOMPARE(DecipherStoredForm(a + "\r" + b, "k"), std::optional<QByteArray>("ab"));
        QVERIFY(!DecipherStoredForm("\r\n", "k"));       // one empty line
        // Under k the line for a is 00001010. Joined with the rest it heads a line of 17
        // characters, where its first 1 weighs 2^12 = 4096, far above the 355 that the largest
        // byte gives.
        QVERIFY(!DecipherStoredForm(a + "\n" + b, "k")); // a bare LF joins them
        QVERIFY(!DecipherStoredForm(a + "\r\n", ""));    // no key
        // With nothing to decipher, the missing key does not matter, unlike in the line above.
        QCOMPARE(DecipherStoredForm("", ""), std::optional<QByteArray>(QByteArray()));
    }

    void fixturesWrittenFromTheFormatOpen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain"); // "" with ok=false: fails
        QTest::addColumn<bool>("ok");
        const QString pw = FixturePassword();
        QTest::newRow("mixed") << "mixed.vnk" << pw << "mixed.txt" << true;
        QTest::newRow("short key") << "short-key-z.vnk"
                                   << "z"
                                   << "short.txt" << true;
        QTest::newRow("letter in a line") << "letters.vnk" << pw << "letters.txt" << true;
        // An empty file is a valid document with an empty text. It must open without a box and not
        // be mistaken for a damaged one.
        QTest::newRow("empty") << "empty.vnk" << pw << "" << true;
        QTest::newRow("damaged") << "damaged.vnk" << pw << "" << false;
        QTest::newRow("never saved") << "never-saved.vnk" << pw << "" << false;
    }
    void fixturesWrittenFromTheFormatOpen() {
        QFETCH(QString, stored);
        QFETCH(QString, key);
        QFETCH(QString, plain);
        QFETCH(bool, ok);
        // The dialogs are set up before the call so that they record the boxes it shows.
        ScriptedDialogs boxes;
        const Result<QByteArray> result = Open(FixturePath(stored), key);
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QCOMPARE(result.value, plain.isEmpty() ? QByteArray() : ReadBytes(FixturePath(plain)));
            QVERIFY(boxes.take().isEmpty());
        } else {
            // A failed open hands back no text, not even the part before the damage.
            QVERIFY(result.value.isEmpty());
            const auto shown = boxes.take();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, kDecodeMessage);
            QCOMPARE(shown[0].icon, Icon::Exclamation);
            QCOMPARE(shown[0].title, kAppTitle);
        }
    }

    // A round trip would still pass if writing and reading changed in the same way. Comparing with
    // a stored fixture catches that, so files saved earlier stay readable.
    void ourFilesMatchTheFixturesByteForByte() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        const QString target = dir.file("mixed.vnk");
        QVERIFY(Save(ReadBytes(FixturePath("mixed.txt")), FixturePassword(), target));
        QCOMPARE(ReadBytes(target), ReadBytes(FixturePath("mixed.vnk")));
    }

    void aSaveReplacesTheWholeFile() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        const QString target = dir.file("doc.vnk");
        // The old content is much longer than the new: "hi" takes two lines of 8 digits, 20 bytes
        // with their endings. A save that only wrote over the beginning would leave old bytes
        // behind it.
        WriteBytes(target, QByteArray(5000, '1'));
        QVERIFY(Save("hi", "key", target));
        QCOMPARE(ReadBytes(target), StoredLines("hi", "key"));
        // An empty text may be saved with an empty password because there is nothing to encipher.
        // The result is an empty file, not a failure.
        QVERIFY(Save("", "", target));
        QCOMPARE(QFileInfo(target).size(), 0);
    }

    void encipherFailuresLeaveTheTargetAsItWas_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("directory");
        QTest::newRow("empty password") << ""
                                        << "data/";
        QTest::newRow("directory missing") << "key"
                                           << "nowhere/";
        // The closing slash is only a sign to the test, which makes the existing directory itself
        // the target instead of a file inside it.
        QTest::newRow("target is a directory") << "key"
                                               << "data/sub.vnk/";
    }
    void encipherFailuresLeaveTheTargetAsItWas() {
        QFETCH(QString, password);
        QFETCH(QString, directory);
        TempWorkDir dir;
        ScriptedDialogs boxes;
        const QString existing = dir.dataPath() + "old.vnk";
        WriteBytes(existing, "old content");
        QDir().mkdir(dir.dataPath() + "sub.vnk");
        const QString target = directory.endsWith("sub.vnk/") ? dir.dataPath() + "sub.vnk"
                                                              : dir.file(directory + "new.vnk");
        // The row with the empty password also tries to save over the existing file, which must
        // keep its content. This extra failure is why that row expects two boxes below.
        if (password.isEmpty())
            QVERIFY(!Save("text", password, existing));
        QVERIFY(!Save("text", password, target));
        QCOMPARE(ReadBytes(existing), QByteArray("old content"));
        // Hidden files are listed as well, so a temporary file left by a failed save would be
        // noticed. The directory sub.vnk is not listed, as only files are asked for.
        QCOMPARE(QDir(dir.dataPath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"old.vnk"});
        QVERIFY(!QFileInfo(target).isFile());
        const auto shown = boxes.take();
        QCOMPARE(shown.size(), password.isEmpty() ? 2 : 1);
        for (const ShownBox &box : shown) {
            QVERIFY(box.text.startsWith(QStringLiteral("Ошибка при шифровании файла!\r\n\r\n")));
            // The fixed opening is 32 characters long, counting the two CR LF pairs, so a longer
            // text means that something follows it.
            QVERIFY(box.text.size() > 32); // a reason follows
            QCOMPARE(box.icon, Icon::Critical);
            QCOMPARE(box.title, kAppTitle);
        }
    }

    // Files are read a piece at a time: lines cut between pieces must come
    // back whole, and a damaged line far into the file still fails it.
    void largeFilesComeBackWhole() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        QByteArray plain;
        for (int i = 0; i < 300000; ++i)
            plain.append(char((i * 7 + i / 256) % 256));
        const QString target = dir.file("big.vnk");
        QVERIFY(Save(plain, QStringLiteral("Ключ"), target));
        QByteArray stored = ReadBytes(target);
        // StoredLines takes the password as bytes, so it is converted to the code page here, while
        // Save takes it as a QString.
        QCOMPARE(stored, StoredLines(plain, ToCodePage(QStringLiteral("Ключ"))));
        const Result<QByteArray> result = Open(target, QStringLiteral("Ключ"));
        QVERIFY(result.ok());
        QCOMPARE(result.value, plain);

        // Lines take 9 to 11 bytes with their endings, so the file is about 3 MB and this position
        // lies well inside it. The new ending goes right after an existing one, which makes an
        // empty line without harming its neighbours.
        stored.insert(stored.indexOf("\r\n", 2500000) + 2, "\r\n"); // an empty line
        WriteBytes(target, stored);
        const Result<QByteArray> damaged = Open(target, QStringLiteral("Ключ"));
        QCOMPARE(damaged.fault, Fault::Undecipherable);
        QVERIFY(damaged.value.isEmpty());
        // A single box for both opens shows that the successful one displayed none.
        QCOMPARE(boxes.takeTexts(), QStringList{kDecodeMessage});
    }

    void readerTakesPiecesCutAnywhere() {
        const QByteArray crLf = ReadBytes(FixturePath("mixed.vnk"));
        const QByteArray key = ToCodePage(FixturePassword());
        const auto whole = DecipherStoredForm(crLf, key);
        QVERIFY(whole);
        // Replace changes the array it is called on, so it works on a copy and the CR LF text
        // stays as it was.
        const QByteArray loneCr = QByteArray(crLf).replace("\r\n", "\r");
        for (const QByteArray &stored : {crLf, loneCr}) {
            // The sizes include 10 and 11, the lengths of stored lines with 8 and 9 digits, and
            // sizes that cut inside a line. A size of 1 also separates every CR from its LF, which
            // must not count as a second line ending.
            for (const qsizetype piece : {1, 2, 7, 10, 11, 64, 65, 1000}) {
                StoredFormReader reader(key);
                for (qsizetype at = 0; at < stored.size(); at += piece)
                    QVERIFY(reader.feed(
                        QByteArrayView(stored).sliced(at, std::min(piece, stored.size() - at))));
                // The result is taken only after finish, since a last line without an ending is
                // complete only when the input is.
                QCOMPARE(reader.finish(), whole);
            }
        }
    }

    // A file that cannot be read says why, not that the password may be wrong.
    void openingAMissingFileSaysWhy() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        const Result<QByteArray> result = Open(dir.file("missing.vnk"), "key");
        // The two faults must stay apart: ReadFailed shows the path and the system's reason, while
        // Undecipherable shows the advice about the password.
        QCOMPARE(result.fault, Fault::ReadFailed);
        QCOMPARE(boxes.takeTexts(),
                 QStringList{"Ошибка при декодировании файла!\r\n\r\nНе удалось прочитать файл " +
                             dir.file("missing.vnk") + ": No such file or directory"});
        // Two digits are too few to reach the 100 that stands for byte 0, so the file can be read
        // but not deciphered.
        WriteBytes(dir.file("damaged.vnk"), "12\r\n");
        QCOMPARE(Open(dir.file("damaged.vnk"), "key").fault, Fault::Undecipherable);
        // Only the second box is expected, as the earlier call already took the first one away.
        QCOMPARE(boxes.takeTexts(), QStringList{kDecodeMessage});
    }
};

QTEST_APPLESS_MAIN(CryptModTest)
#include "tst_cryptmod.moc"
