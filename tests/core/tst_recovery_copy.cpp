// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The copy of unsaved text: enciphered in the vault's own form, private,
// outside the data directory, and never taken for another vault's.
#include "core/vault/recovery_copy.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ 2026");
const QString kText =
    QStringLiteral("Несохранённый текст\r\nс ₽ и ✓ в конце");

int Mode(const QString &path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// A vault in `dataPath` of the working directory, unlocked.
struct OpenVault {
    State state;
    VaultService vault;
    OpenVault(const QString &dataPath, bool sealedVault, const QString &ini = kSettingsFile)
        : vault(state, ini) {
        QDir().mkpath(dataPath);
        if (sealedVault)
            MakeSealedVault(dataPath, kPassword, ini);
        else
            MakeVault(dataPath, kPassword, ini);
        if (!vault.unlock(kPassword).ok())
            qFatal("not unlocked");
    }
};

RecoveredText Copy(const QString &name, const QString &text) {
    RecoveredText copy;
    copy.name = name;
    copy.text = text;
    copy.written = QDateTime::currentDateTime();
    copy.onDisk = {true, 1, 2, 3, 4, 5};
    copy.kind = TextEncoding::Utf8;
    return copy;
}

} // namespace

class RecoveryCopyTest : public QObject {
    Q_OBJECT
private slots:
    void writtenAndReadBack_data() {
        QTest::addColumn<bool>("sealedVault");
        QTest::newRow("old kind") << false;
        QTest::newRow("sealed") << true;
    }
    void writtenAndReadBack() {
        QFETCH(bool, sealedVault);
        TempWorkDir dir;
        const QString state = QDir::currentPath() + "/state";
        OpenVault v(dir.dataPath(), sealedVault);
        const RecoveryCopy recovery(v.vault);
        QVERIFY(!recovery.read());
        const RecoveredText written = Copy("заметки.vnk", kText);
        QVERIFY(recovery.write(written).ok());

        // In the state directory, private, and no plain text in it.
        QVERIFY(recovery.path().startsWith(state + "/vornak/"));
        QCOMPARE(Mode(state + "/vornak"), 0700);
        QCOMPARE(Mode(recovery.path()), 0600);
        QVERIFY(!ReadBytes(recovery.path()).contains(kText.left(5).toUtf8()));
        QVERIFY(!ReadBytes(recovery.path()).contains("заметки"));
        QCOMPARE(QDir(dir.dataPath()).entryList(QDir::Files | QDir::Hidden).filter("unsaved"),
                 QStringList());

        const std::optional<RecoveredText> read = recovery.read();
        QVERIFY(read);
        QCOMPARE(read->name, written.name);
        QCOMPARE(read->text.get(), kText); // every character, also in a vault of the old kind
        QCOMPARE(read->written.toMSecsSinceEpoch(), written.written.toMSecsSinceEpoch());
        QCOMPARE(read->onDisk, written.onDisk);
        QCOMPARE(read->kind, TextEncoding::Utf8);

        // A second copy replaces the first; removed, there is none.
        QVERIFY(recovery.write(Copy("заметки.vnk", "позже")).ok());
        QCOMPARE(recovery.read()->text.get(), "позже");
        recovery.remove();
        QVERIFY(!recovery.read());
        QVERIFY(!QFile::exists(recovery.path()));
    }

    // Two vaults under one password: each has its own file, and a copy of
    // one put in the other's place is not taken; nor is the copy of a vault
    // made anew in the same directory.
    void neverAnotherVaultsCopy() {
        TempWorkDir dir;
        OpenVault first(QDir::currentPath() + "/first/", false, "first.ini");
        OpenVault second(QDir::currentPath() + "/second/", false, "second.ini");
        const RecoveryCopy one(first.vault), other(second.vault);
        QVERIFY(one.path() != other.path());
        QVERIFY(one.write(Copy("a.vnk", "первое")).ok());
        QVERIFY(!other.read());
        QVERIFY(QFile::copy(one.path(), other.path()));
        QVERIFY(!other.read());
        QCOMPARE(one.read()->text.get(), "первое");

        // The first vault's directory made anew: another vault at the same path.
        const QString oldCopy = one.path();
        QVERIFY(QDir(QDir::currentPath() + "/first").removeRecursively());
        OpenVault again(QDir::currentPath() + "/first/", false, "first.ini");
        const RecoveryCopy anew(again.vault);
        QVERIFY(anew.path() != oldCopy);
        QVERIFY(QFile::copy(oldCopy, anew.path()));
        QVERIFY(!anew.read());
    }
};

QTEST_GUILESS_MAIN(RecoveryCopyTest)
#include "tst_recovery_copy.moc"
