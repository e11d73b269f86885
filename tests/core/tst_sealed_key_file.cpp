// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sealed/key_file.h"
#include "core/vault/document_list.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QTest>
#include <QtEndian>

#include <sodium.h>

#include <functional>

using namespace vornak;
using namespace vornak::sealed;
using namespace vornak::test;
namespace layout = vornak::sealed::key_file_layout;

namespace {

// The cheapest check libsodium allows: tests run hundreds of them.
const ArgonLimits kTestLimits{crypto_pwhash_argon2id_OPSLIMIT_MIN,
                              crypto_pwhash_argon2id_MEMLIMIT_MIN};
// The rouble sign, check mark and emoji do not fit a single-byte Cyrillic code page, and the emoji
// is a surrogate pair in UTF-16. A conversion that replaced them with question marks would make
// this password equal to "Тайна ? ? ?", which is among the wrong ones tried below.
const QString kPassword = QStringLiteral("Тайна ₽ ✓ 😀");

using Change = std::function<void(QByteArray &)>;

// The checksum as the file carries it, made again after a change, so that
// only the tag stands between the change and the vault key.
void Resum(QByteArray &file) {
    // The hash covers the bytes before kChecksum and is written from kChecksum on, so input and
    // output do not overlap. The file must still have its full length here, or the write would run
    // past its end.
    crypto_generichash(reinterpret_cast<unsigned char *>(file.data()) + layout::kChecksum,
                       crypto_generichash_BYTES,
                       reinterpret_cast<const unsigned char *>(file.constData()), layout::kChecksum,
                       nullptr, 0);
}

// Flipping the lowest bit changes the byte whatever it held, which a fixed value could not promise
// for the random salt, nonce and wrapped key. The lambda captures by value because it is kept in a
// table row and runs long after this call has returned.
Change Flip(qsizetype at, bool resum = false) {
    return [=](QByteArray &file) {
        file[at] = char(file[at] ^ 0x01);
        if (resum)
            Resum(file);
    };
}

// Overwrites the eight bytes from `at` with a little-endian number, the form in which the file
// holds both limits. The checksum is made again only after the write, since it covers the limits
// too; with resum false it stays the old one and no longer fits.
Change SetLimit(qsizetype at, quint64 value, bool resum) {
    return [=](QByteArray &file) {
        qToLittleEndian<quint64>(value, reinterpret_cast<unsigned char *>(file.data()) + at);
        if (resum)
            Resum(file);
    };
}

// Gives a key file under the cheap test limits. QVERIFY cannot be used in a function that returns
// a value, because it leaves with a bare return, so a failure here ends the whole run through
// qFatal.
NewKeyFile MadeKeyFile(const QString &password = kPassword) {
    Result<NewKeyFile> made = CreateKeyFile(password, kTestLimits);
    if (!made.ok())
        qFatal("cannot create a key file: %s", qPrintable(made.why));
    // A member of a local object is not moved on return by itself, so std::move is needed to hand
    // the key buffer over instead of copying it.
    return std::move(made.value);
}

} // namespace

// Change and Fault travel through the test table as metatypes; without these declarations
// addColumn and QFETCH would not compile for them.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(vornak::Fault)

