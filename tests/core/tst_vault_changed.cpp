// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A vault changed by another computer (through a shared folder) while this
// program is logged in: sealed, or its password changed. Nothing is written
// the old way, nothing under a retired key; a login again goes on.

#include "core/sealed/sealed_document.h"
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QFile>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Тайна 2026");
const QString kNewPassword = QStringLiteral("Новый пароль 1");

enum class Elsewhere {
    Sealed,
    SealedAndPasswordChanged,
    PasswordChanged,
    KeyFileRewrittenTheSame,
    VerifierRewrittenTheSame,
    VerifierGone, // the seal's last step came before its key file
};

// Another computer's program on the same folder.
void DoElsewhere(Elsewhere what) {
    State state;
    VaultService other(state);
    if (!other.unlock(kPassword).ok())
        qFatal("the other computer cannot log in");
    const QString key = state.DataPath + QStringLiteral("vault.key");
    const QString verifier = state.DataPath + kVerifierFile;
    switch (what) {
    case Elsewhere::Sealed:
        QVERIFY(other.seal(nullptr, kQuickLimits).ok());
        break;
    case Elsewhere::SealedAndPasswordChanged:
        QVERIFY(other.seal(nullptr, kQuickLimits).ok());
        [[fallthrough]];
    case Elsewhere::PasswordChanged:
        QVERIFY(other.changePassword(kPassword, kNewPassword, kQuickLimits).ok());
        break;
    case Elsewhere::KeyFileRewrittenTheSame: {
        const QByteArray same = ReadBytes(key);
        QFile::remove(key);
        WriteBytes(key, same);
        break;
    }
    case Elsewhere::VerifierRewrittenTheSame: {
        const QByteArray same = ReadBytes(verifier);
        QFile::remove(verifier);
        WriteBytes(verifier, same);
        break;
    }
    case Elsewhere::VerifierGone:
        QVERIFY(QFile::remove(verifier));
        break;
    }
}

bool StoredSealed(const QString &path) {
    return sealed::DetectStoredKind(ReadBytes(path).left(8)) == sealed::StoredKind::Sealed;
}

} // namespace

class VaultChangedTest : public QObject {
    Q_OBJECT
private slots:
    void aVaultChangedElsewhere_data() {
        QTest::addColumn<bool>("startSealed");
        QTest::addColumn<int>("elsewhere");
        QTest::addColumn<bool>("changed"); // the next save is refused
        QTest::addColumn<QString>("nowPassword");
        QTest::addColumn<bool>("duringLogin"); // while the password is checked
        QTest::newRow("sealed there")
            << false << int(Elsewhere::Sealed) << true << kPassword << false;
        QTest::newRow("sealed there, password changed")
            << false << int(Elsewhere::SealedAndPasswordChanged) << true << kNewPassword << false;
        QTest::newRow("sealed vault's password changed there")
            << true << int(Elsewhere::PasswordChanged) << true << kNewPassword << false;
        QTest::newRow("key file written again, the same")
            << true << int(Elsewhere::KeyFileRewrittenTheSame) << false << kPassword << false;
        QTest::newRow("verifier written again, the same")
            << false << int(Elsewhere::VerifierRewrittenTheSame) << false << kPassword << false;
        QTest::newRow("verifier gone")
            << false << int(Elsewhere::VerifierGone) << true << kPassword << false;
        QTest::newRow("sealed vault's password changed there during the login's check")
            << true << int(Elsewhere::PasswordChanged) << true << kNewPassword << true;
        QTest::newRow("verifier written again, the same, during the login's check")
            << false << int(Elsewhere::VerifierRewrittenTheSame) << false << kPassword << true;
    }
    void aVaultChangedElsewhere() {
        QFETCH(bool, startSealed);
        QFETCH(int, elsewhere);
        QFETCH(bool, changed);
        QFETCH(QString, nowPassword);
        QFETCH(bool, duringLogin);
        TempWorkDir dir;
        {
            State state;
            VaultService maker(state);
            QVERIFY(maker
                        .create(dir.dataPath(), kPassword,
                                startSealed ? VaultKind::Sealed : VaultKind::Digit, kQuickLimits)
                        .ok());
        }
        State state;
        VaultService here(state);
        QVERIFY(here.unlock(kPassword).ok());
        QVERIFY(here.save("a.vnk", "первый текст").ok());
        QCOMPARE(here.open("a.vnk").value.text, "первый текст");

        if (duringLogin) {
            // Logged in again: the other computer's change lands between
            // the password's check and its acceptance.
            here.lock();
            PasswordChecked checked = here.checkPassword(kPassword);
            DoElsewhere(Elsewhere(elsewhere));
            QVERIFY(here.acceptPassword(std::move(checked)).ok());
        } else {
            DoElsewhere(Elsewhere(elsewhere));
        }
        const QByteArray there = ReadBytes(dir.dataPath() + "a.vnk");
        const Outcome saved = here.save("a.vnk", "второй текст");
        if (!changed) {
            QVERIFY(saved.ok());
            QCOMPARE(here.open("a.vnk").value.text, "второй текст");
            return;
        }
        QCOMPARE(saved.fault, Fault::VaultChanged);
        QCOMPARE(ReadBytes(dir.dataPath() + "a.vnk"), there);
        QCOMPARE(here.write("b.vnk", OnePiece("x"), TextEncoding::Utf8).fault, Fault::VaultChanged);
        QCOMPARE(here.createEmpty("c.vnk").fault, Fault::VaultChanged);
        QVERIFY(!QFile::exists(dir.dataPath() + "b.vnk"));
        QVERIFY(!QFile::exists(dir.dataPath() + "c.vnk"));
        // A document sealed meanwhile is no "sealed document in a vault that
        // is not": the vault changed.
        if (!startSealed && elsewhere != int(Elsewhere::VerifierGone))
            QCOMPARE(here.open("a.vnk").fault, Fault::VaultChanged);

        // The login again, with the password the vault has now.
        if (nowPassword != kPassword)
            QVERIFY(!here.unlock(kPassword).ok());
        if (elsewhere == int(Elsewhere::VerifierGone))
            return; // no vault to log in to: the setup follows
        QVERIFY(here.unlock(nowPassword).ok());
        QVERIFY(here.save("a.vnk", "второй текст").ok());
        QVERIFY(StoredSealed(dir.dataPath() + "a.vnk"));
        State anotherState;
        VaultService another(anotherState);
        QVERIFY(another.unlock(nowPassword).ok());
        QCOMPARE(another.open("a.vnk").value.text, "второй текст");
    }
};

QTEST_GUILESS_MAIN(VaultChangedTest)
#include "tst_vault_changed.moc"
