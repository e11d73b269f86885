// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault service as both front ends use it: each operation's outcome says
// what failed, and the documents' rules hold whatever asks.
#include "core/text/codepage.h"
#include "core/vault/vault_service.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ 2026");

// A vault made in a fresh working directory, its service unlocked.
struct Unlocked {
    TempWorkDir dir;
    State state;
    VaultService vault{state};
    Unlocked() {
        if (!vault.create(dir.dataPath(), kPassword).ok() || !vault.unlock(kPassword).ok())
            qFatal("no vault");
    }
    QString read(const QString &name) const {
        const Result<OpenedDocument> opened = vault.open(name);
        // A copy of its own: the opened text is wiped when it goes.
        return opened.ok() ? QString(opened.value.text.get().constData(), opened.value.text.size())
                           : QStringLiteral("<failed>");
    }
    QString file(const QString &name) const { return dir.dataPath() + name; }
};

} // namespace

class VaultServiceTest : public QObject {
    Q_OBJECT
private slots:
    void unlock_data() {
        QTest::addColumn<QString>("change"); // what is done to the vault first
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("unexpected");
        QTest::newRow("right") << "" << kPassword << int(Fault::None) << false;
        QTest::newRow("wrong") << ""
                               << "Ключ 2027" << int(Fault::WrongPassword) << false;
        QTest::newRow("no verifier")
            << "remove verifier" << kPassword << int(Fault::NoVault) << false;
        QTest::newRow("empty verifier")
            << "empty verifier" << kPassword << int(Fault::WrongPassword) << true;
        QTest::newRow("no settings")
            << "remove settings" << kPassword << int(Fault::WrongPath) << false;
        QTest::newRow("character outside the code page")
            << ""
            << "ключ✓" << int(Fault::BadPasswordCharacter) << false;
    }
    void unlock() {
        QFETCH(QString, change);
        QFETCH(QString, password);
        QFETCH(int, fault);
        QFETCH(bool, unexpected);
        Unlocked s;
        ScriptedDialogs boxes; // the service shows nothing
        if (change == "remove verifier") {
            QVERIFY(QFile::remove(s.dir.dataPath() + kVerifierFile));
            WriteBytes(s.dir.dataPath() + "a.vnk", "\r\n"); // not an empty directory
        }
        if (change == "empty verifier")
            QVERIFY(QFile(s.dir.dataPath() + kVerifierFile).resize(0));
        if (change == "remove settings")
            QVERIFY(QFile::remove(kSettingsFile));
        const Outcome outcome = s.vault.unlock(password);
        QCOMPARE(int(outcome.fault), fault);
        QCOMPARE(outcome.unexpected.happened(), unexpected);
        QVERIFY(boxes.take().isEmpty());
    }

