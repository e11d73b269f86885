// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text files brought into a document: the encoding told from the bytes, and
// the lines as a user of the file's own editor saw them.
#include "core/files/storage.h"
#include "core/text/codepage.h"
#include "core/text/import.h"
#include "support/temp_workdir.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

// Makes the enum known to Qt's meta-type system, which the "encoding" column needs: addColumn
// stores its value in a row by type, and QFETCH takes it out by the same type.
Q_DECLARE_METATYPE(vornak::ImportEncoding)

namespace {

// Gives bare UTF-16 with no byte order mark, because QStringEncoder writes one only when asked by
// a flag. The rows below therefore put bomLE or bomBE in front themselves.
QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding);
    // encode() returns a light proxy that refers to the encoder. It becomes a QByteArray in this
    // return, while the local encoder still exists.
    return encoder.encode(text);
}

} // namespace

// QTest runs the private slots as tests and feeds decode() one row at a time from decode_data().
// The rows work on bytes in memory, and readImportFile() adds what can go wrong with a file on
// disk.
class TextImportTest : public QObject {
    Q_OBJECT
private slots:
    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ImportEncoding>("encoding");
        const QByteArray bom8("\xEF\xBB\xBF");
        const QByteArray bomLE("\xFF\xFE");
        const QByteArray bomBE("\xFE\xFF");