class SealedKeyFileTest : public QObject {
    Q_OBJECT
private slots:
    void createdFileOpensWithItsPasswordOnly() {
        const NewKeyFile made = MadeKeyFile();
        QCOMPARE(made.vaultKey.size(), kVaultKeyBytes);
        QCOMPARE(made.fileBytes.size(), layout::kSize);
        // The magic is 18 bytes, 0 to 17, ending in the line feed, and the version byte 1 follows
        // at offset 18. The rows of changedFileIsRefused count on these offsets.
        QVERIFY(made.fileBytes.startsWith("VORNAK-SEALED-KEY\n\x01"));
        // The limits can be read without a password, since they are needed before any key can be
        // derived from one.
        const Result<ArgonLimits> inspected = InspectKeyFile(made.fileBytes);
        QVERIFY(inspected.ok());
        QCOMPARE(inspected.value.opsLimit, kTestLimits.opsLimit);
        QCOMPARE(inspected.value.memLimit, kTestLimits.memLimit);

        const Result<SecureBuffer> unlocked = UnlockKeyFile(made.fileBytes, kPassword);
        QCOMPARE(unlocked.fault, Fault::None);
        QVERIFY(unlocked.value == made.vaultKey);

        // Near misses: the end missing, the first letter in lower case, nothing at all, a trailing
        // space, and what a lossy conversion would leave. The fault has to be KeyRefused and not
        // Damaged, because the file itself is whole.
        for (const QString &wrong :
             {QStringLiteral("Тайна ₽ ✓"), QStringLiteral("тайна ₽ ✓ 😀"),
              QString(), kPassword + QLatin1Char(' '), QStringLiteral("Тайна ? ? ?")}) {
            const Result<SecureBuffer> refused = UnlockKeyFile(made.fileBytes, wrong);
            QCOMPARE(refused.fault, Fault::KeyRefused);
            QVERIFY(refused.value.isEmpty());
            QVERIFY(!refused.why.isEmpty());
        }
    }

    // Password and limits are the same for both files, so only fresh random bytes can make them
    // differ. Key, salt and nonce are compared one by one, as a fixed value in one of them would
    // not show in the others.
    void twoVaultsNeverShareAKeyOrASalt() {
        const NewKeyFile a = MadeKeyFile(), b = MadeKeyFile();
        QVERIFY(!(a.vaultKey == b.vaultKey));
        QVERIFY(a.fileBytes.mid(layout::kSalt, 16) != b.fileBytes.mid(layout::kSalt, 16));
        QVERIFY(a.fileBytes.mid(layout::kNonce, 24) != b.fileBytes.mid(layout::kNonce, 24));
    }

    // A password typed as letter and combining mark on one keyboard and as
    // one precomposed letter on another is the same password.
    void passwordIsComparedInItsComposedForm() {
        const QString composed = QStringLiteral("Йожик\u00e9");
        const QString decomposed = QStringLiteral("И\u0306ожикe\u0301");
        // Guards the test itself: QString compares code units without composing them, so this
        // fails if the two literals ever become the same sequence and the checks below stop
        // proving anything.
        QVERIFY(composed != decomposed);
        // Made from the decomposed form on purpose. If only unlocking composed the password,
        // neither form would open this file; if only creation did, the decomposed form would be
        // refused.
        const NewKeyFile made = MadeKeyFile(decomposed);
        QCOMPARE(UnlockKeyFile(made.fileBytes, composed).fault, Fault::None);
        QCOMPARE(UnlockKeyFile(made.fileBytes, decomposed).fault, Fault::None);
        // The marks are composed with their letters, not dropped: the bare letters are another
        // password.
        QCOMPARE(UnlockKeyFile(made.fileBytes, QStringLiteral("Иожикe")).fault, Fault::KeyRefused);
    }

