// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A sealed vault as a whole, through the vault service: documents of both
// kinds read as text, every character kept, what a stranger's changes to the
// directory give, sealing a vault of the old kind, and changing the password.

#include "core/report/messages.h"
#include "core/sealed/key_file.h"
#include "core/sealed/sealed_document.h"
#include "core/sealed/sealed_vault.h"
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <sodium.h>

#include <functional>

using namespace vornak;
using namespace vornak::sealed;
using namespace vornak::test;
namespace layout = vornak::sealed::key_file_layout;

namespace {

// Serves both kinds of vault: MakeSealedVault takes it for the key file, MakeVault and DigitLines
// for the old kind.
const QString kPassword = QStringLiteral("Тайна 2026");

// A vault's service in the working directory's settings file, unlocked.
struct Opened {
    // Must stay before `vault`: members are built in the order they are declared, and the service
    // is given this state in its initializer. They are destroyed in reverse, so the state also
    // outlives the service.
    State state;
    VaultService vault{state};
    // The vault must already have been made in the current TempWorkDir. A QVERIFY here would only
    // return and leave the test going on with a locked service, so a refusal ends the run. Tests
    // that expect a refusal use SealedVault or VaultService directly.
    explicit Opened(const QString &password = kPassword) {
        const Outcome unlocked = vault.unlock(password);
        if (!unlocked.ok())
            qFatal("cannot unlock: %s", qPrintable(unlocked.why));
    }
    // The stored text as it is, every byte of a document of the old kind a
    // character (no line reading), or why not.
    QString raw(const QString &name) const {
        // The pieces are joined as bytes and decoded once at the end, since a character of several
        // bytes may be split between two pieces.
        QByteArray utf8;
        const Outcome read = vault.read(
            name,
            [&](QByteArrayView piece) {
                utf8.append(piece);
                return true;
            },
            TextEncoding::Utf8);
        // A failed read comes back as its reason in angle brackets, so it shows in the QCOMPARE
        // output and cannot pass for an empty document.
        return read.ok() ? QString::fromUtf8(utf8) : QStringLiteral("<") + read.why + ">";
    }
};

// Always written under kPassword, so a vault that is to open such a document must have been made
// with that password too.
void WriteDigitDocument(const QString &path, const QByteArray &plain) {
    WriteBytes(path, DigitLines(plain, kPassword));
}

// Every byte value once, as a document of the old kind may hold them.
QByteArray AllBytes() {
    QByteArray bytes;
    // The counter is an int because an eight-bit one would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

using Change = std::function<void(const QString &dataPath)>;

// The hash takes no key, so it can be made again without knowing the password. That is what lets a
// test carry a change past the checksum and up to the tag.
void ResumKeyFile(QByteArray &file) {
    crypto_generichash(reinterpret_cast<unsigned char *>(file.data()) + layout::kChecksum,
                       crypto_generichash_BYTES,
                       reinterpret_cast<const unsigned char *>(file.constData()), layout::kChecksum,
                       nullptr, 0);
}

// Reads the whole key file, replaces eight bytes at `at` with the little-endian value and writes
// it back. The vault must therefore already have its key file when the change runs.
Change SetKeyFileLimit(qsizetype at, quint64 value, bool resum) {
    return [=](const QString &dataPath) {
        QByteArray file = ReadBytes(KeyFilePath(dataPath));
        qToLittleEndian<quint64>(value, reinterpret_cast<unsigned char *>(file.data()) + at);
        if (resum)
            ResumKeyFile(file);
        WriteBytes(KeyFilePath(dataPath), file);
    };
}

// Another vault under the same password beside this one, with a document
// of the same name.
QString OtherVault(const QString &dataPath) {
    const QString other = dataPath + "../other/";
    QDir().mkpath(other);
    // Made once per working directory; a second call finds the key file and only returns the path.
    if (!QFileInfo::exists(KeyFilePath(other))) {
        // Has a settings file of its own. With the default one, an Opened() made later would open
        // this vault instead of the one under test.
        MakeSealedVault(other, kPassword, "other.ini");
        State state;
        VaultService vault(state, "other.ini");
        if (!vault.unlock(kPassword).ok() ||
            !vault.save("Письмо.vnk", QStringLiteral("Чужой текст")).ok())
            qFatal("cannot write the other vault's document");
    }
    return other;
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(vornak::Fault)

class SealedVaultTest : public QObject {
    Q_OBJECT
private slots:
    // The text must come back code unit for code unit, because QCOMPARE on QString does not treat
    // composed and decomposed forms as equal. Unlike a password, a document is never normalized.
    void textsOutsideTheCodePageRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("rouble and check mark") << QStringLiteral("Итого: 1 500 ₽ ✓");
        QTest::newRow("emoji, outside the BMP")
            << QStringLiteral("Готово 😀👍🏽 🇷🇺");
        QTest::newRow("CJK") << QStringLiteral("日本語のテキスト 中文 한국어");
        QTest::newRow("combining marks kept as typed") << QStringLiteral("е\u0308 и ё");
        // The mark at the start and the mix of CRLF, LF and CR are what a decoder that strips the
        // mark, or a write in text mode, would alter.
        QTest::newRow("byte order mark and line ends")
            << QStringLiteral("\uFEFFпервая\r\nвторая\nтретья\rчетвертая");
        QTest::newRow("empty") << QString();
        // 70000 rouble signs, long enough to be stored in more than one piece, with a different
        // ending so that a lost or misplaced last piece shows.
        QTest::newRow("two chunks and a bit") << QString(70000, QChar(0x20BD)) + "конец";
    }
    void textsOutsideTheCodePageRoundTrip() {
        QFETCH(QString, text);
        TempWorkDir dir;
        MakeSealedVault(dir.dataPath(), kPassword);
        // The temporary service is gone at the end of this statement, so nothing it held in memory
        // can help the read below.
        QVERIFY(Opened().vault.save("Текст.vnk", text).ok());

        // Opened again from the key file alone, as a later login does.
        const Result<OpenedDocument> read = Opened().vault.open("Текст.vnk");
        QVERIFY2(read.ok(), qPrintable(read.why));
        QCOMPARE(read.value.text.get(), text);
        QVERIFY(ReadBytes(dir.dataPath() + "Текст.vnk").startsWith("VNKS"));
        // Qt keeps these flags one hex digit per class: 0x0070 is the group and 0x0007 everyone
        // else. A file that only its owner may read and write gives 0 under this mask.
        QCOMPARE(QFile(dir.dataPath() + "Текст.vnk").permissions() & 0x0077, 0);
    }

    // With `digit` true the bytes are first encoded as an old document; otherwise they are put in
    // the file as they stand. A file with only a line end and one with nothing at all must both
    // read as an empty text, not as a fault.
    void bothKindsReadAsText_data() {
        QTest::addColumn<QByteArray>("stored"); // "" for an empty file
        QTest::addColumn<bool>("digit");
        QTest::addColumn<QString>("text");
        QTest::newRow("every byte of the old kind")
            << AllBytes() << true << FromCodePage(AllBytes());
        QTest::newRow("old kind, never saved") << QByteArray("\r\n") << false << QString();
        QTest::newRow("empty file") << QByteArray() << false << QString();
    }
    void bothKindsReadAsText() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, digit);
        QFETCH(QString, text);
        TempWorkDir dir;
        MakeSealedVault(dir.dataPath(), kPassword);
        const QString path = dir.dataPath() + "Старый.vnk";
        if (digit)
            WriteDigitDocument(path, stored);
        else
            WriteBytes(path, stored);
        // Read through raw() because the 256 values include control characters and line ends that
        // must arrive unchanged.
        QCOMPARE(Opened().raw("Старый.vnk"), text);
    }

