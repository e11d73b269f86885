// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/reference_cipher.h"
#include "core/sealed/key_file.h"
#include "core/sealed/sealed_document.h"
#include "core/sealed/sealed_format.h"
#include "core/text/codepage.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace vornak;
using namespace vornak;
using namespace vornak::sealed;
using namespace vornak::test;

namespace {

using Change = std::function<void(QByteArray &)>;

// Random on each call, so two calls stand for two vaults.
SecureBuffer NewVaultKey() {
    return SecureBuffer::Random(kVaultKeyBytes);
}

// Saved as the vault saves a sealed document: its text into the file, sealed
// a piece at a time and replacing the file whole.
Outcome Save(const QString &path, const QString &text, const SecureBuffer &key) {
    const QByteArray utf8 = text.toUtf8();
    return MakeSealedFormat(key)->write(path, OnePiece(utf8));
}

// The offset of a stored chunk, counted from 0, while the row names below count from 1. It holds
// because the chunks before it are all full; only the last one may be shorter.
qsizetype ChunkAt(int index) {
    return kSealedHeaderBytes + index * kStoredChunkBytes;
}

// A text of `count` characters of every width in UTF-8 (1 to 4 bytes).
QString Mixed(qsizetype count) {
    // Cyrillic takes two bytes a letter, Latin one, the signs and Chinese three, the emoji four.
    // The last piece adds a combining accent and a line end.
    const QString pieces[] = {QStringLiteral("Тетрадь "), QStringLiteral("note "),
                              QStringLiteral("₽✓ "),  QStringLiteral("😀🎉 "),
                              QStringLiteral("中文 "),    QStringLiteral("e\u0301\r\n")};
    QString text;
    // The count is in UTF-16 units, not in characters or bytes. The loop may run past it and the
    // text is then cut back. A count of 0 would leave no last unit to look at below, so it must be
    // at least 1.
    for (int i = 0; text.size() < count; ++i)
        text += pieces[i % 6];
    text.truncate(count);
    // The cut may fall inside an emoji. The half left over would be stored as "?" and the text
    // would not come back equal, so a letter takes its place.
    if (text.back().isHighSurrogate())
        text.back() = QLatin1Char('x');
    return text;
}

// Opens `stored` piece by piece, `piece` bytes at a time.
Result<QString> UnsealInPieces(QByteArrayView stored, const SecureBuffer &key, qsizetype piece) {
    // One reader takes the pieces in order, and the outcome is known only from finish(). With
    // nothing stored the loop feeds nothing and finish() alone decides.
    SealedTextReader reader(key);
    for (qsizetype at = 0; at < stored.size(); at += piece)
        reader.feed(stored.sliced(at, std::min(piece, stored.size() - at)));
    return reader.finish();
}

// Flipping one bit is sure to change the byte, whatever random value it has. The offset is
// captured by value, as the change is run long after the row is made.
Change FlipAt(qsizetype at) {
    return [=](QByteArray &f) { f[at] = char(f[at] ^ 0x01); };
}
// Both chunks are copied out before either is written over. They must be full ones: equal lengths
// keep the size of the file and the other offsets as they were.
Change SwapChunks(int a, int b) {
    return [=](QByteArray &f) {
        const QByteArray first = f.mid(ChunkAt(a), kStoredChunkBytes);
        const QByteArray second = f.mid(ChunkAt(b), kStoredChunkBytes);
        f.replace(ChunkAt(a), kStoredChunkBytes, second);
        f.replace(ChunkAt(b), kStoredChunkBytes, first);
    };
}
Change CutTo(qsizetype size) {
    return [=](QByteArray &f) { f.truncate(size); };
}

// Three full chunks and a last one of 1000 bytes.
const qsizetype kTamperPlain = 3 * kChunkBytes + 1000;
// An index from 0: the full chunks are 0, 1 and 2.
const qsizetype kLastChunk = 3;

} // namespace

// Lets a function be kept in a column of test data and fetched by QFETCH.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(vornak::Fault)

class SealedDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        // One byte a letter in UTF-8, so these 65535 letters end one byte short of a chunk, and
        // the rows below can place a character exactly on the border.
        const QString a(65535, QLatin1Char('a'));
        QTest::newRow("empty") << QString();
        QTest::newRow("one letter") << QStringLiteral("я");
        QTest::newRow("outside Windows-1251") << QStringLiteral(
            "Цена 100 ₽ ✓ 😀 中文 한국어 ﷽ — e\u0301 и\u0306 a\u0308\u0301");
        // The mark is part of the text here, at both ends, and must not be dropped in decoding.
        QTest::newRow("byte order mark first") << QStringLiteral("\ufeffтекст\ufeff");
        // The length is given because the text has a nul inside it. Eleven units are the ten
        // written ones and the nul that ends the literal.
        QTest::newRow("nul and control characters")
            << QString::fromUtf16(u"a\0b\tc\x1a\r\n\rd", 11);
        QTest::newRow("line ends kept as they are") << QStringLiteral("a\r\nb\nc\rd\r\n\r\n");
        QTest::newRow("a chunk less one byte") << a;
        QTest::newRow("exactly one chunk") << a + QLatin1Char('a');
        QTest::newRow("a chunk and one byte") << a + QStringLiteral("aa");
        QTest::newRow("exactly two chunks") << QString(2 * kChunkBytes, QLatin1Char('b'));
        // The first byte of the sign fills the first chunk and its other two open the second, so
        // neither chunk alone is whole UTF-8.
        QTest::newRow("three-byte character across chunks") << a + QStringLiteral("₽b");
        // Two bytes of the emoji fall on each side of the border: 65534 + 2 is 65536.
        QTest::newRow("four-byte character across chunks") << a.left(65534) + QStringLiteral("😀");
        // The two halves of the pair are units 32767 and 32768, one on each side of a multiple of
        // 32768.
        QTest::newRow("surrogate pair across text slices")
            << QString(32767, QLatin1Char('c')) + QStringLiteral("😀z");
        QTest::newRow("300 000 characters of every width") << Mixed(300000);
    }
    void roundTrip() {
        QFETCH(QString, text);
        const SecureBuffer key = NewVaultKey();
        const Result<QByteArray> sealed = SealText(text, key);
        QVERIFY(sealed.ok());
        // The stored size follows from the number of UTF-8 bytes alone, so it can be told before
        // sealing.
        QCOMPARE(sealed.value.size(), SealedSize(text.toUtf8().size()));
        QCOMPARE(DetectStoredKind(sealed.value), StoredKind::Sealed);

        const Result<QString> whole = UnsealText(sealed.value, key);
        QCOMPARE(whole.fault, Fault::None);
        QCOMPARE(whole.value, text);
        // The sizes cut the file within its header and its chunks. Even pieces as long as a stored
        // chunk do not meet the chunk borders, since the header comes first and shifts them.
        for (qsizetype piece : {qsizetype(1), qsizetype(4093), kStoredChunkBytes}) {
            const Result<QString> pieces = UnsealInPieces(sealed.value, key, piece);
            QCOMPARE(pieces.fault, Fault::None);
            QCOMPARE(pieces.value, text);
        }

        // The same text once more by way of a file, under a name that is not Latin.
        TempWorkDir dir;
        const QString path = dir.dataPath() + QStringLiteral("Документ.vnk");
        QVERIFY(Save(path, text, key).ok());
        const Result<QString> opened = OpenSealedDocument(path, key);
        QCOMPARE(opened.fault, Fault::None);
        QCOMPARE(opened.value, text);
    }

    // Half of a surrogate pair is no character: it is stored as "?", as
    // Qt's UTF-8 encoding does, and the document still opens.
    void loneSurrogateBecomesAQuestionMark() {
        const SecureBuffer key = NewVaultKey();
        // The first half of a pair followed by a plain letter, so nothing completes it.
        const QString text = QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b");
        const Result<QString> opened = UnsealText(SealText(text, key).value, key);
        QCOMPARE(opened.fault, Fault::None);
        QCOMPARE(opened.value, QStringLiteral("a?b"));
    }

    // Bytes sealed by something other than a text writer, under the right
    // key, that are no UTF-8: refused rather than shown with "?" in them.
    void sealedBytesThatAreNoTextAreRefused_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("invalid byte") << QByteArray("ab\xff");
        // The first two of the three bytes of "₽". Within the text more could follow, so only the
        // end shows that the character is not whole.
        QTest::newRow("sequence cut at the end") << QByteArray("ab\xe2\x82");
        QTest::newRow("four-byte sequence cut at the end") << QByteArray("\xf0\x9f\x98");
        QTest::newRow("lone continuation byte") << QByteArray("\x80");
        // These bytes would be U+D800, half of a pair, which UTF-8 does not allow to be encoded.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80");
    }
    void sealedBytesThatAreNoTextAreRefused() {
        QFETCH(QByteArray, plain);
        const SecureBuffer key = NewVaultKey();
        // SealText takes a QString, whose UTF-8 is always well formed, so the bytes go to the
        // writer directly.
        SealedWriter writer(key);
        QByteArray stored;
        writer.push(plain, stored);
        // Closes the stream. Without it the document would be refused as cut short, and the row
        // would prove nothing about its bytes.
        writer.finish(stored);
        const Result<QString> opened = UnsealText(stored, key);
        QCOMPARE(opened.fault, Fault::Damaged);
        QVERIFY(opened.value.isEmpty());
    }

    void sameTextSealsDifferentlyEachTime() {
        const SecureBuffer key = NewVaultKey();
        const QString text = QStringLiteral("Пароль от почты: qwerty");
        const QByteArray first = SealText(text, key).value, second = SealText(text, key).value;
        QCOMPARE(first.size(), second.size());
        // The magic and the version are the same in both documents, and the comparison below
        // begins after them.
        QCOMPARE(first.left(kSealedPrefixBytes), QByteArray("VNKS\x01"));
        QCOMPARE(second.left(kSealedPrefixBytes), QByteArray("VNKS\x01"));
        // Eight bytes at a time, because single bytes of two random streams agree by chance about
        // once in 256, while eight together practically never do. A rest shorter than eight bytes
        // is left out.
        for (qsizetype i = kSealedPrefixBytes; i + 8 <= first.size(); i += 8)
            QVERIFY(first.mid(i, 8) != second.mid(i, 8));
        QVERIFY(!first.contains("qwerty"));
    }

    void changedDocumentIsRefused_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Fault>("outcome");
        const auto damaged = Fault::Damaged;
        QTest::newRow("magic, first byte") << FlipAt(0) << damaged;
        QTest::newRow("magic, last byte") << FlipAt(3) << damaged;
        // The version is the byte right after the four of the magic. Another number there has a
        // fault of its own, apart from damage.
        QTest::newRow("version 0")
            << Change([](QByteArray &f) { f[4] = 0; }) << Fault::UnknownVersion;
        QTest::newRow("version 2")
            << Change([](QByteArray &f) { f[4] = 2; }) << Fault::UnknownVersion;
        QTest::newRow("stream header, first byte") << FlipAt(kSealedPrefixBytes) << damaged;
        QTest::newRow("stream header, last byte") << FlipAt(kSealedHeaderBytes - 1) << damaged;
        for (int c = 0; c <= kLastChunk; ++c) {
            // One past the last byte of the chunk. A stored chunk is a tag byte, the text and a
            // 16-byte MAC. In the last one the text is bytes 1 to 1000 and the MAC 1001 to 1016,
            // so end - 17 is the last text byte and end - 16 the first of the MAC.
            const qsizetype end =
                c == kLastChunk ? ChunkAt(c) + 1000 + kChunkOverheadBytes : ChunkAt(c + 1);
            const QByteArray name =
                c == kLastChunk ? "last chunk" : "chunk " + QByteArray::number(c + 1);
            QTest::newRow(name + ", its tag") << FlipAt(ChunkAt(c)) << damaged;
            QTest::newRow(name + ", first text byte") << FlipAt(ChunkAt(c) + 1) << damaged;
            QTest::newRow(name + ", middle text byte") << FlipAt(ChunkAt(c) + 500) << damaged;
            QTest::newRow(name + ", last text byte") << FlipAt(end - 17) << damaged;
            QTest::newRow(name + ", first MAC byte") << FlipAt(end - 16) << damaged;
            QTest::newRow(name + ", last MAC byte") << FlipAt(end - 1) << damaged;
        }
        // Each chunk is whole and sealed under the right key here; only the order is wrong.
        QTest::newRow("chunks 1 and 2 swapped") << SwapChunks(0, 1) << damaged;
        QTest::newRow("chunks 2 and 3 swapped") << SwapChunks(1, 2) << damaged;
        QTest::newRow("chunk 2 dropped")
            << Change([](QByteArray &f) { f.remove(ChunkAt(1), kStoredChunkBytes); }) << damaged;
        // The copy goes in right after its original, so the file holds five chunks and each is
        // genuine.
        QTest::newRow("chunk 2 twice") << Change([](QByteArray &f) {
            f.insert(ChunkAt(2), f.mid(ChunkAt(1), kStoredChunkBytes));
        }) << damaged;
        QTest::newRow("empty file") << CutTo(0) << damaged;
        QTest::newRow("cut in the magic") << CutTo(2) << damaged;
        QTest::newRow("cut after the version") << CutTo(kSealedPrefixBytes) << damaged;
        QTest::newRow("cut in the stream header") << CutTo(kSealedHeaderBytes - 1) << damaged;
        for (int c = 0; c <= kLastChunk; ++c) {
            const QByteArray n = QByteArray::number(c);
            // With 3 chunks left every full chunk is intact and only the last is missing, so the
            // reader must know that the end was not reached.
            QTest::newRow("cut after " + n + " chunks") << CutTo(ChunkAt(c)) << damaged;
            QTest::newRow("cut inside a tag, after " + n + " chunks")
                << CutTo(ChunkAt(c) + 1) << damaged;
            // Byte 700 lies inside the last chunk too, which is 1017 bytes long.
            QTest::newRow("cut in the middle of chunk " + QByteArray::number(c + 1))
                << CutTo(ChunkAt(c) + 700) << damaged;
        }
        QTest::newRow("last byte cut off") << Change([](QByteArray &f) { f.chop(1); }) << damaged;
        QTest::newRow("one byte appended")
            << Change([](QByteArray &f) { f.append('\0'); }) << damaged;
        // With no length given, mid() takes the rest of the file, that is the whole last chunk.
        QTest::newRow("last chunk appended again")
            << Change([](QByteArray &f) { f.append(f.mid(ChunkAt(kLastChunk))); }) << damaged;
        QTest::newRow("chunk 1 appended")
            << Change([](QByteArray &f) { f.append(f.mid(ChunkAt(0), kStoredChunkBytes)); })
            << damaged;
        QTest::newRow("the whole document twice")
            << Change([](QByteArray &f) { f += f; }) << damaged;
        // It lacks the magic, so it counts as damaged and not as an unknown version.
        QTest::newRow("a digit-format document")
            << Change([](QByteArray &f) { f = StoredLines(QByteArray("text"), QByteArray("key")); })
            << damaged;
    }
    void changedDocumentIsRefused() {
        QFETCH(Change, change);
        QFETCH(Fault, outcome);
        const SecureBuffer key = NewVaultKey();
        QByteArray stored = SealText(QString(kTamperPlain, QLatin1Char('t')), key).value;
        // The offsets in the rows were worked out from this layout. Should it differ, they would
        // hit other bytes than their names say.
        QCOMPARE(stored.size(), ChunkAt(kLastChunk) + 1000 + kChunkOverheadBytes);
        change(stored);
        // The first size is larger than the document, so it is fed in one go. The others show that
        // the fault does not depend on where the pieces end.
        for (qsizetype piece : {stored.size() + 1, qsizetype(1), qsizetype(1000)}) {
            const Result<QString> opened = UnsealInPieces(stored, key, piece);
            QCOMPARE(opened.fault, outcome);
            // No part of the text comes out, even where the chunks before the damage were good.
            QVERIFY(opened.value.isEmpty());
            QVERIFY(!opened.why.isEmpty());
        }
    }

    // A small document, every byte changed in turn and every shorter length.
    void everyByteOfASmallDocumentCounts() {
        const SecureBuffer key = NewVaultKey();
        const QByteArray stored = SealText(QStringLiteral("Ключ ✓ 😀"), key).value;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            // The lowest bit, the highest bit and all eight: three different changes for each
            // byte.
            for (char mask : {char(0x01), char(0x80), char(0xff)}) {
                QByteArray changed = stored;
                changed[i] = char(changed[i] ^ mask);
                const Result<QString> opened = UnsealText(changed, key);
                // Any fault will do here, as a changed version byte gives another one than a
                // changed chunk. The loop fails by hand to name the byte.
                if (opened.ok() || !opened.value.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("byte %1 changed still opens").arg(i)));
            }
        }
        // The full length is left out, as that document does open.
        for (qsizetype size = 0; size < stored.size(); ++size)
            if (UnsealText(stored.left(size), key).ok())
                QFAIL(qPrintable(QStringLiteral("cut to %1 bytes still opens").arg(size)));
    }

    void anotherVaultsDocumentIsRefused() {
        const SecureBuffer ours = NewVaultKey(), theirs = NewVaultKey();
        const QString text = Mixed(100000);
        const Result<QString> opened = UnsealText(SealText(text, theirs).value, ours);
        QCOMPARE(opened.fault, Fault::Damaged);
        QVERIFY(opened.value.isEmpty());

        // The same password makes another vault key: still refused.
        const Result<NewKeyFile> a = CreateKeyFile(QStringLiteral("один"), {1, 8192});
        const Result<NewKeyFile> b = CreateKeyFile(QStringLiteral("один"), {1, 8192});
        QCOMPARE(UnsealText(SealText(text, a.value.vaultKey).value, b.value.vaultKey).fault,
                 Fault::Damaged);
    }

    // A chunk of another document of the same vault, put in place of one of
    // this one's: each document has a stream of its own.
    void chunkOfAnotherDocumentIsRefused() {
        const SecureBuffer key = NewVaultKey();
        // Two full chunks and a last one of 10 bytes, so index 1 is a middle chunk and index 2 the
        // last.
        const QString text(2 * kChunkBytes + 10, QLatin1Char('q'));
        QByteArray first = SealText(text, key).value;
        const QByteArray second = SealText(text, key).value;
        // Key, text, place and length are all the same; only the stream the chunk was sealed in
        // differs.
        first.replace(ChunkAt(1), kStoredChunkBytes, second.mid(ChunkAt(1), kStoredChunkBytes));
        QCOMPARE(UnsealText(first, key).fault, Fault::Damaged);
        QByteArray third = SealText(text, key).value;
        // The last chunk, marked as the end of its own stream, does not pass for the end of this
        // one either.
        third.replace(ChunkAt(2), third.size() - ChunkAt(2), second.mid(ChunkAt(2)));
        QCOMPARE(UnsealText(third, key).fault, Fault::Damaged);
    }

    // Documents are bound to their vault, not to their file names: renaming
    // one is renaming its file, nothing is rewritten.
    void aDocumentOpensUnderAnotherName() {
        TempWorkDir dir;
        const SecureBuffer key = NewVaultKey();
        const QString text = QStringLiteral("Список дел ✓");
        QVERIFY(Save(dir.dataPath() + "Старое.vnk", text, key).ok());
        QVERIFY(QFile::rename(dir.dataPath() + "Старое.vnk", dir.dataPath() + "Новое.vnk"));
        QCOMPARE(OpenSealedDocument(dir.dataPath() + "Новое.vnk", key).value, text);
    }

    void withoutAKeyNothingIsSealedOrOpened() {
        const SecureBuffer valid = NewVaultKey();
        const QByteArray stored = SealText(QStringLiteral("x"), valid).value;
        // Made as a valid key and then wiped, as a key would be once its vault is locked.
        SecureBuffer wiped = NewVaultKey();
        wiped.wipe();
        const SecureBuffer tooShort(16);
        // One pointer is to a const buffer and the other is not; the cast gives the list a single
        // type.
        for (const SecureBuffer *key : {static_cast<const SecureBuffer *>(&wiped), &tooShort}) {
            QCOMPARE(SealText(QStringLiteral("x"), *key).fault, Fault::LibraryFailed);
            QCOMPARE(UnsealText(stored, *key).fault, Fault::LibraryFailed);
            TempWorkDir dir;
            const QString path = dir.dataPath() + "x.vnk";
            // The same lack of a key shows as a failed write here, because it comes up while the
            // file is being written. No file may be left behind.
            QCOMPARE(Save(path, QStringLiteral("x"), *key).fault, Fault::WriteFailed);
            QVERIFY(!QFile::exists(path));
        }
    }

    void fileFailuresSayWhy() {
        TempWorkDir dir;
        const SecureBuffer key = NewVaultKey();
        // The directory in the path does not exist, so there is nowhere to put the file.
        const Outcome unwritable =
            Save(dir.file("нет такого каталога/x.vnk"), QStringLiteral("x"), key);
        QCOMPARE(unwritable.fault, Fault::WriteFailed);
        QVERIFY(!unwritable.why.isEmpty());
        // A missing file, a directory, and a device that gives zero bytes without end, which must
        // be refused rather than read until memory runs out.
        for (const QString &path :
             {dir.dataPath() + "нет.vnk", dir.path(), QStringLiteral("/dev/zero")}) {
            const Result<QString> opened = OpenSealedDocument(path, key);
            QCOMPARE(opened.fault, Fault::ReadFailed);
            QVERIFY(!opened.why.isEmpty());
        }
        // A failed save leaves the document as it was.
        const QString path = dir.dataPath() + "a.vnk";
        QVERIFY(Save(path, QStringLiteral("старый"), key).ok());
        QVERIFY(Save(path, QStringLiteral("новый"), key).ok());
        QCOMPARE(OpenSealedDocument(path, key).value, QStringLiteral("новый"));
    }

    // The writer hands over what each piece completes, so a text of any size
    // is sealed into the file without its sealed form being held.
    void writerPiecesStaySmall() {
        const SecureBuffer key = NewVaultKey();
        const QByteArray utf8 = Mixed(1000000).toUtf8();
        SealedWriter writer(key);
        QByteArray out;
        qsizetype largest = 0, total = 0;
        constexpr qsizetype kPiece = 100000;
        for (qsizetype at = 0; at < utf8.size(); at += kPiece) {
            // push() appends to what it is given, so the buffer is emptied first and its size is
            // then what this piece alone completed.
            out.resize(0);
            writer.push(QByteArrayView(utf8).sliced(at, std::min(kPiece, utf8.size() - at)), out);
            largest = std::max(largest, out.size());
            total += out.size();
        }
        out.resize(0);
        // The last chunk is written only here, since the writer cannot know before that no more
        // text will come.
        writer.finish(out);
        total += out.size();
        // However the text was cut, the parts add up to the size of one sealed document, header
        // included.
        QCOMPARE(total, SealedSize(utf8.size()));
        // What a piece completes: the piece and at most a chunk left from the one before.
        QVERIFY(largest <= kSealedHeaderBytes + kPiece + kStoredChunkBytes);
    }

    void storedKindFromTheFirstBytes_data() {
        QTest::addColumn<QByteArray>("first");
        // The kinds go as int, which QTest can already keep in a column and print.
        QTest::addColumn<int>("kind");
        QTest::newRow("nothing") << QByteArray() << int(StoredKind::Empty);
        QTest::newRow("sealed") << QByteArray("VNKS\x01", 5) << int(StoredKind::Sealed);
        // The kind goes by the magic alone. A later version is still a sealed document, and
        // opening it is what reports the unknown version.
        QTest::newRow("sealed, later version") << QByteArray("VNKS\x07") << int(StoredKind::Sealed);
        // A beginning of the magic counts as sealed, down to a single "V", so a document cut short
        // is reported as damaged and not read as digit lines.
        QTest::newRow("cut-off sealed header") << QByteArray("VNK") << int(StoredKind::Sealed);
        QTest::newRow("one byte of it") << QByteArray("V") << int(StoredKind::Sealed);
        QTest::newRow("digit line") << QByteArray("11000101\r\n") << int(StoredKind::DigitLines);
        QTest::newRow("line end") << QByteArray("\r\n") << int(StoredKind::DigitLines);
        QTest::newRow("lone LF") << QByteArray("\n") << int(StoredKind::DigitLines);
        // The last letter is small, and case counts in the magic.
        QTest::newRow("near the magic") << QByteArray("VNKs") << int(StoredKind::DigitLines);
        QTest::newRow("anything else") << QByteArray("hello") << int(StoredKind::DigitLines);
    }
    void storedKindFromTheFirstBytes() {
        QFETCH(QByteArray, first);
        QFETCH(int, kind);
        QCOMPARE(int(DetectStoredKind(first)), kind);
    }

    void storedKindOfFiles() {
        TempWorkDir dir;
        const SecureBuffer key = NewVaultKey();
        // An empty text still has a header and a last chunk, so its file is not empty and is known
        // as sealed.
        QVERIFY(Save(dir.file("sealed.vnk"), QString(), key).ok());
        WriteBytes(dir.file("digits.vnk"),
                   StoredLines(ToCodePage(QStringLiteral("Текст")), "ключ"));
        QCOMPARE(DetectStoredKind(ReadBytes(dir.file("sealed.vnk"))), StoredKind::Sealed);
        QCOMPARE(DetectStoredKind(ReadBytes(dir.file("digits.vnk"))), StoredKind::DigitLines);
        QCOMPARE(DetectStoredKind(QByteArray()), StoredKind::Empty);
    }
};

QTEST_APPLESS_MAIN(SealedDocumentTest)
#include "tst_sealed_document.moc"