    // The rows also fix the order of the checks. Those without a new checksum that still expect
    // UnknownVersion or AbsurdLimits show that version and limits are judged before the checksum,
    // and those with a new checksum that expect KeyRefused show that the tag comes last.
    void changedFileIsRefused_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Fault>("outcome");
        const auto damaged = Fault::Damaged;
        const auto wrong = Fault::KeyRefused;
        const auto absurd = Fault::AbsurdLimits;
        QTest::newRow("magic, first byte") << Flip(0) << damaged;
        QTest::newRow("magic, line end") << Flip(17) << damaged;
        QTest::newRow("version 0")
            << Change([](QByteArray &f) { f[18] = 0; }) << Fault::UnknownVersion;
        QTest::newRow("version 2")
            << Change([](QByteArray &f) { f[18] = 2; }) << Fault::UnknownVersion;
        QTest::newRow("salt") << Flip(layout::kSalt + 7) << damaged;
        // Two passes and 16384 bytes are both acceptable limits, so these two rows get past the
        // limit check and are stopped by the checksum, which was left as it was.
        QTest::newRow("passes") << SetLimit(layout::kOpsLimit, 2, false) << damaged;
        QTest::newRow("memory") << SetLimit(layout::kMemLimit, 16384, false) << damaged;
        QTest::newRow("nonce") << Flip(layout::kNonce + 3) << damaged;
        QTest::newRow("wrapped key") << Flip(layout::kWrappedKey) << damaged;
        // The tag takes the 16 bytes just before the checksum: kChecksum - 1 is its last byte, and
        // kChecksum - 16, used further down, its first.
        QTest::newRow("tag") << Flip(layout::kChecksum - 1) << damaged;
        QTest::newRow("checksum") << Flip(layout::kSize - 1) << damaged;
        QTest::newRow("one byte cut off") << Change([](QByteArray &f) { f.chop(1); }) << damaged;
        QTest::newRow("only the magic and version")
            << Change([](QByteArray &f) { f.truncate(19); }) << damaged;
        QTest::newRow("only part of the magic")
            << Change([](QByteArray &f) { f.truncate(10); }) << damaged;
        QTest::newRow("empty") << Change([](QByteArray &f) { f.clear(); }) << damaged;
        // The length must match exactly. Here, and in the doubled file below, the first kSize
        // bytes are still a valid key file, and that is not enough.
        QTest::newRow("one byte appended")
            << Change([](QByteArray &f) { f.append('\n'); }) << damaged;
        QTest::newRow("twice over") << Change([](QByteArray &f) { f += f; }) << damaged;
        // With the checksum made again, the tag refuses each change.
        QTest::newRow("salt, checksum made again") << Flip(layout::kSalt, true) << wrong;
        // Other limits derive another key from the right password, so the wrapped key no longer
        // opens. The result is the same KeyRefused a wrong password gives.
        QTest::newRow("passes, checksum made again")
            << SetLimit(layout::kOpsLimit, 2, true) << wrong;
        QTest::newRow("memory, checksum made again")
            << SetLimit(layout::kMemLimit, 16384, true) << wrong;
        QTest::newRow("nonce, checksum made again") << Flip(layout::kNonce, true) << wrong;
        QTest::newRow("wrapped key, checksum made again")
            << Flip(layout::kWrappedKey + 31, true) << wrong;
        QTest::newRow("tag, checksum made again") << Flip(layout::kChecksum - 16, true) << wrong;
        // Refused before any derivation, checksum or not: trying one of these
        // would take hours or exhaust the memory.
        QTest::newRow("memory 0") << SetLimit(layout::kMemLimit, 0, true) << absurd;
        QTest::newRow("memory below the minimum")
            << SetLimit(layout::kMemLimit, crypto_pwhash_argon2id_MEMLIMIT_MIN - 1, true) << absurd;
        // The cast comes before the shift because 8 << 30 does not fit an int.
        QTest::newRow("memory 8 GiB")
            << SetLimit(layout::kMemLimit, quint64(8) << 30, true) << absurd;
        QTest::newRow("memory 2^63")
            << SetLimit(layout::kMemLimit, quint64(1) << 63, false) << absurd;
        QTest::newRow("memory 2^64 - 1")
            << SetLimit(layout::kMemLimit, ~quint64(0), true) << absurd;
        QTest::newRow("passes 0") << SetLimit(layout::kOpsLimit, 0, true) << absurd;
        // 2^32 would turn into 0 if it were cut to 32 bits anywhere on the way, so the limit has
        // to be judged in its full 64 bits.
        QTest::newRow("passes 2^32")
            << SetLimit(layout::kOpsLimit, quint64(1) << 32, true) << absurd;
        QTest::newRow("passes 2^64 - 1")
            << SetLimit(layout::kOpsLimit, ~quint64(0), false) << absurd;
        // Aimed at the two limits together: 64 passes over 2^30 bytes make 2^36 bytes of work.
        // Only the second call makes the checksum again, after both values are in place.
        QTest::newRow("64 passes over 1 GiB") << Change([](QByteArray &f) {
            SetLimit(layout::kOpsLimit, 64, false)(f);
            SetLimit(layout::kMemLimit, quint64(1) << 30, true)(f);
        }) << absurd;
    }
    void changedFileIsRefused() {
        QFETCH(Change, change);
        QFETCH(Fault, outcome);
        const NewKeyFile made = MadeKeyFile();
        QByteArray file = made.fileBytes;
        change(file);
        const Result<SecureBuffer> unlocked = UnlockKeyFile(file, kPassword);
        QCOMPARE(unlocked.fault, outcome);
        QVERIFY(unlocked.value.isEmpty());
        QVERIFY(!unlocked.why.isEmpty());
        // Rewrapping has to open the file first, so with the right old password it must stop at
        // the same fault as unlocking and never wrap anything from a changed file.
        QCOMPARE(RewrapKeyFile(file, kPassword, QStringLiteral("новый"), kTestLimits).fault,
                 outcome);
    }

    void absurdLimitsAreNeverWritten() {
        // No passes, no memory, and the largest number there is. Creation must apply the limit
        // check as well as unlocking, or it could write a file that nobody can open again.
        for (const ArgonLimits limits : {ArgonLimits{0, kTestLimits.memLimit}, ArgonLimits{1, 0},
                                         ArgonLimits{1, ~quint64(0)}}) {
            const Result<NewKeyFile> made = CreateKeyFile(kPassword, limits);
            QCOMPARE(made.fault, Fault::AbsurdLimits);
            QVERIFY(made.value.fileBytes.isEmpty());
            QVERIFY(made.value.vaultKey.isEmpty());
        }
    }

    // The caller's bounds decide what counts as absurd.
    void boundsAreTheCallers() {
        const NewKeyFile made = MadeKeyFile();
        LimitBounds tight;
        tight.maxMemory = kTestLimits.memLimit - 1;
        QCOMPARE(UnlockKeyFile(made.fileBytes, kPassword, tight).fault, Fault::AbsurdLimits);
        // Back to the default bounds, so that from here on only maxWork can cause the refusal.
        tight = LimitBounds();
        // Work is memory times passes. The bound is first one below what the file asks for, which
        // is refused, then raised by one to exactly that product, which is accepted: the bound is
        // inclusive.
        tight.maxWork = kTestLimits.memLimit * kTestLimits.opsLimit - 1;
        QCOMPARE(UnlockKeyFile(made.fileBytes, kPassword, tight).fault, Fault::AbsurdLimits);
        tight.maxWork += 1;
        QCOMPARE(UnlockKeyFile(made.fileBytes, kPassword, tight).fault, Fault::None);

        // Whatever the caller allows, never more memory than the machine has.
        const LimitBounds loose{~quint64(0), ~quint64(0), ~quint64(0)};
        QByteArray file = made.fileBytes;
        // Just 4096 bytes more than the machine has, with a fitting checksum, so that neither the
        // caller's bounds nor the checksum can be the reason for the refusal.
        SetLimit(layout::kMemLimit, PhysicalMemory() + 4096, true)(file);
        QCOMPARE(UnlockKeyFile(file, kPassword, loose).fault, Fault::AbsurdLimits);
    }

    void rewrapKeepsTheVaultKeyUnderTheNewPassword() {
        const NewKeyFile made = MadeKeyFile();
        const QString newPassword = QStringLiteral("Новый пароль 中文");
        // Both limits differ from those of the first file, so the check on the rewrapped file
        // tells the new ones from the old ones carried over.
        const ArgonLimits newLimits{2, 2 * kTestLimits.memLimit};
        const Result<QByteArray> rewrapped =
            RewrapKeyFile(made.fileBytes, kPassword, newPassword, newLimits);
        QCOMPARE(rewrapped.fault, Fault::None);
        QCOMPARE(rewrapped.value.size(), layout::kSize);
        QVERIFY(rewrapped.value.mid(layout::kSalt, 16) != made.fileBytes.mid(layout::kSalt, 16));
        QCOMPARE(InspectKeyFile(rewrapped.value).value.memLimit, newLimits.memLimit);

        const Result<SecureBuffer> unlocked = UnlockKeyFile(rewrapped.value, newPassword);
        QCOMPARE(unlocked.fault, Fault::None);
        // The vault key itself must survive the change of password, because documents sealed under
        // it are not written again.
        QVERIFY(unlocked.value == made.vaultKey);
        QCOMPARE(UnlockKeyFile(rewrapped.value, kPassword).fault, Fault::KeyRefused);
        // The old bytes are the caller's to replace; they still open as before.
        QCOMPARE(UnlockKeyFile(made.fileBytes, kPassword).fault, Fault::None);

        // The new password never opened the old bytes, so as the old password it is refused, and
        // no half-made file comes back.
        const Result<QByteArray> refused =
            RewrapKeyFile(made.fileBytes, newPassword, kPassword, kTestLimits);
        QCOMPARE(refused.fault, Fault::KeyRefused);
        QVERIFY(refused.value.isEmpty());
    }

    // The one test with the limits every vault gets (it takes about half a
    // second): they are stored, they open, and they stay at least as costly
    // as libsodium's "moderate" level.
    void defaultLimitsAreStoredAndOpen() {
        const ArgonLimits limits = DefaultLimits();
        QVERIFY(limits.opsLimit >= crypto_pwhash_argon2id_OPSLIMIT_MODERATE);
        QVERIFY(limits.memLimit >= crypto_pwhash_argon2id_MEMLIMIT_MODERATE);
        const Result<NewKeyFile> created = CreateKeyFile(kPassword);
        QCOMPARE(created.fault, Fault::None);
        // Only a reference: `created` owns the key and the bytes and lives until the end of the
        // test.
        const NewKeyFile &made = created.value;
        const Result<ArgonLimits> inspected = InspectKeyFile(made.fileBytes);
        QCOMPARE(inspected.value.opsLimit, limits.opsLimit);
        QCOMPARE(inspected.value.memLimit, limits.memLimit);
        const Result<SecureBuffer> unlocked = UnlockKeyFile(made.fileBytes, kPassword);
        QCOMPARE(unlocked.fault, Fault::None);
        QVERIFY(unlocked.value == made.vaultKey);
    }

    void readKeyFile() {
        TempWorkDir dir;
        const QString path = dir.dataPath() + kKeyFileName;
        // Three ways a read can fail: the file is not there yet, the path is a directory, and the
        // path is a device that never ends, where reading up to the end would not return.
        QCOMPARE(ReadKeyFile(path).fault, Fault::ReadFailed);
        QCOMPARE(ReadKeyFile(dir.path()).fault, Fault::ReadFailed);
        QCOMPARE(ReadKeyFile(QStringLiteral("/dev/zero")).fault, Fault::ReadFailed);

        const NewKeyFile made = MadeKeyFile();
        WriteBytes(path, made.fileBytes);
        const Result<QByteArray> read = ReadKeyFile(path);
        QCOMPARE(read.fault, Fault::None);
        QCOMPARE(read.value, made.fileBytes);

        // A regular file of 1 MiB can be read, so its wrong size counts as damage and not as a
        // failed read.
        WriteBytes(path, QByteArray(1 << 20, 'x'));
        QCOMPARE(ReadKeyFile(path).fault, Fault::Damaged);
    }

    void keyFileIsNotListedAsADocument() {
        TempWorkDir dir;
        WriteBytes(dir.dataPath() + kKeyFileName, MadeKeyFile().fileBytes);
        // An empty file is enough to be listed as a document, so the key file beside it is left
        // out for what it is, not because the listing is empty.
        WriteBytes(dir.dataPath() + QStringLiteral("Заметки.vnk"), QByteArray());
        const Result<vornak::DocumentNames> list = vornak::ListDocuments(dir.dataPath());
        QVERIFY(list.ok());
        QCOMPARE(list.value.names, QStringList{QStringLiteral("Заметки.vnk")});
    }
};

// Runs without an application object, so nothing tested here may depend on QCoreApplication or an
// event loop.
QTEST_APPLESS_MAIN(SealedKeyFileTest)
#include "tst_sealed_key_file.moc"