    void lockForgetsTheKeys() {
        TempWorkDir dir;
        MakeSealedVault(dir.dataPath(), kPassword);
        Opened s;
        QVERIFY(s.vault.save("А.vnk", QStringLiteral("текст")).ok());
        s.vault.lock();
        QVERIFY(!s.vault.isUnlocked());
        QVERIFY(s.state.Password.isEmpty());
        QCOMPARE(s.vault.open("А.vnk").fault, Fault::Locked);
        // A refused save must also leave nothing on disk, hence the check for the file after it.
        QCOMPARE(s.vault.save("Б.vnk", QStringLiteral("текст")).fault, Fault::Locked);
        QVERIFY(!QFileInfo::exists(dir.dataPath() + "Б.vnk"));
    }

    // What someone with the directory but without the password can do to it.
    void strangersChanges_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Fault>("unlock");
        // Rows whose unlock fails carry Fault::None here only to fill the column; the test returns
        // before it reads the value.
        QTest::addColumn<Fault>("document"); // when the unlock succeeds
        const auto copy = [](const QString &dataPath) {
            const QString other = OtherVault(dataPath);
            // QFile::copy does not overwrite, so the vault's own document has to go first.
            QFile::remove(dataPath + "Письмо.vnk");
            QVERIFY(QFile::copy(other + "Письмо.vnk", dataPath + "Письмо.vnk"));
        };
        // Name and password are the same in both vaults, but the document was sealed under the
        // other vault's key, so it is told as damaged.
        QTest::newRow("another vault's document copied in")
            << Change(copy) << Fault::None << Fault::Damaged;
        // The password fits the foreign key file, so the unlock succeeds, but it yields the other
        // vault's key, and this vault's own document does not open with it.
        QTest::newRow("another vault's key file, same password")
            << Change([](const QString &dataPath) {
                   QFile::remove(KeyFilePath(dataPath));
                   QVERIFY(QFile::copy(KeyFilePath(OtherVault(dataPath)), KeyFilePath(dataPath)));
               })
            << Fault::None << Fault::Damaged;
        // Without a new checksum the key file itself is at fault. With one, as in the next row,
        // the tag is what refuses, and that looks the same as a wrong password.
        QTest::newRow("key file: passes changed")
            << SetKeyFileLimit(layout::kOpsLimit, 2, false) << Fault::KeyFileFailed << Fault::None;
        QTest::newRow("key file: passes changed, checksum made again")
            << SetKeyFileLimit(layout::kOpsLimit, 2, true) << Fault::KeyRefused << Fault::None;
        QTest::newRow("key file: memory lowered, checksum made again")
            << SetKeyFileLimit(layout::kMemLimit, 1 << 16, true) << Fault::KeyRefused
            << Fault::None;
        // 1 << 40 would overflow an int, hence the cast. Limits out of bounds are told as a failed
        // key file, not as a refused password.
        QTest::newRow("key file: a terabyte of memory")
            << SetKeyFileLimit(layout::kMemLimit, quint64(1) << 40, true) << Fault::KeyFileFailed
            << Fault::None;
        QTest::newRow("key file: no passes")
            << SetKeyFileLimit(layout::kOpsLimit, 0, true) << Fault::KeyFileFailed << Fault::None;
        QTest::newRow("key file removed")
            << Change([](const QString &dataPath) { QFile::remove(KeyFilePath(dataPath)); })
            << Fault::KeyFileFailed << Fault::None;
    }
    void strangersChanges() {
        QFETCH(Change, change);
        QFETCH(Fault, unlock);
        QFETCH(Fault, document);
        TempWorkDir dir;
        MakeSealedVault(dir.dataPath(), kPassword);
        QVERIFY(Opened().vault.save("Письмо.vnk", QStringLiteral("Свой текст")).ok());
        change(dir.dataPath());
        // Unlocked directly, since Opened ends the run on a refusal and most rows here expect one.
        SealedVault keys;
        const Outcome unlocked = keys.unlock(dir.dataPath(), kPassword);
        QCOMPARE(unlocked.fault, unlock);
        if (!unlocked.ok()) {
            QVERIFY(!unlocked.why.isEmpty());
            QVERIFY(!keys.isUnlocked());
            return;
        }
        const Result<OpenedDocument> read = Opened().vault.open("Письмо.vnk");
        QCOMPARE(read.fault, document);
        // Both rows that get this far expect Damaged, so the empty text and the message are
        // checked without a condition.
        QVERIFY(read.value.text.get().isEmpty());
        QCOMPARE(read.why, text::DocumentDamaged("Письмо.vnk"));
    }

    // The key file's damage is told once, with the file's name and why.
    void aDamagedKeyFileSaysWhyOnce() {
        TempWorkDir dir;
        MakeSealedVault(dir.dataPath(), kPassword);
        // These 14 bytes are too short as well as wrong from the first letter; the reason expected
        // below is the wrong beginning.
        WriteBytes(KeyFilePath(dir.dataPath()), "not a key file");
        const Outcome unlocked = SealedVault().unlock(dir.dataPath(), kPassword);
        QCOMPARE(unlocked.fault, Fault::KeyFileFailed);
        QVERIFY2(unlocked.why.startsWith("Файл ключа " + KeyFilePath(dir.dataPath()) +
                                         " поврежден: он не начинается"),
                 qPrintable(unlocked.why));
        // The vault adds the file's name to a reason that comes from a lower level. If both levels
        // named the file, this phrase would stand there twice.
        QCOMPARE(unlocked.why.count("Файл ключа"), 1);
    }

    void sealKeepsEveryTextAndTheSamePassword() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeVault(data, kPassword);
        // Ordinary lines first, then the 256 byte values, so the conversion is tried on readable
        // text and on bytes that are hardly text at all.
        const QByteArray plain =
            ToCodePage(QStringLiteral("Строка один\r\nСтрока два")) + AllBytes();
        WriteDigitDocument(data + "Первый.vnk", plain);
        WriteBytes(data + "Новый.vnk", "\r\n");
        // The upper-case extension counts as a document too, which is why three are converted
        // below and notes.txt is left alone.
        WriteBytes(data + "Пустой.VNK", QByteArray());
        WriteBytes(data + "notes.txt", "не материал");

        State state;
        VaultService vault(state);
        // Only an unlocked vault is sealed, under the password it was unlocked with.
        QCOMPARE(vault.seal(nullptr, kQuickLimits).fault, Fault::Locked);
        // A wrong password must leave the service locked, so the seal after it is refused as
        // before and no key file appears.
        QCOMPARE(vault.unlock("Другой пароль").fault, Fault::WrongPassword);
        QCOMPARE(vault.seal(nullptr, kQuickLimits).fault, Fault::Locked);
        QVERIFY(!QFileInfo::exists(KeyFilePath(data)));
        QVERIFY(vault.unlock(kPassword).ok());
        QVERIFY(vault.maySeal());

        QList<int> seen;
        const Result<SealReport> sealed =
            vault.seal([&](int done, int total) { seen << done << total; }, kQuickLimits);
        QVERIFY2(sealed.ok(), qPrintable(sealed.why));
        QCOMPARE(sealed.value.converted, 3);
        // The numbers are pairs of done and total: 0 of 3 before the first document, then one call
        // after each, up to 3 of 3.
        QCOMPARE(seen, (QList<int>{0, 3, 1, 3, 2, 3, 3, 3}));
        // The old verifier goes once nothing is left that needs it; from then on the key file
        // alone decides whether a password is right.
        QVERIFY(!QFileInfo::exists(data + kVerifierFile));
        QCOMPARE(ReadBytes(data + "notes.txt"), QByteArray("не материал"));
        QCOMPARE(vault.kind(), VaultKind::Sealed);
        QVERIFY(!vault.maySeal());
        // Still unlocked, now by the key file.
        QVERIFY(vault.save("Ещё.vnk", "₽").ok());

        // A second service that knows only what is on disk, so the texts below do not depend on
        // the one that did the sealing.
        const Opened later;
        const QStringList names{"Первый.vnk", "Новый.vnk", "Пустой.VNK"};
        const QStringList expected{FromCodePage(plain), QString(), QString()};
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(ReadBytes(data + names[i]).startsWith("VNKS"));
            QCOMPARE(later.raw(names[i]), expected[i]);
        }
        // Every byte of the old kind comes back through the code page.
        QCOMPARE(ToCodePage(later.raw("Первый.vnk")), plain);
        // Another run finds nothing left to do.
        const Result<SealReport> again = Opened().vault.seal(nullptr, kQuickLimits);
        QVERIFY(again.ok());
        // The document saved after the seal was written in the sealed form already, so it does not
        // count as work either.
        QCOMPARE(again.value.total, 0);
        QVERIFY(again.value.wasSealed);
    }

    // Interrupted after the key file and one document: the same password
    // opens the vault and every document, and another run finishes.
    void halfSealedVaultOpensWithTheSamePassword() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeVault(data, kPassword);
        WriteDigitDocument(data + "А.vnk", ToCodePage(QStringLiteral("первый")));
        WriteDigitDocument(data + "Б.vnk", ToCodePage(QStringLiteral("второй")));
        // Repeats by hand the first steps of a seal: the key file is made, then one document is
        // saved in the new form. The verifier stays, as it would after an interruption.
        QVERIFY(SealedVault().createKeyFile(data, kPassword, kQuickLimits).ok());
        QVERIFY(Opened().vault.save("А.vnk", QStringLiteral("первый")).ok());

        Opened s;
        // The key file decides the kind, even while the verifier and an old document are still
        // there; maySeal() tells that work is left.
        QCOMPARE(s.vault.kind(), VaultKind::Sealed);
        QVERIFY(s.vault.maySeal());
        QVERIFY(ReadBytes(data + "А.vnk").startsWith("VNKS"));
        QCOMPARE(s.raw("А.vnk"), QStringLiteral("первый"));
        QVERIFY(!ReadBytes(data + "Б.vnk").startsWith("VNKS"));
        QCOMPARE(s.raw("Б.vnk"), QStringLiteral("второй"));

        // Not yet: the document of the old kind opens with this password alone.
        QCOMPARE(s.vault.passwordChangeAllowed().fault, Fault::SealUnfinished);
        QCOMPARE(s.vault.changePassword(kPassword, "Новый пароль", kQuickLimits).fault,
                 Fault::SealUnfinished);

        const Result<SealReport> finished = s.vault.seal(nullptr, kQuickLimits);
        QVERIFY(finished.ok());
        // Only the second document: the first is sealed already and is not converted again.
        QCOMPARE(finished.value.converted, 1);
        QVERIFY(ReadBytes(data + "Б.vnk").startsWith("VNKS"));
        QCOMPARE(s.raw("Б.vnk"), QStringLiteral("второй"));
        QVERIFY(!QFileInfo::exists(data + kVerifierFile));
    }

    void documentThatWillNotOpenStopsTheSealShort() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeVault(data, kPassword);
        WriteDigitDocument(data + "Свой.vnk", "own");
        // The second line is not made of digits, so this cannot be read as a document of the old
        // kind.
        WriteBytes(data + "Чужой.vnk", "12345\r\nxyz\r\n");
        Opened s;
        const Result<SealReport> sealed = s.vault.seal(nullptr, kQuickLimits);
        // One bad document does not stop the others: the good one is converted and counted in the
        // report, which is filled in even though the result is a fault.
        QCOMPARE(sealed.fault, Fault::DocumentsLeft);
        QVERIFY(sealed.why.contains("Чужой.vnk"));
        QCOMPARE(sealed.value.converted, 1);
        QCOMPARE(ReadBytes(data + "Чужой.vnk"), QByteArray("12345\r\nxyz\r\n"));
        // The verifier has to stay while a document of the old kind remains, so that the seal
        // still counts as unfinished.
        QVERIFY(QFileInfo::exists(data + kVerifierFile));

        QFile::remove(data + "Чужой.vnk");
        QVERIFY(s.vault.seal(nullptr, kQuickLimits).ok());
        QVERIFY(!QFileInfo::exists(data + kVerifierFile));
    }

    void passwordChangeRewrapsTheKeyAlone() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeSealedVault(data, kPassword);
        Opened s;
        QVERIFY(s.vault.save("А.vnk", QStringLiteral("текст ₽")).ok());
        // Taken before any change of password, to show that a refused change leaves the key file
        // as it was and a successful one leaves the document untouched.
        const QByteArray document = ReadBytes(data + "А.vnk");
        const QByteArray keyFile = ReadBytes(KeyFilePath(data));

        QCOMPARE(s.vault.changePassword("Не тот", "Новый пароль", kQuickLimits).fault,
                 Fault::KeyRefused);
        QCOMPARE(ReadBytes(KeyFilePath(data)), keyFile);

        QVERIFY(s.vault.changePassword(kPassword, "Новый пароль ✓", kQuickLimits).ok());
        // The service stays unlocked across the change, so the password it keeps must become the
        // new one as well.
        QCOMPARE(s.state.Password.get(), QStringLiteral("Новый пароль ✓"));
        QCOMPARE(ReadBytes(data + "А.vnk"), document);
        QCOMPARE(s.vault.confirmPassword(kPassword).fault, Fault::KeyRefused);
        // A new service opens the old document bytes with the new password, which works only if
        // the vault key was carried over into the new key file.
        QCOMPARE(Opened("Новый пароль ✓").vault.open("А.vnk").value.text.get(),
                 QStringLiteral("текст ₽"));
    }

    void oldKindCannotChangeItsPassword() {
        TempWorkDir dir;
        MakeVault(dir.dataPath(), kPassword);
        const Opened s;
        // Without a key file there is no wrapped key to wrap again, so the change is refused
        // before any password is asked for.
        QCOMPARE(s.vault.kind(), VaultKind::Digit);
        const Outcome refused = s.vault.passwordChangeAllowed();
        QCOMPARE(refused.fault, Fault::NotSealed);
        QCOMPARE(refused.why, text::NotSealed());
    }

    void newSealedVaultOnlyInAnEmptyPlace_data() {
        QTest::addColumn<QString>("present");
        QTest::newRow("a verifier") << kVerifierFile;
        QTest::newRow("a key file") << kKeyFileName;
        QTest::newRow("a document") << QStringLiteral("Старый.vnk");
    }
    void newSealedVaultOnlyInAnEmptyPlace() {
        QFETCH(QString, present);
        TempWorkDir dir;
        // A single letter is no valid verifier, key file or document. Its presence alone must be
        // enough to refuse a new vault there.
        WriteBytes(dir.dataPath() + present, "x");
        State state;
        VaultService vault(state);
        QCOMPARE(vault.checkNewVault(dir.dataPath(), kPassword, VaultKind::Sealed).fault,
                 Fault::VaultThere);
        // create() has to refuse by itself, whether or not the caller asked checkNewVault() first,
        // and must do so before it writes anything: the file keeps its one byte and no settings
        // file appears.
        QCOMPARE(vault.create(dir.dataPath(), kPassword, VaultKind::Sealed, kQuickLimits).fault,
                 Fault::VaultThere);
        QCOMPARE(ReadBytes(dir.dataPath() + present), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(kSettingsFile));
    }
};

// Provides a QCoreApplication but no graphical one, so the tests run without a display.
QTEST_GUILESS_MAIN(SealedVaultTest)
#include "tst_sealed_vault.moc"
