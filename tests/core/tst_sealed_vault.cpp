// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A sealed vault as a whole: documents of both kinds read as text, every
// character kept, what a stranger's changes to the directory give, sealing a
// vault of the old kind, and changing the password.

#include "core/codepage.h"
#include "core/cryptmod.h"
#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/state.h"
#include "core/vault.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"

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

const ArgonLimits kTestLimits{crypto_pwhash_argon2id_OPSLIMIT_MIN, 1 << 20};
const QString kPassword = QStringLiteral("Тайна 2026");

// A vault of the old kind in `dataPath`, made as the setup window makes it.
void MakeDigitVault(const QString &dataPath, const QString &password = kPassword) {
    ScriptedDialogs dialogs;
    State state;
    QCOMPARE(CreateVault(state, dataPath, password, dataPath + "../vornak.ini").outcome,
             CreateVaultOutcome::Ok);
}

void WriteDigitDocument(const QString &path, const QByteArray &plain,
                        const QString &password = kPassword) {
    WriteBytes(path, EncipherToStoredForm(plain, ToCodePage(password)));
}

SealedVault NewSealedVault(const QString &dataPath, const QString &password = kPassword) {
    SealedVault vault;
    const VaultResult made = vault.create(dataPath, password, kTestLimits);
    if (!made.ok())
        qFatal("cannot make a sealed vault: %s", qPrintable(made.description));
    return vault;
}

// Every byte value once, as a document of the old kind may hold them.
QByteArray AllBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

using Change = std::function<void(const QString &dataPath)>;

void ResumKeyFile(QByteArray &file) {
    crypto_generichash(reinterpret_cast<unsigned char *>(file.data()) + layout::kChecksum,
                       crypto_generichash_BYTES,
                       reinterpret_cast<const unsigned char *>(file.constData()), layout::kChecksum,
                       nullptr, 0);
}

Change SetKeyFileLimit(qsizetype at, quint64 value, bool resum) {
    return [=](const QString &dataPath) {
        QByteArray file = ReadBytes(KeyFilePath(dataPath));
        qToLittleEndian<quint64>(value, reinterpret_cast<unsigned char *>(file.data()) + at);
        if (resum)
            ResumKeyFile(file);
        WriteBytes(KeyFilePath(dataPath), file);
    };
}