    void setupFieldsInOrder_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("fault");
        QTest::newRow("spaces, short path") << "    "
                                            << "x"
                                            << "a" << int(Fault::NoPassword);
        QTest::newRow("mismatch before length") << "abc"
                                                << "abd"
                                                << "a" << int(Fault::ConfirmationDiffers);
        QTest::newRow("three characters") << "abc"
                                          << "abc"
                                          << "/tmp/" << int(Fault::PasswordTooShort);
        QTest::newRow("four characters, short path") << "abcd"
                                                     << "abcd"
                                                     << "ab" << int(Fault::PathTooShort);
        QTest::newRow("accepted") << "abcd"
                                  << "abcd"
                                  << "abc" << int(Fault::None);
    }
    void setupFieldsInOrder() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, path);
        QFETCH(int, fault);
        QCOMPARE(int(VaultService::checkSetupFields(password, confirmation, path).fault), fault);
    }

    // A folder that already holds this password's vault is found again, its
    // verifier untouched.
    void setupOverTheSameVault() {
        Unlocked s;
        const QByteArray verifier = ReadBytes(s.dir.dataPath() + kVerifierFile);
        QVERIFY(s.vault.checkNewVault(s.dir.dataPath(), kPassword).ok());
        QVERIFY(s.vault.create(s.dir.dataPath(), kPassword).ok());
        QCOMPARE(ReadBytes(s.dir.dataPath() + kVerifierFile), verifier);
    }

    void documents() {
        Unlocked s;
        const Result<QString> name = s.vault.newName("План");
        QVERIFY(name.ok());
        QCOMPARE(name.value, "План.vnk");
        // Created and never saved: one empty line, opened as an empty text.
        QVERIFY(s.vault.createEmpty(name.value).ok());
        QCOMPARE(ReadBytes(s.file(name.value)), QByteArray("\r\n"));
        QCOMPARE(s.read(name.value), QString());
        QVERIFY(s.vault.save(name.value, "текст\r\n").ok());
        QCOMPARE(s.read(name.value), "текст\r\n");
        // Renaming to itself replaces nothing.
        QVERIFY(!s.vault.wouldReplace(name.value, name.value));
        QVERIFY(s.vault.rename(name.value, "Итог.vnk").ok());
        QCOMPARE(s.vault.list().value.names, QStringList{"Итог.vnk"});
        QVERIFY(s.vault.remove("Итог.vnk").ok());
        // Gone: no document of that name, not one that may be damaged.
        for (const Outcome &gone :
             {Outcome(s.vault.remove("Итог.vnk")), Outcome(s.vault.open("Итог.vnk")),
              Outcome(s.vault.rename("Итог.vnk", "x.vnk")),
              Outcome(s.vault.storedForm("Итог.vnk"))}) {
            QCOMPARE(gone.fault, Fault::NotFound);
            QCOMPARE(gone.why, "Итог.vnk");
        }
    }

    // The name that created a document finds it again; a listed name with
    // another extension is found as listed.
    void existingNames() {
        Unlocked s;
        QVERIFY(s.vault.createEmpty(s.vault.newName("Notes.VNK").value).ok());
        QCOMPARE(s.vault.existingName("Notes.VNK").value, "Notes.VNK.vnk");
        QVERIFY(s.vault.createEmpty("OLD.VNK").ok());
        QCOMPARE(s.vault.existingName("OLD.VNK").value, "OLD.VNK");
        QCOMPARE(s.vault.existingName("gone").fault, Fault::NotFound);
        QCOMPARE(s.vault.existingName("../x").fault, Fault::NameRefused);
    }

    // Any character of a stored line counts, a letter as 0: a document that
    // begins with one is still of the digit form.
    void aLineMayBeginWithALetter() {
        Unlocked s;
        QByteArray stored = DigitLines("A", kPassword);
        stored.prepend('x'); // one more digit place, worth 0
        const QByteArray plain = PlainOfDigitLines(stored, kPassword);
        QVERIFY(plain != "<undecipherable>");
        WriteBytes(s.file("x.vnk"), stored);
        QCOMPARE(s.read("x.vnk"), FromCodePage(plain));
    }

    void undecipherableAndUnsavable() {
        Unlocked s;
        WriteBytes(s.file("a.vnk"), "1111111111\r\n"); // 1023 - 100: no byte
        QCOMPARE(s.vault.open("a.vnk").fault, Fault::Undecipherable);
        s.vault.lock(); // frozen: no key to save with, none to open with
        QCOMPARE(s.vault.save("a.vnk", "Нет").fault, Fault::Locked);
        QCOMPARE(s.vault.open("a.vnk").fault, Fault::Locked);
        QCOMPARE(ReadBytes(s.file("a.vnk")), QByteArray("1111111111\r\n"));
        QCOMPARE(s.vault.unsavable("a✓b✓中"), "✓中");
        QCOMPARE(VaultService::unsavableShown("abcdefghijkl"), "abcdefghij…");
        QCOMPARE(VaultService::unsavableShown("😀a"), "😀a");
    }
};

QTEST_MAIN(VaultServiceTest)
#include "tst_vault_service.moc"
