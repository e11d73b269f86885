// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault as a whole through the service: the start-up decision, setting
// a vault up, and the login's check with the boxes the login shows for it.
#include "core/report/reports.h"
#include "core/text/codepage.h"
#include "core/vault/vault_service.h"
#include "core/vault/verifier.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

// The messages are compared whole, so the space at the end of this one counts.
const QString kWrongPath = QStringLiteral("Указан неверный путь в файле vornak.ini. ");
const QString kWrongPassword = QStringLiteral("Указан неверный пароль!");
const QString kDecodePassword =
    QStringLiteral("Ошибка при декодировании пароля. Убедитесь, что введенный пароль корректен!");
const QString kDecodeFile =
    QStringLiteral("Ошибка при декодировании файла!\r\n\r\nУбедитесь в правильности пароля.");

// Writes the path as given, without the checks made when a vault is set up, so tests can store
// broken paths. The text goes through the code page, as the settings file is kept in it.
void WriteSettings(const QString &path) {
    WriteBytes("vornak.ini", ToCodePage("[general]\r\npath=" + path + "\r\n"));
}

// Makes a new service for the one call. What a later step sees of it has come through the State or
// the files on disk, as it would after a restart.
Outcome Create(State &state, const QString &path, const QString &password,
               const QString &settingsFile = kSettingsFile) {
    return VaultService(state, settingsFile).create(path, password);
}

// What the login makes of a typed password: the check and its boxes.
enum class PasswordCheck { Accepted, Refused, SetupNeeded };
// Goes the way of a login: unlock, then the boxes for its outcome, then the verdict. The boxes
// belong to the result here, and tests read them from their ScriptedDialogs.
PasswordCheck CheckPassword(State &state, const QString &password,
                            const QString &settingsFile = kSettingsFile) {
    VaultService vault(state, settingsFile);
    const Outcome checked = vault.unlock(password);
    // Comes after unlock(), which puts the path read from the settings into state.DataPath; before
    // it the boxes would be given an old path.
    ShowLoginOutcome(checked, settingsFile, state.DataPath);
    if (checked.ok())
        return PasswordCheck::Accepted;
    // Tells two kinds of failure apart: a password that does not fit, and a vault that has to be
    // set up before any password could.
    return VaultService::setupNeeded(checked) ? PasswordCheck::SetupNeeded : PasswordCheck::Refused;
}

} // namespace

// Each test that touches files works in its own TempWorkDir, and those that look at boxes hold a
// ScriptedDialogs for the whole test. Most begin with Create() or WriteSettings(), act through a
// new VaultService, and then compare the outcome, the files and the boxes.
class VaultTest : public QObject {
    Q_OBJECT
private slots:
    // The text is pinned by length and by character range. Since all of it is printable ASCII,
    // toLatin1() in the tests below loses nothing.
    void checkTextIsFixed() {
        QCOMPARE(PasswordCheckText.size(), 104);
        QVERIFY(PasswordCheckText.contains(' '));
        for (QChar c : PasswordCheckText)
            QVERIFY(c.unicode() >= 32 && c.unicode() < 127);
    }

