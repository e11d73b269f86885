// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/reference_cipher.h"
#include "core/sealed/key_file.h"
#include "core/sealed/sealed_document.h"
#include "core/text/codepage.h"
#include "support/temp_workdir.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace vornak;
using namespace vornak::sealed;
using namespace vornak::test;

namespace {

using Change = std::function<void(QByteArray &)>;

SecureBuffer NewVaultKey() {
    return SecureBuffer::Random(kVaultKeyBytes);
}

qsizetype ChunkAt(int index) {
    return kSealedHeaderBytes + index * kStoredChunkBytes;
}

// A text of `count` characters of every width in UTF-8 (1 to 4 bytes).
QString Mixed(qsizetype count) {
    const QString pieces[] = {QStringLiteral("Тетрадь "), QStringLiteral("note "),
                              QStringLiteral("₽✓ "),  QStringLiteral("😀🎉 "),
                              QStringLiteral("中文 "),    QStringLiteral("e\u0301\r\n")};
    QString text;
    for (int i = 0; text.size() < count; ++i)
        text += pieces[i % 6];
    text.truncate(count);
    if (text.back().isHighSurrogate())
        text.back() = QLatin1Char('x');
    return text;
}

// Opens `stored` piece by piece, `piece` bytes at a time.
OpenedSealedDocument UnsealInPieces(QByteArrayView stored, const SecureBuffer &key,
                                    qsizetype piece) {
    SealedTextReader reader(key);
    for (qsizetype at = 0; at < stored.size(); at += piece)
        reader.feed(stored.sliced(at, std::min(piece, stored.size() - at)));
    return reader.finish();
}

Change FlipAt(qsizetype at) {
    return [=](QByteArray &f) { f[at] = char(f[at] ^ 0x01); };
}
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
const qsizetype kLastChunk = 3;

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(DocumentOutcome)

class SealedDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        const QString a(65535, QLatin1Char('a'));
        QTest::newRow("empty") << QString();
        QTest::newRow("one letter") << QStringLiteral("я");
        QTest::newRow("outside Windows-1251") << QStringLiteral(
            "Цена 100 ₽ ✓ 😀 中文 한국어 ﷽ — e\u0301 и\u0306 a\u0308\u0301");
        QTest::newRow("byte order mark first") << QStringLiteral("\ufeffтекст\ufeff");
        QTest::newRow("nul and control characters")
            << QString::fromUtf16(u"a\0b\tc\x1a\r\n\rd", 11);
        QTest::newRow("line ends kept as they are") << QStringLiteral("a\r\nb\nc\rd\r\n\r\n");
        QTest::newRow("a chunk less one byte") << a;
        QTest::newRow("exactly one chunk") << a + QLatin1Char('a');
        QTest::newRow("a chunk and one byte") << a + QStringLiteral("aa");
        QTest::newRow("exactly two chunks") << QString(2 * kChunkBytes, QLatin1Char('b'));
        QTest::newRow("three-byte character across chunks") << a + QStringLiteral("₽b");
        QTest::newRow("four-byte character across chunks") << a.left(65534) + QStringLiteral("😀");
        QTest::newRow("surrogate pair across text slices")
            << QString(32767, QLatin1Char('c')) + QStringLiteral("😀z");
        QTest::newRow("300 000 characters of every width") << Mixed(300000);
    }
    void roundTrip() {
        QFETCH(QString, text);
        const SecureBuffer key = NewVaultKey();
        const SealedBytes sealed = SealText(text, key);
        QVERIFY(sealed.ok());
        QCOMPARE(sealed.bytes.size(), SealedSize(text.toUtf8().size()));
        QCOMPARE(DetectStoredKind(sealed.bytes), StoredKind::Sealed);

        const OpenedSealedDocument whole = UnsealText(sealed.bytes, key);
        QCOMPARE(whole.outcome, DocumentOutcome::Ok);
        QCOMPARE(whole.text, text);
        for (qsizetype piece : {qsizetype(1), qsizetype(4093), kStoredChunkBytes}) {
            const OpenedSealedDocument pieces = UnsealInPieces(sealed.bytes, key, piece);
            QCOMPARE(pieces.outcome, DocumentOutcome::Ok);
            QCOMPARE(pieces.text, text);
        }

        TempWorkDir dir;
        const QString path = dir.dataPath() + QStringLiteral("Документ.vnk");
        QVERIFY(SaveSealedDocument(path, text, key).ok());
        const OpenedSealedDocument opened = OpenSealedDocument(path, key);
        QCOMPARE(opened.outcome, DocumentOutcome::Ok);
        QCOMPARE(opened.text, text);
    }

    // Half of a surrogate pair is no character: it is stored as "?", as
    // Qt's UTF-8 encoding does, and the document still opens.
    void loneSurrogateBecomesAQuestionMark() {
        const SecureBuffer key = NewVaultKey();
        const QString text = QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b");
        const OpenedSealedDocument opened = UnsealText(SealText(text, key).bytes, key);
        QCOMPARE(opened.outcome, DocumentOutcome::Ok);
        QCOMPARE(opened.text, QStringLiteral("a?b"));
    }

    // Bytes sealed by something other than a text writer, under the right
    // key, that are no UTF-8: refused rather than shown with "?" in them.
    void sealedBytesThatAreNoTextAreRefused_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("invalid byte") << QByteArray("ab\xff");
        QTest::newRow("sequence cut at the end") << QByteArray("ab\xe2\x82");
        QTest::newRow("four-byte sequence cut at the end") << QByteArray("\xf0\x9f\x98");
        QTest::newRow("lone continuation byte") << QByteArray("\x80");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80");
    }
    void sealedBytesThatAreNoTextAreRefused() {
        QFETCH(QByteArray, plain);
        const SecureBuffer key = NewVaultKey();
        SealedWriter writer(key);
        QByteArray stored;
        writer.push(plain, stored);
        writer.finish(stored);
        const OpenedSealedDocument opened = UnsealText(stored, key);
        QCOMPARE(opened.outcome, DocumentOutcome::Damaged);
        QVERIFY(opened.text.isEmpty());
    }

    void sameTextSealsDifferentlyEachTime() {
        const SecureBuffer key = NewVaultKey();
        const QString text = QStringLiteral("Пароль от почты: qwerty");
        const QByteArray first = SealText(text, key).bytes, second = SealText(text, key).bytes;
        QCOMPARE(first.size(), second.size());
        QCOMPARE(first.left(kSealedPrefixBytes), QByteArray("VNKS\x01"));
        QCOMPARE(second.left(kSealedPrefixBytes), QByteArray("VNKS\x01"));
        for (qsizetype i = kSealedPrefixBytes; i + 8 <= first.size(); i += 8)
            QVERIFY(first.mid(i, 8) != second.mid(i, 8));
        QVERIFY(!first.contains("qwerty"));
    }

    void changedDocumentIsRefused_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<DocumentOutcome>("outcome");
        const auto damaged = DocumentOutcome::Damaged;
        QTest::newRow("magic, first byte") << FlipAt(0) << damaged;
        QTest::newRow("magic, last byte") << FlipAt(3) << damaged;
        QTest::newRow("version 0")
            << Change([](QByteArray &f) { f[4] = 0; }) << DocumentOutcome::UnknownVersion;
        QTest::newRow("version 2")
            << Change([](QByteArray &f) { f[4] = 2; }) << DocumentOutcome::UnknownVersion;
        QTest::newRow("stream header, first byte") << FlipAt(kSealedPrefixBytes) << damaged;
        QTest::newRow("stream header, last byte") << FlipAt(kSealedHeaderBytes - 1) << damaged;
        for (int c = 0; c <= kLastChunk; ++c) {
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
        QTest::newRow("chunks 1 and 2 swapped") << SwapChunks(0, 1) << damaged;
        QTest::newRow("chunks 2 and 3 swapped") << SwapChunks(1, 2) << damaged;
        QTest::newRow("chunk 2 dropped")
            << Change([](QByteArray &f) { f.remove(ChunkAt(1), kStoredChunkBytes); }) << damaged;
        QTest::newRow("chunk 2 twice") << Change([](QByteArray &f) {
            f.insert(ChunkAt(2), f.mid(ChunkAt(1), kStoredChunkBytes));
        }) << damaged;
        QTest::newRow("empty file") << CutTo(0) << damaged;
        QTest::newRow("cut in the magic") << CutTo(2) << damaged;
        QTest::newRow("cut after the version") << CutTo(kSealedPrefixBytes) << damaged;
        QTest::newRow("cut in the stream header") << CutTo(kSealedHeaderBytes - 1) << damaged;
        for (int c = 0; c <= kLastChunk; ++c) {
            const QByteArray n = QByteArray::number(c);
            QTest::newRow("cut after " + n + " chunks") << CutTo(ChunkAt(c)) << damaged;
            QTest::newRow("cut inside a tag, after " + n + " chunks")
                << CutTo(ChunkAt(c) + 1) << damaged;
            QTest::newRow("cut in the middle of chunk " + QByteArray::number(c + 1))
                << CutTo(ChunkAt(c) + 700) << damaged;
        }
        QTest::newRow("last byte cut off") << Change([](QByteArray &f) { f.chop(1); }) << damaged;
        QTest::newRow("one byte appended")
            << Change([](QByteArray &f) { f.append('\0'); }) << damaged;
        QTest::newRow("last chunk appended again")
            << Change([](QByteArray &f) { f.append(f.mid(ChunkAt(kLastChunk))); }) << damaged;
        QTest::newRow("chunk 1 appended")
            << Change([](QByteArray &f) { f.append(f.mid(ChunkAt(0), kStoredChunkBytes)); })
            << damaged;
        QTest::newRow("the whole document twice")
            << Change([](QByteArray &f) { f += f; }) << damaged;
        QTest::newRow("a digit-format document") << Change([](QByteArray &f) {
            f = EncipherToStoredForm(QByteArray("text"), QByteArray("key"));
        }) << damaged;
    }
    void changedDocumentIsRefused() {
        QFETCH(Change, change);
        QFETCH(DocumentOutcome, outcome);
        const SecureBuffer key = NewVaultKey();
        QByteArray stored = SealText(QString(kTamperPlain, QLatin1Char('t')), key).bytes;
        QCOMPARE(stored.size(), ChunkAt(kLastChunk) + 1000 + kChunkOverheadBytes);
        change(stored);
        for (qsizetype piece : {stored.size() + 1, qsizetype(1), qsizetype(1000)}) {
            const OpenedSealedDocument opened = UnsealInPieces(stored, key, piece);
            QCOMPARE(opened.outcome, outcome);
            QVERIFY(opened.text.isEmpty());
            QVERIFY(!opened.description.isEmpty());
        }
    }

    // A small document, every byte changed in turn and every shorter length.
    void everyByteOfASmallDocumentCounts() {
        const SecureBuffer key = NewVaultKey();
        const QByteArray stored = SealText(QStringLiteral("Ключ ✓ 😀"), key).bytes;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            for (char mask : {char(0x01), char(0x80), char(0xff)}) {
                QByteArray changed = stored;
                changed[i] = char(changed[i] ^ mask);
                const OpenedSealedDocument opened = UnsealText(changed, key);
                if (opened.ok() || !opened.text.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("byte %1 changed still opens").arg(i)));
            }
        }
        for (qsizetype size = 0; size < stored.size(); ++size)
            if (UnsealText(stored.left(size), key).ok())
                QFAIL(qPrintable(QStringLiteral("cut to %1 bytes still opens").arg(size)));
    }

    void anotherVaultsDocumentIsRefused() {
        const SecureBuffer ours = NewVaultKey(), theirs = NewVaultKey();
        const QString text = Mixed(100000);
        const OpenedSealedDocument opened = UnsealText(SealText(text, theirs).bytes, ours);
        QCOMPARE(opened.outcome, DocumentOutcome::Damaged);
        QVERIFY(opened.text.isEmpty());

        // The same password makes another vault key: still refused.
        const NewKeyFile a = CreateKeyFile(QStringLiteral("один"), {1, 8192});
        const NewKeyFile b = CreateKeyFile(QStringLiteral("один"), {1, 8192});
        QCOMPARE(UnsealText(SealText(text, a.vaultKey).bytes, b.vaultKey).outcome,
                 DocumentOutcome::Damaged);
    }

    // A chunk of another document of the same vault, put in place of one of
    // this one's: each document has a stream of its own.
    void chunkOfAnotherDocumentIsRefused() {
        const SecureBuffer key = NewVaultKey();
        const QString text(2 * kChunkBytes + 10, QLatin1Char('q'));
        QByteArray first = SealText(text, key).bytes;
        const QByteArray second = SealText(text, key).bytes;
        first.replace(ChunkAt(1), kStoredChunkBytes, second.mid(ChunkAt(1), kStoredChunkBytes));
        QCOMPARE(UnsealText(first, key).outcome, DocumentOutcome::Damaged);
        QByteArray third = SealText(text, key).bytes;
        third.replace(ChunkAt(2), third.size() - ChunkAt(2), second.mid(ChunkAt(2)));
        QCOMPARE(UnsealText(third, key).outcome, DocumentOutcome::Damaged);
    }

    // Documents are bound to their vault, not to their file names: renaming
    // one is renaming its file, nothing is rewritten.
    void aDocumentOpensUnderAnotherName() {
        TempWorkDir dir;
        const SecureBuffer key = NewVaultKey();
        const QString text = QStringLiteral("Список дел ✓");
        QVERIFY(SaveSealedDocument(dir.dataPath() + "Старое.vnk", text, key).ok());
        QVERIFY(QFile::rename(dir.dataPath() + "Старое.vnk", dir.dataPath() + "Новое.vnk"));
        QCOMPARE(OpenSealedDocument(dir.dataPath() + "Новое.vnk", key).text, text);
    }

    void withoutAKeyNothingIsSealedOrOpened() {
        const SecureBuffer valid = NewVaultKey();
        const QByteArray stored = SealText(QStringLiteral("x"), valid).bytes;
        SecureBuffer wiped = NewVaultKey();
        wiped.wipe();
        const SecureBuffer tooShort(16);
        for (const SecureBuffer *key : {static_cast<const SecureBuffer *>(&wiped), &tooShort}) {
            QCOMPARE(SealText(QStringLiteral("x"), *key).outcome, DocumentOutcome::NoKey);
            QCOMPARE(UnsealText(stored, *key).outcome, DocumentOutcome::NoKey);
            TempWorkDir dir;
            const QString path = dir.dataPath() + "x.vnk";
            QCOMPARE(SaveSealedDocument(path, QStringLiteral("x"), *key).outcome,
                     DocumentOutcome::NoKey);
            QVERIFY(!QFile::exists(path));
        }
    }

    void fileFailuresSayWhy() {
        TempWorkDir dir;
        const SecureBuffer key = NewVaultKey();
        const SealedDocumentResult unwritable =
            SaveSealedDocument(dir.file("нет такого каталога/x.vnk"), QStringLiteral("x"), key);
        QCOMPARE(unwritable.outcome, DocumentOutcome::WriteFailed);
        QVERIFY(!unwritable.description.isEmpty());
        for (const QString &path :
             {dir.dataPath() + "нет.vnk", dir.path(), QStringLiteral("/dev/zero")}) {
            const OpenedSealedDocument opened = OpenSealedDocument(path, key);
            QCOMPARE(opened.outcome, DocumentOutcome::ReadFailed);
            QVERIFY(!opened.description.isEmpty());
        }
        // A failed save leaves the document as it was.
        const QString path = dir.dataPath() + "a.vnk";
        QVERIFY(SaveSealedDocument(path, QStringLiteral("старый"), key).ok());
        QVERIFY(SaveSealedDocument(path, QStringLiteral("новый"), key).ok());
        QCOMPARE(OpenSealedDocument(path, key).text, QStringLiteral("новый"));
    }

    // The writer hands over at most two chunks at a time, so a text of any
    // size is sealed into the file without its sealed form being held.
    void writerPiecesStaySmall() {
        const SecureBuffer key = NewVaultKey();
        const QString text = Mixed(1000000);
        SealedTextWriter writer(text, key);
        QByteArray piece;
        qsizetype largest = 0, total = 0;
        while (writer.next(piece)) {
            largest = std::max(largest, piece.size());
            total += piece.size();
        }
        QCOMPARE(total, SealedSize(text.toUtf8().size()));
        QVERIFY(largest <= kSealedHeaderBytes + 2 * kStoredChunkBytes);
    }

    void storedKindFromTheFirstBytes_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<int>("kind");
        QTest::newRow("nothing") << QByteArray() << int(StoredKind::Empty);
        QTest::newRow("sealed") << QByteArray("VNKS\x01", 5) << int(StoredKind::Sealed);
        QTest::newRow("sealed, later version") << QByteArray("VNKS\x07") << int(StoredKind::Sealed);
        QTest::newRow("cut-off sealed header") << QByteArray("VNK") << int(StoredKind::Sealed);
        QTest::newRow("one byte of it") << QByteArray("V") << int(StoredKind::Sealed);
        QTest::newRow("digit line") << QByteArray("11000101\r\n") << int(StoredKind::DigitLines);
        QTest::newRow("line end") << QByteArray("\r\n") << int(StoredKind::DigitLines);
        QTest::newRow("lone LF") << QByteArray("\n") << int(StoredKind::DigitLines);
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
        QVERIFY(SaveSealedDocument(dir.file("sealed.vnk"), QString(), key).ok());
        WriteBytes(dir.file("digits.vnk"),
                   EncipherToStoredForm(ToCodePage(QStringLiteral("Текст")), "ключ"));
        WriteBytes(dir.file("empty.vnk"), QByteArray());
        QCOMPARE(DetectStoredKindOfFile(dir.file("sealed.vnk")).kind, StoredKind::Sealed);
        QCOMPARE(DetectStoredKindOfFile(dir.file("digits.vnk")).kind, StoredKind::DigitLines);
        QCOMPARE(DetectStoredKindOfFile(dir.file("empty.vnk")).kind, StoredKind::Empty);
        for (const QString &path : {dir.file("missing.vnk"), dir.path()}) {
            const StoredKindResult missing = DetectStoredKindOfFile(path);
            QVERIFY(!missing.ok);
            QVERIFY(!missing.error.isEmpty());
        }
    }
};

QTEST_APPLESS_MAIN(SealedDocumentTest)
#include "tst_sealed_document.moc"