        // Empty input stays empty: the closing CR LF is added to an unfinished last line, and here
        // there is no line at all.
        QTest::newRow("nothing") << QByteArray() << "" << ImportEncoding::Utf8;
        // Pure ASCII reads the same in UTF-8 and Windows-1251, and is reported as UTF-8. The
        // missing last line end is supplied.
        QTest::newRow("ASCII without a break") << QByteArray("abc") << "abc\r\n"
                                               << ImportEncoding::Utf8;
        QTest::newRow("UTF-8 with Linux line ends")
            << QString("Привет\nмир\n").toUtf8() << "Привет\r\nмир\r\n"
            << ImportEncoding::Utf8;
        // Three kinds of line end in one text give four lines: CR LF after "а", lone CR after "б",
        // lone LF after "в", and an added end after "г".
        QTest::newRow("UTF-8 with CR LF, CR and LF mixed")
            << QString("а\r\nб\rв\nг").toUtf8() << "а\r\nб\r\nв\r\nг\r\n"
            << ImportEncoding::Utf8;
        // The first CR is not followed by LF, so it ends a line alone; the second pairs with the
        // LF. That leaves an empty line between "a" and "b".
        QTest::newRow("UTF-8: CR then CR LF is two line ends")
            << QByteArray("a\r\r\nb") << "a\r\n\r\nb\r\n"
            << ImportEncoding::Utf8;
        QTest::newRow("UTF-8: empty lines kept") << QByteArray("a\n\n\nb\n") << "a\r\n\r\n\r\nb\r\n"
                                                 << ImportEncoding::Utf8;
        QTest::newRow("UTF-8: Unicode line and paragraph separators end lines")
            << QString("а\u2028б\u2029в").toUtf8() << "а\r\nб\r\nв\r\n"
            << ImportEncoding::Utf8;
        QTest::newRow("UTF-8 outside the Basic Multilingual Plane")
            << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80\r\n")
            << ImportEncoding::Utf8;
        QTest::newRow("UTF-8 with BOM")
            << bom8 + QString("Ёлка\r\nель").toUtf8() << "Ёлка\r\nель\r\n"
            << ImportEncoding::Utf8WithBom;
        // The mark is taken off the text, so nothing is left to end with CR LF, yet the encoding
        // still records that the mark was there.
        QTest::newRow("BOM alone") << bom8 << "" << ImportEncoding::Utf8WithBom;
        // A byte order mark settles the encoding. The bad byte turns into U+FFFD and does not send
        // the text to Windows-1251, as a bad byte without a mark does further down.
        QTest::newRow("BOM says UTF-8, broken bytes become U+FFFD")
            << bom8 + QByteArray("a\xFF") << QString("a\uFFFD\r\n") << ImportEncoding::Utf8WithBom;
        QTest::newRow("UTF-16 LE")
            << bomLE + Utf16("Привет\nмир", QStringConverter::Utf16LE) << "Привет\r\nмир\r\n"
            << ImportEncoding::Utf16LittleEndian;
        QTest::newRow("UTF-16 BE")
            << bomBE + Utf16("Ёж\r\nуж\r\n", QStringConverter::Utf16BE) << "Ёж\r\nуж\r\n"
            << ImportEncoding::Utf16BigEndian;
        // After the mark come four bytes for "ab" and one odd byte. The half unit becomes a single
        // U+FFFD instead of being dropped.
        QTest::newRow("UTF-16 LE cut in a character")
            << bomLE + Utf16("ab", QStringConverter::Utf16LE) + QByteArray("c")
            << QString("ab\uFFFD\r\n") << ImportEncoding::Utf16LittleEndian;
        QTest::newRow("Windows-1251")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0") << "Привет\r\nмир\r\n"
            << ImportEncoding::Windows1251;
        // The line rules depend on the encoding: in the UTF-8 rows a lone LF ends a line, but here
        // it stays inside the line as a character and only CR LF ends it.
        QTest::newRow("Windows-1251 keeps a lone LF in its line")
            << QByteArray("\xE0\n\xE1\r\n") << "а\nб\r\n"
            << ImportEncoding::Windows1251;
        QTest::newRow("Windows-1251 lone CR ends a line")
            << QByteArray("\xE0\r\xE1") << "а\r\nб\r\n"
            << ImportEncoding::Windows1251;
        // Four good UTF-8 bytes and one stray byte make five Windows-1251 characters. One failure
        // changes the reading of the whole input, so the two encodings are never mixed in a text.
        QTest::newRow("UTF-8 letters then one Windows-1251 byte: all Windows-1251")
            << QString("ёж").toUtf8() + QByteArray("\xE0")
            << FromCodePage(QString("ёж").toUtf8() + QByteArray("\xE0")) + "\r\n"
            << ImportEncoding::Windows1251;
        // Strict UTF-8 is required before text without a mark counts as UTF-8. Each of these
        // sequences breaks one rule of it, and the expected text is the same bytes read through
        // the code page plus the closing CR LF.
        for (const auto &[name, bytes] :
             {std::pair{"overlong form", QByteArray("\xC0\xAF")},
              std::pair{"overlong three bytes", QByteArray("\xE0\x80\xAF")},
              std::pair{"encoded surrogate", QByteArray("\xED\xA0\x80")},
              std::pair{"above U+10FFFF", QByteArray("\xF4\x90\x80\x80")},
              std::pair{"sequence cut at the end", QByteArray("ab\xD0")},
              std::pair{"continuation byte alone", QByteArray("\x80x")},
              std::pair{"lead byte without continuation", QByteArray("\xD0x")}})
            QTest::newRow((QByteArray("not UTF-8: ") + name).constData())
                << bytes << FromCodePage(bytes) + "\r\n"
                << ImportEncoding::Windows1251;
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(ImportEncoding, encoding);
        const ImportedText imported = DecodeImportedText(bytes);
        QCOMPARE(imported.text, text);
        QCOMPARE(imported.encoding, encoding);
    }

    // The documents' own bytes come back exactly as the document list reads
    // them, whatever they hold.
    void windows1251ReadsAsDocumentsDo() {
        // All 256 byte values in order, so a byte that the import drops or changes shows up. From
        // 0x80 on the run is not valid UTF-8, and it starts with 0x00, not with a mark, which
        // leads to Windows-1251.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // The tail adds a CR LF pair, a lone LF and a lone CR, the three cases in which the line
        // rules differ.
        all += "\r\n\n\r";
        const ImportedText imported = DecodeImportedText(all);
        QCOMPARE(imported.encoding, ImportEncoding::Windows1251);
        QCOMPARE(imported.text, SplitLines(all));
    }

    void encodingNames() {
        QCOMPARE(EncodingName(ImportEncoding::Windows1251), "Windows-1251");
        QCOMPARE(EncodingName(ImportEncoding::Utf8), "UTF-8");
        QCOMPARE(EncodingName(ImportEncoding::Utf16BigEndian), "UTF-16 BE");
    }

    void readImportFile() {
        TempWorkDir dir;
        WriteBytes("utf8.txt", QString("строка\n").toUtf8());
        const Result<ImportedText> ok = ReadImportFile("utf8.txt");
        QVERIFY(ok.ok());
        QCOMPARE(ok.value.text, "строка\r\n");
        QCOMPARE(ok.value.encoding, ImportEncoding::Utf8);

        const Result<ImportedText> missing = ReadImportFile("none.txt");
        QVERIFY(!missing.ok());
        QVERIFY(!missing.why.isEmpty());
        // The device has no end, so reading it to the end would not finish. It has to be refused
        // for what it is, and the message repeats the path as given.
        const Result<ImportedText> device = ReadImportFile("/dev/zero");
        QVERIFY(!device.ok());
        QCOMPARE(device.why, "Это устройство, а не файл: /dev/zero");
        const Result<ImportedText> folder = ReadImportFile(dir.dataPath());
        QVERIFY(!folder.ok());
        QVERIFY(!folder.why.isEmpty());

        QFile big("big.txt");
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. The message below
        // spells the limit out as 64 МБ, so a change of the constant has to be matched there.
        QVERIFY(big.resize(kMaxTextFileBytes + 1)); // sparse: takes no room
        big.close();
        const Result<ImportedText> tooBig = ReadImportFile("big.txt");
        QVERIFY(!tooBig.ok());
        QCOMPARE(tooBig.why, "Файл больше 64 МБ: big.txt");
    }
};

// Runs the tests without an application object, so nothing here may rely on an event loop. The
// .moc included after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TextImportTest)
#include "tst_text_import.moc"