    void createVaultWritesSettingsAndVerifier() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        State state;
        QVERIFY(Create(state, dir.dataPath(), "Тайна 1").ok());
        QCOMPARE(state.DataPath, dir.dataPath());
        // Compares the bytes, so the section name, the CR LF ends and the code page are all fixed
        // by this test.
        QCOMPARE(ReadBytes("vornak.ini"),
                 ToCodePage("[general]\r\npath=" + dir.dataPath() + "\r\n"));
        // The verifier is the known check text enciphered with the password. Deciphering it with
        // the same password must give that text back.
        QCOMPARE(PlainOfDigitLines(ReadBytes(dir.dataPath() + "general.ps"), "Тайна 1"),
                 PasswordCheckText.toLatin1());
        // New services on the files just written stand for the next start of the program: it must
        // offer the login, and the login must accept the password.
        QVERIFY(VaultService(state).startupDecision().ok());
        QCOMPARE(CheckPassword(state, "Тайна 1"), PasswordCheck::Accepted);
    }

    // Setup pointed at the data directory of an earlier vault (its settings
    // file lost, or the program started from another directory).
    void createVaultOverAnEarlierVault_data() {
        // Whether documents are there decides how careful setup must be: without them there is
        // nothing a new password could lock away, and the vault is made whatever became of the
        // verifier.
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("verifier"); // "kept", "missing" or "unreadable"
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal"); // a part of the description, "" when created
        QTest::newRow("same password") << true << "kept"
                                       << "old secret"
                                       << "";
        QTest::newRow("other password, documents there") << true << "kept"
                                                         << "new secret"
                                                         << "другим паролем";
        // With no documents the old verifier is simply replaced, and the login check in the test
        // then passes with the new password.
        QTest::newRow("other password, no documents") << false << "kept"
                                                      << "new secret"
                                                      << "";
        // Documents without their verifier: a new one would open them as garbage.
        QTest::newRow("documents, verifier missing") << true << "missing"
                                                     << "new secret"
                                                     << "нет файла general.ps";
        // Even the right password is refused here, because nothing readable is left to check it
        // against.
        QTest::newRow("documents, verifier unreadable") << true << "unreadable"
                                                        << "old secret"
                                                        << "не удается прочитать";
        QTest::newRow("no documents, verifier missing") << false << "missing"
                                                        << "new secret"
                                                        << "";
    }
    void createVaultOverAnEarlierVault() {
        QFETCH(bool, documents);
        QFETCH(QString, verifier);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        TempWorkDir dir;
        ScriptedDialogs boxes;
        State state;
        // The earlier vault is made by the service itself, so its verifier is a real one for "old
        // secret". Removing the settings file afterwards leaves the directory as a lost vault
        // would.
        QVERIFY(Create(state, dir.dataPath(), "old secret").ok());
        QFile::remove("vornak.ini");
        if (documents)
            WriteBytes(dir.dataPath() + "note.vnk", DigitLines("note", "old secret"));
        // Both "missing" and "unreadable" begin by removing the file; for "unreadable" a directory
        // then takes its name.
        if (verifier != "kept")
            QVERIFY(QFile::remove(dir.dataPath() + "general.ps"));
        if (verifier == "unreadable") // what cannot be read, even by root
            QVERIFY(QDir().mkdir(dir.dataPath() + "general.ps"));
        // Names and verifier are noted before either call below, so a refusal that changed
        // something on its way shows up.
        const QStringList before = QDir(dir.dataPath()).entryList(QDir::AllEntries);
        const QByteArray oldVerifier = ReadBytes(dir.dataPath() + "general.ps");

        // Asked first, while the directory is still as the earlier vault left it; after Create()
        // the new verifier could change the answer. Both must give the same reason and fault, so a
        // setup window can rely on the check in advance.
        const Outcome refusedFirst = VaultService(state).checkNewVault(dir.dataPath(), password);
        const Outcome result = Create(state, dir.dataPath(), password);
        const bool created = refusal.isEmpty();
        QCOMPARE(result.ok(), created);
        // The settings file is there exactly when the vault was made. A refused setup must not
        // leave one pointing at a vault it did not make.
        QCOMPARE(QFile::exists("vornak.ini"), created);
        QCOMPARE(refusedFirst.why, result.why);
        QCOMPARE(refusedFirst.fault, result.fault);
        if (created) {
            QCOMPARE(CheckPassword(state, password), PasswordCheck::Accepted);
        } else {
            // A refusal has its own fault, the expected reason, and a directory with the same
            // names and verifier bytes as before.
            QCOMPARE(result.fault, Fault::SetupRefused);
            QVERIFY2(result.why.contains(refusal), qPrintable(result.why));
            QCOMPARE(QDir(dir.dataPath()).entryList(QDir::AllEntries), before);
            QCOMPARE(ReadBytes(dir.dataPath() + "general.ps"), oldVerifier);
        }
    }

    void createVaultFailures() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        State state;
        // The cipher refuses an empty password: no settings file is left behind,
        // and an earlier one comes back as it was. The core says why and
        // shows nothing: the setup window shows it.
        const Outcome noKey = Create(state, dir.dataPath(), "");
        QCOMPARE(noKey.fault, Fault::CipherFailed);
        QVERIFY(!noKey.why.isEmpty());
        QVERIFY(!QFile::exists("vornak.ini"));
        // Points to some other vault. A failed setup must give these bytes back, or the user would
        // lose the way to that vault.
        const QByteArray earlier = "[general]\r\npath=/elsewhere/\r\n";
        WriteBytes("vornak.ini", earlier);
        QCOMPARE(Create(state, dir.dataPath(), "").fault, Fault::CipherFailed);
        QCOMPARE(ReadBytes("vornak.ini"), earlier);
        // Covers both failed attempts above: the reason travels in the Outcome and no box appears.
        QCOMPARE(boxes.take().size(), 0);
        // A directory where the settings file belongs is none that can be
        // read: nothing is written over it.
        QFile::remove("vornak.ini");
        QDir().mkdir("vornak.ini");
        const Outcome result = Create(state, dir.dataPath(), "pass");
        QCOMPARE(result.fault, Fault::SettingsUnreadable);
        QVERIFY(!result.why.isEmpty());
        // No verifier may be written while the settings cannot be read, or the data directory
        // would be left with half a vault.
        QVERIFY(!QFile::exists(dir.dataPath() + "general.ps"));
        // A path the settings file cannot hold is refused before anything is
        // written, for either kind of vault.
        QDir().rmdir("vornak.ini");
        // The directory really exists, so the refusal below can come only from its name:
        // Windows-1251 has no "é".
        QVERIFY(QDir().mkdir(dir.file("café")));
        for (const VaultKind kind : {VaultKind::Digit, VaultKind::Sealed}) {
            const Outcome refused =
                VaultService(state).create(dir.file("café/"), "pass", kind, kQuickLimits);
            QCOMPARE(refused.fault, Fault::SetupRefused);
            // The reason names the character at fault, so the user can see what to change in the
            // path.
            QVERIFY(refused.why.contains(QStringLiteral("é")));
        }
        QVERIFY(!QFile::exists("vornak.ini"));
        QVERIFY(!QFile::exists(dir.file("café/general.ps")));
    }

    // The verifier is written to the data path itself in the rows that ask for one, so in
    // "directory missing" it exists but not where the settings point.
    void startupDecision_data() {
        QTest::addColumn<QString>("settings"); // "-" for none; %1 the data path
        QTest::addColumn<bool>("verifier");
        QTest::addColumn<bool>("login");
        QTest::newRow("no settings file") << "-" << true << false;
        QTest::newRow("vault") << "%1" << true << true;
        // The "!" is a sign to the test, not part of the path: it asks for the final separator to
        // be cut off.
        QTest::newRow("no final separator") << "%1!" << true << false;
        QTest::newRow("verifier deleted") << "%1" << false << false;
        QTest::newRow("directory missing") << "%1gone/" << true << false;
    }
    void startupDecision() {
        QFETCH(QString, settings);
        QFETCH(bool, verifier);
        QFETCH(bool, login);
        TempWorkDir dir;
        if (settings != "-") {
            QString path = settings.arg(dir.dataPath());
            // Takes off the "!" and the separator before it: "/tmp/data/!" becomes "/tmp/data".
            if (path.endsWith('!'))
                path = path.chopped(2);
            WriteSettings(path);
        }
        // One "x" is no real verifier, yet the "vault" row expects the login. The start-up
        // decision thus rests on the file being there, and its contents matter only at the login.
        if (verifier)
            WriteBytes(dir.dataPath() + "general.ps", "x");
        State state;
        QCOMPARE(VaultService(state).startupDecision().ok(), login);
    }

    // The outcome travels as int, so PasswordCheck needs no meta-type declaration. The messages
    // are listed in the order the boxes appear, and "unexpected" stands for a box whose text is
    // checked by its form.
    void checkPassword_data() {
        QTest::addColumn<QString>("setting");     // %1 the data path
        QTest::addColumn<QByteArray>("verifier"); // "-" none, "vault" a real one
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QByteArray vault("vault");
        QTest::newRow("right") << "%1" << vault << "secret" << int(PasswordCheck::Accepted)
                               << QStringList{};
        QTest::newRow("letter case differs")
            << "%1" << vault << "Secret" << int(PasswordCheck::Refused)
            << QStringList{kWrongPassword};
        // This password deciphers the verifier to values that are no characters. Two boxes follow,
        // first about the file and then about the password.
        QTest::newRow("pushed out of range") << "%1" << vault << "\t" << int(PasswordCheck::Refused)
                                             << QStringList{kDecodeFile, kDecodePassword};
        QTest::newRow("path without separator")
            << "%1!" << vault << "secret" << int(PasswordCheck::SetupNeeded)
            << QStringList{kWrongPath};
        // Has no %1, so it is used as it stands. It ends in a separator and is still refused as a
        // path.
        QTest::newRow("path too short")
            << "//" << vault << "secret" << int(PasswordCheck::SetupNeeded)
            << QStringList{kWrongPath};
        // A directory with files but no verifier leads to setup without a box.
        QTest::newRow("no verifier") << "%1" << QByteArray("-") << "secret"
                                     << int(PasswordCheck::SetupNeeded) << QStringList{};
        // The zero character in the middle makes the path malformed. The error is shown first,
        // then the usual wrong-path message, and the vault counts as not set up.
        QTest::newRow("malformed path")
            << (QStringLiteral("%1a") + QChar(0) + "b/") << vault << "secret"
            << int(PasswordCheck::SetupNeeded) << QStringList{"unexpected", kWrongPath};
        // The message names the first character outside the code page; the Latin letters after it
        // would have been accepted.
        QTest::newRow("outside the code page")
            << "%1" << vault << "日本語ab" << int(PasswordCheck::Refused)
            << QStringList{"Пароль содержит символ «日», который нельзя использовать."};
        // An empty array differs from "-": the file is written, with no bytes in it. That counts
        // as a refused password and not as a missing vault.
        QTest::newRow("zero-byte verifier")
            << "%1" << QByteArray() << "secret" << int(PasswordCheck::Refused)
            << QStringList{"unexpected", kWrongPassword};
    }
    void checkPassword() {
        QFETCH(QString, setting);
        QFETCH(QByteArray, verifier);
        QFETCH(QString, password);
        QFETCH(int, outcome);
        QFETCH(QStringList, messages);
        TempWorkDir dir;
        ScriptedDialogs boxes;
        // QString::arg warns when there is no marker to fill, so "//" goes round it.
        QString path = setting.contains("%1") ? setting.arg(dir.dataPath()) : setting;
        if (path.endsWith('!'))
            path = path.chopped(2);
        WriteSettings(path);
        // Without this file the "no verifier" row would have an empty directory, which is reported
        // as a wrong path with a box, as the last test shows.
        WriteBytes(dir.dataPath() + "note.vnk", "x"); // the directory holds a plain file
        if (verifier == "vault")
            WriteBytes(dir.dataPath() + "general.ps",
                       DigitLines(PasswordCheckText.toLatin1(), "secret"));
        else if (verifier != "-")
            WriteBytes(dir.dataPath() + "general.ps", verifier);
        State state;
        // A value none of the rows types, so it can be told whether a refused login changed the
        // stored password.
        state.Password = "kept";
        QCOMPARE(int(CheckPassword(state, password)), outcome);
        // The accepted password is kept; a refused one leaves what was.
        QCOMPARE(state.Password.get(),
                 outcome == int(PasswordCheck::Accepted) ? password : QStringLiteral("kept"));
        // Holds for each row, refused ones too: the path from the settings is stored as read, even
        // when it is then found unusable.
        QCOMPARE(state.DataPath, path);
        const auto shown = boxes.take();
        // Must come before the loop, which uses one index for both lists.
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].title, kAppTitle);
            if (messages[i] == "unexpected") {
                // Asks for the heading, an error number without leading zeros, an empty line and
                // some text after it. The number and wording of the error itself stay free.
                static const QRegularExpression form(
                    QStringLiteral("^Неожиданная ошибка: [1-9][0-9]*\r\n\r\n\\S"));
                QVERIFY2(form.match(shown[i].text).hasMatch(), qPrintable(shown[i].text));
                QCOMPARE(shown[i].icon, Icon::Critical);
                continue;
            }
            QCOMPARE(shown[i].text, messages[i]);
            // A wrong path is critical; a file that cannot be decoded and a character outside the
            // code page are warnings. The rest, both about the password typed, are plain
            // information.
            const Icon icon = messages[i] == kWrongPath                   ? Icon::Critical
                              : messages[i] == kDecodeFile                ? Icon::Exclamation
                              : messages[i].startsWith("Пароль содержит") ? Icon::Exclamation
                                                                          : Icon::Information;
            QCOMPARE(shown[i].icon, icon);
        }
    }

    // vornak-cli names its settings file: the vault is made and checked
    // through that one, and vornak.ini is never touched.
    void anotherSettingsFile() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        QDir().mkdir("conf");
        State state;
        QVERIFY(Create(state, dir.dataPath(), "Тайна 1", "conf/my.ini").ok());
        QCOMPARE(ReadBytes("conf/my.ini"),
                 ToCodePage("[general]\r\npath=" + dir.dataPath() + "\r\n"));
        QVERIFY(!QFile::exists("vornak.ini"));
        // Cleared so that the path compared below must have been read from conf/my.ini and cannot
        // be left over from Create().
        state.DataPath.clear();
        QCOMPARE(CheckPassword(state, "Тайна 1", "conf/my.ini"), PasswordCheck::Accepted);
        QCOMPARE(state.DataPath, dir.dataPath());
        QCOMPARE(CheckPassword(state, "Тайна 2", "conf/my.ini"), PasswordCheck::Refused);
        // One box in all: neither making the vault nor the accepted login has shown anything.
        QCOMPARE(boxes.takeTexts(), QStringList{kWrongPassword});
        // The wrong-path message names the file that was read.
        WriteBytes("conf/bad.ini", "[general]\r\npath=nowhere\r\n");
        QCOMPARE(CheckPassword(state, "Тайна 1", "conf/bad.ini"), PasswordCheck::SetupNeeded);
        QCOMPARE(boxes.takeTexts(), QStringList{"Указан неверный путь в файле conf/bad.ini. "});
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    // The path is well formed and the directory exists, but there is nothing in it. That is
    // treated as a wrong path, with a box, unlike a directory that has files and lacks only the
    // verifier.
    void emptyDataDirectoryIsAWrongPath() {
        TempWorkDir dir;
        ScriptedDialogs boxes;
        WriteSettings(dir.dataPath());
        State state;
        QCOMPARE(CheckPassword(state, "x"), PasswordCheck::SetupNeeded);
        QCOMPARE(boxes.takeTexts(), QStringList{kWrongPath});
    }
};

QTEST_APPLESS_MAIN(VaultTest)
#include "tst_vault.moc"