// Another vault under the same password, made beside this one.
QString OtherVault(const QString &dataPath) {
    const QString other = dataPath + "../other/";
    QDir().mkpath(other);
    if (!QFileInfo::exists(KeyFilePath(other))) {
        const SealedVault vault = NewSealedVault(other);
        if (!vault.write("Письмо.vnk", QStringLiteral("Чужой текст")).ok())
            qFatal("cannot write the other vault's document");
    }
    return other;
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(VaultOutcome)
Q_DECLARE_METATYPE(TextOutcome)

class SealedVaultTest : public QObject {
    Q_OBJECT
private slots:
    void textsOutsideTheCodePageRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("rouble and check mark") << QStringLiteral("Итого: 1 500 ₽ ✓");
        QTest::newRow("emoji, outside the BMP")
            << QStringLiteral("Готово 😀👍🏽 🇷🇺");
        QTest::newRow("CJK") << QStringLiteral("日本語のテキスト 中文 한국어");
        QTest::newRow("combining marks kept as typed") << QStringLiteral("е\u0308 и ё");
        QTest::newRow("byte order mark and line ends")
            << QStringLiteral("\uFEFFпервая\r\nвторая\nтретья\rчетвертая");
        QTest::newRow("empty") << QString();
        QTest::newRow("two chunks and a bit") << QString(70000, QChar(0x20BD)) + "конец";
    }
    void textsOutsideTheCodePageRoundTrip() {
        QFETCH(QString, text);
        TempWorkDir dir;
        const SealedVault vault = NewSealedVault(dir.dataPath());
        QVERIFY(vault.write("Текст.vnk", text).ok());

        // Opened again from the key file alone, as a later login does.
        SealedVault later;
        QVERIFY(later.unlock(dir.dataPath(), kPassword).ok());
        const DocumentText read = later.read("Текст.vnk");
        QVERIFY2(read.ok(), qPrintable(read.description));
        QCOMPARE(read.kind, StoredKind::Sealed);
        QCOMPARE(read.text, text);
        QCOMPARE(QFile(dir.dataPath() + "Текст.vnk").permissions() & 0x0077, 0);
    }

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
        const SealedVault vault = NewSealedVault(dir.dataPath());
        const QString path = dir.dataPath() + "Старый.vnk";
        if (digit)
            WriteDigitDocument(path, stored);
        else
            WriteBytes(path, stored);
        const DocumentText read = vault.read("Старый.vnk");
        QVERIFY2(read.ok(), qPrintable(read.description));
        QCOMPARE(read.text, text);
    }

    void lockForgetsTheKeys() {
        TempWorkDir dir;
        SealedVault vault = NewSealedVault(dir.dataPath());
        QVERIFY(vault.write("А.vnk", QStringLiteral("текст")).ok());
        vault.lock();
        QVERIFY(!vault.isUnlocked());
        QVERIFY(vault.digitKey().isEmpty());
        QCOMPARE(vault.read("А.vnk").outcome, TextOutcome::NeedsVaultKey);
        QVERIFY(!vault.write("Б.vnk", QStringLiteral("текст")).ok());
        QVERIFY(!QFileInfo::exists(dir.dataPath() + "Б.vnk"));
    }

    // What someone with the directory but without the password can do to it.
    void strangersChanges_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<VaultOutcome>("unlock");
        QTest::addColumn<TextOutcome>("document"); // when the unlock succeeds
        const auto copy = [](const QString &dataPath) {
            const QString other = OtherVault(dataPath);
            QFile::remove(dataPath + "Письмо.vnk");
            QVERIFY(QFile::copy(other + "Письмо.vnk", dataPath + "Письмо.vnk"));
        };
        QTest::newRow("another vault's document copied in")
            << Change(copy) << VaultOutcome::Ok << TextOutcome::Damaged;
        QTest::newRow("another vault's key file, same password")
            << Change([](const QString &dataPath) {
                   QFile::remove(KeyFilePath(dataPath));
                   QVERIFY(QFile::copy(KeyFilePath(OtherVault(dataPath)), KeyFilePath(dataPath)));
               })
            << VaultOutcome::Ok << TextOutcome::Damaged;
        QTest::newRow("key file: passes changed")
            << SetKeyFileLimit(layout::kOpsLimit, 2, false) << VaultOutcome::KeyFileDamaged
            << TextOutcome::Ok;
        QTest::newRow("key file: passes changed, checksum made again")
            << SetKeyFileLimit(layout::kOpsLimit, 2, true) << VaultOutcome::WrongPassword
            << TextOutcome::Ok;
        QTest::newRow("key file: memory lowered, checksum made again")
            << SetKeyFileLimit(layout::kMemLimit, 1 << 16, true) << VaultOutcome::WrongPassword
            << TextOutcome::Ok;
        QTest::newRow("key file: a terabyte of memory")
            << SetKeyFileLimit(layout::kMemLimit, quint64(1) << 40, true)
            << VaultOutcome::AbsurdLimits << TextOutcome::Ok;
        QTest::newRow("key file: no passes") << SetKeyFileLimit(layout::kOpsLimit, 0, true)
                                             << VaultOutcome::AbsurdLimits << TextOutcome::Ok;
        QTest::newRow("key file removed")
            << Change([](const QString &dataPath) { QFile::remove(KeyFilePath(dataPath)); })
            << VaultOutcome::Unreadable << TextOutcome::Ok;
    }
    void strangersChanges() {
        QFETCH(Change, change);
        QFETCH(VaultOutcome, unlock);
        QFETCH(TextOutcome, document);
        TempWorkDir dir;
        {
            const SealedVault vault = NewSealedVault(dir.dataPath());
            QVERIFY(vault.write("Письмо.vnk", QStringLiteral("Свой текст")).ok());
        }
        change(dir.dataPath());
        SealedVault vault;
        const VaultResult unlocked = vault.unlock(dir.dataPath(), kPassword);
        QCOMPARE(unlocked.outcome, unlock);
        if (!unlocked.ok()) {
            QVERIFY(!unlocked.description.isEmpty());
            QVERIFY(!vault.isUnlocked());
            return;
        }
        const DocumentText read = vault.read("Письмо.vnk");
        QCOMPARE(read.outcome, document);
        QVERIFY(read.text.isEmpty());
        QCOMPARE(read.description, texts::DocumentDamaged("Письмо.vnk"));
    }

    void sealKeepsEveryTextAndTheSamePassword() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeDigitVault(data);
        const QByteArray plain =
            ToCodePage(QStringLiteral("Строка один\r\nСтрока два")) + AllBytes();
        WriteDigitDocument(data + "Первый.vnk", plain);
        WriteBytes(data + "Новый.vnk", "\r\n");
        WriteBytes(data + "Пустой.VNK", QByteArray());
        WriteBytes(data + "notes.txt", "не материал");

        QCOMPARE(SealVault(data, "Другой пароль", nullptr, kTestLimits).result.outcome,
                 VaultOutcome::WrongPassword);
        QVERIFY(!QFileInfo::exists(KeyFilePath(data)));

        QList<int> seen;
        const SealOutcome sealed = SealVault(
            data, kPassword, [&](int done, int total) { seen << done << total; }, kTestLimits);
        QVERIFY2(sealed.result.ok(), qPrintable(sealed.result.description));
        QCOMPARE(sealed.converted, 3);
        QCOMPARE(seen, (QList<int>{0, 3, 1, 3, 2, 3, 3, 3}));
        QVERIFY(!QFileInfo::exists(data + kVerifierFile));
        QCOMPARE(ReadBytes(data + "notes.txt"), QByteArray("не материал"));
        QCOMPARE(KindOfVault(data), VaultKind::Sealed);

        SealedVault vault;
        QVERIFY(vault.unlock(data, kPassword).ok());
        const QStringList names{"Первый.vnk", "Новый.vnk", "Пустой.VNK"};
        const QStringList expected{FromCodePage(plain), QString(), QString()};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(DetectStoredKindOfFile(data + names[i]).kind, StoredKind::Sealed);
            QCOMPARE(vault.read(names[i]).text, expected[i]);
        }
        // Every byte of the old kind comes back through the code page.
        QCOMPARE(ToCodePage(vault.read("Первый.vnk").text), plain);
        // A second run finds nothing left to do.
        const SealOutcome again = SealVault(data, kPassword, nullptr, kTestLimits);
        QVERIFY(again.result.ok());
        QCOMPARE(again.total, 0);
    }

    // Interrupted after the key file and one document: the same password
    // opens the vault and every document, and a second run finishes.
    void halfSealedVaultOpensWithTheSamePassword() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeDigitVault(data);
        WriteDigitDocument(data + "А.vnk", ToCodePage(QStringLiteral("первый")));
        WriteDigitDocument(data + "Б.vnk", ToCodePage(QStringLiteral("второй")));
        {
            NewKeyFile made = CreateKeyFile(kPassword, kTestLimits);
            WriteBytes(KeyFilePath(data), made.fileBytes);
            QVERIFY(WriteSealedText(data + "А.vnk", QStringLiteral("первый"), made.vaultKey).ok());
        }
        QCOMPARE(KindOfVault(data), VaultKind::Sealed);
        SealedVault vault;
        QVERIFY(vault.unlock(data, kPassword).ok());
        QCOMPARE(vault.read("А.vnk").text, QStringLiteral("первый"));
        const DocumentText old = vault.read("Б.vnk");
        QCOMPARE(old.kind, StoredKind::DigitLines);
        QCOMPARE(old.text, QStringLiteral("второй"));

        // Not yet: the document of the old kind opens with this password alone.
        QCOMPARE(ChangeSealedPassword(data, kPassword, "Новый пароль", kTestLimits).outcome,
                 VaultOutcome::Unfinished);

        const SealOutcome finished = SealVault(data, kPassword, nullptr, kTestLimits);
        QVERIFY(finished.result.ok());
        QCOMPARE(finished.converted, 1);
        QCOMPARE(vault.read("Б.vnk").kind, StoredKind::Sealed);
        QCOMPARE(vault.read("Б.vnk").text, QStringLiteral("второй"));
        QVERIFY(!QFileInfo::exists(data + kVerifierFile));
    }

    void documentThatWillNotOpenStopsTheSealShort() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        MakeDigitVault(data);
        WriteDigitDocument(data + "Свой.vnk", "own");
        WriteBytes(data + "Чужой.vnk", "12345\r\nxyz\r\n");
        const SealOutcome sealed = SealVault(data, kPassword, nullptr, kTestLimits);
        QCOMPARE(sealed.result.outcome, VaultOutcome::DocumentsLeft);
        QVERIFY(sealed.result.description.contains("Чужой.vnk"));
        QCOMPARE(sealed.converted, 1);
        QCOMPARE(ReadBytes(data + "Чужой.vnk"), QByteArray("12345\r\nxyz\r\n"));
        QVERIFY(QFileInfo::exists(data + kVerifierFile));

        QFile::remove(data + "Чужой.vnk");
        QVERIFY(SealVault(data, kPassword, nullptr, kTestLimits).result.ok());
        QVERIFY(!QFileInfo::exists(data + kVerifierFile));
    }

    void passwordChangeRewrapsTheKeyAlone() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        {
            const SealedVault vault = NewSealedVault(data);
            QVERIFY(vault.write("А.vnk", QStringLiteral("текст ₽")).ok());
        }
        const QByteArray document = ReadBytes(data + "А.vnk");
        const QByteArray keyFile = ReadBytes(KeyFilePath(data));

        QCOMPARE(ChangeSealedPassword(data, "Не тот", "Новый пароль", kTestLimits).outcome,
                 VaultOutcome::WrongPassword);
        QCOMPARE(ReadBytes(KeyFilePath(data)), keyFile);

        QVERIFY(ChangeSealedPassword(data, kPassword, "Новый пароль ✓", kTestLimits).ok());
        QCOMPARE(ReadBytes(data + "А.vnk"), document);
        SealedVault vault;
        QCOMPARE(vault.unlock(data, kPassword).outcome, VaultOutcome::WrongPassword);
        QVERIFY(vault.unlock(data, "Новый пароль ✓").ok());
        QCOMPARE(vault.read("А.vnk").text, QStringLiteral("текст ₽"));
    }

    void oldKindCannotChangeItsPassword() {
        TempWorkDir dir;
        MakeDigitVault(dir.dataPath());
        const VaultResult refused = PasswordChangeAllowed(dir.dataPath());
        QCOMPARE(refused.outcome, VaultOutcome::NotSealed);
        QCOMPARE(refused.description, texts::NotSealed());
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
        WriteBytes(dir.dataPath() + present, "x");
        SealedVault vault;
        QCOMPARE(vault.create(dir.dataPath(), kPassword, kTestLimits).outcome,
                 VaultOutcome::VaultAlreadyThere);
        QCOMPARE(ReadBytes(dir.dataPath() + present), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(SealedVaultTest)
#include "tst_sealed_vault.moc"
