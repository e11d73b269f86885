// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a sealed vault: start-up and login by the key file, the
// list and the editor with every character kept, the keys forgotten in
// freeze mode; sealing a vault of the old kind from the list, and changing a
// sealed vault's password there.
#include "support/program_run.h"

#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/text/codepage.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "support/vaults.h"
#include "windows/auto_freeze.h"
#include "windows/frmEditor.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QThreadPool>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ от Vornak 1");
const QString kNewPassword = QStringLiteral("Новый ключ ✓ 2");
// Characters Windows-1251 has no byte for.
const QString kWideText = QStringLiteral("Цена 100 ₽ ✓\r\nи 😀 в конце");

// A run whose windows and boxes come with every file dialog scripted too.
struct SealedRun : ProgramRun {
    ScriptedFileDialogs files;

    frmStart &list() { return session.start(); }
    frmEditor &editor() { return session.editor(); }
    QAction *action(const char *name) {
        auto *found = list().findChild<QAction *>(QLatin1String(name));
        if (!found)
            qFatal("no action %s", name);
        return found;
    }
    // Enter with `password` typed; the check runs on.
    void pressEnter(const QString &password) {
        find<QLineEdit>(session.main(), "txt")->setText(password);
        find<QPushButton>(session.main(), "cmdEnter")->click();
    }
    void logIn(const QString &password) {
        pressEnter(password);
        QVERIFY(WaitForPasswordCheck(session));
    }
    void select(const QString &name) {
        FileList &files = *list().File1;
        files.refresh();
        const auto found = files.findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        files.setCurrentItem(found.first());
    }
    // Opens a document from the list and gives the editor's text.
    QString opened(const QString &name) {
        select(name);
        list().Open();
        const QString text = editor().isVisible() ? editor().Text() : QStringLiteral("<closed>");
        if (editor().isVisible())
            editor().close();
        return text;
    }
};

// A sealed vault in the run's data directory, and the program at its login.
void StartAtSealedLogin(SealedRun &s) {
    MakeSealedVault(s.dir.dataPath(), kPassword);
    s.session.startUp();
    // A key file is a vault: the login, not the setup window.
    QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
    QVERIFY(!s.session.hasWelcome());
}

// A vault of the old kind with documents, and the program logged in to it.
void LogInToOldVault(SealedRun &s, const QMap<QString, QString> &documents) {
    MakeVault(s.dir.dataPath(), kPassword);
    for (auto it = documents.begin(); it != documents.end(); ++it)
        WriteBytes(s.dir.dataPath() + it.key(), DigitLines(ToCodePage(it.value()), kPassword));
    s.state = State();
    s.session.startUp();
    s.logIn(kPassword);
    QVERIFY(s.list().isVisible());
}

// Counts a window's paintings that came while a login's password was checked.
class PaintsDuringCheck : public QObject {
public:
    PaintsDuringCheck(QWidget &window, Session &session) : m_session(session) {
        window.installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && m_session.checkingPassword())
            ++count;
        return false;
    }

private:
    Session &m_session;
};

} // namespace

class SealedWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void aSealedVaultKeepsEveryCharacter() {
        SealedRun s;
        StartAtSealedLogin(s);
        s.logIn(kPassword);
        QVERIFY(s.list().isVisible());
        QVERIFY(s.action("mnuItemPassword")->isEnabled());
        QVERIFY(!s.action("mnuItemSeal")->isEnabled());

        s.boxes.answerInput("Цены");
        s.list().Create();
        QCOMPARE(s.boxes.takeTexts(), QStringList{"Введите имя нового файла (без расширения)"});
        s.editor().SetText(kWideText);
        QVERIFY(s.editor().Save()); // no question about "?": nothing is lost
        QCOMPARE(s.boxes.take().size(), 0);
        QVERIFY(ReadBytes(s.dir.dataPath() + "Цены.vnk").startsWith("VNKS"));
        QVERIFY(s.editor().close());
        QCOMPARE(s.opened("Цены.vnk"), kWideText);

        // Export offers UTF-8 first and writes it; import reads it back,
        // every character.
        s.select("Цены.vnk");
        s.list().Open();
        const QString exported = s.dir.file("out.txt");
        s.files.choose(exported);
        s.editor().Export();
        QCOMPARE(s.files.requests.last().more.choices, (QStringList{"UTF-8", "Windows-1251"}));
        QCOMPARE(ReadBytes(exported), kWideText.toUtf8());
        s.files.choose(exported);
        s.editor().Import();
        QCOMPARE(s.editor().Text(), kWideText + "\r\n" + kWideText + "\r\n");
        // A file that is not UTF-8 is read in Windows-1251, as before.
        WriteBytes(exported, ToCodePage("Старый текст"));
        s.files.choose(exported);
        s.editor().SetText(QString());
        s.editor().Import();
        QCOMPARE(s.editor().Text(), "\r\nСтарый текст\r\n");
        s.boxes.answer(Answer::No); // not saved
        QVERIFY(s.editor().close());
        s.boxes.take();

        // The list prints a sealed document's stored bytes as Base64 lines.
        const Result<QString> stored = s.session.vault().storedForm("Цены.vnk");
        QVERIFY(stored.ok());
        QCOMPARE(QByteArray::fromBase64(stored.value.toLatin1()),
                 ReadBytes(s.dir.dataPath() + "Цены.vnk"));
    }

    void freezeForgetsTheKeys() {
        SealedRun s;
        StartAtSealedLogin(s);
        s.logIn(kPassword);
        s.boxes.answerInput("Заметка");
        s.list().Create();
        s.boxes.take();
        s.editor().SetText(kWideText);
        QVERIFY(s.editor().Save());
        QVERIFY(s.editor().close());

        s.session.main().HideNow();
        QVERIFY(s.session.frozen());
        // Nothing opens without the key: it is gone from memory.
        QCOMPARE(s.session.vault().open("Заметка.vnk").fault, Fault::Locked);

        s.logIn(kPassword + "?");
        QCOMPARE(s.boxes.takeTexts(), QStringList{sealed::texts::WrongPassword()});
        QVERIFY(s.session.frozen());
        s.logIn(kPassword);
        QVERIFY(!s.session.frozen());
        QCOMPARE(s.opened("Заметка.vnk"), kWideText);
    }

    // With a real vault's key derivation (a moment's work) the backdrop is
    // painted under the hourglass while the password is checked; a second
    // Enter then does nothing, and a freeze forgets what the check finds.
    void thePasswordIsCheckedBesideThePainting() {
        SealedRun s;
        MakeSealedVault(s.dir.dataPath(), kPassword);
        sealed::SealedVault keys;
        QVERIFY(keys.createKeyFile(s.dir.dataPath(), kPassword, sealed::DefaultLimits()).ok());
        s.session.startUp();
        frmMain &backdrop = s.session.main();
        PaintsDuringCheck painted(backdrop, s.session);

        s.pressEnter(kPassword);
        QVERIFY(s.session.checkingPassword());
        QCOMPARE(backdrop.cursor().shape(), Qt::WaitCursor);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        backdrop.update();
        QVERIFY(
            QTest::qWaitFor([&] { return painted.count > 0 || !s.session.checkingPassword(); }));
        QVERIFY(painted.count > 0);
        // Had this Enter been taken, its wrong password would be said.
        s.pressEnter(kPassword + "?");
        QVERIFY(WaitForPasswordCheck(s.session));
        QCOMPARE(s.boxes.take().size(), 0);
        QVERIFY(s.list().isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(backdrop.cursor().shape(), Qt::ArrowCursor);

        backdrop.HideNow();
        s.pressEnter(kPassword);
        QVERIFY(s.session.checkingPassword());
        // The screen locks during the check.
        emit s.session.autoFreeze().lockWatcher().lockRequested();
        QVERIFY(!s.session.checkingPassword());
        QVERIFY(!QApplication::overrideCursor());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(s.session.frozen());
        QVERIFY(!s.session.vault().isUnlocked());
        QVERIFY(!s.list().isVisible());
        QCOMPARE(s.boxes.take().size(), 0);
        // The next Enter checks anew.
        s.logIn(kPassword);
        QVERIFY(!s.session.frozen());
        QVERIFY(s.list().isVisible());
    }

    void aDamagedSealedDocumentIsRefused() {
        SealedRun s;
        StartAtSealedLogin(s);
        s.logIn(kPassword);
        s.boxes.answerInput("Заметка");
        s.list().Create();
        s.boxes.take();
        s.editor().SetText(kWideText);
        QVERIFY(s.editor().Save());
        QVERIFY(s.editor().close());
        QByteArray bytes = ReadBytes(s.dir.dataPath() + "Заметка.vnk");
        bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 1);
        WriteBytes(s.dir.dataPath() + "Заметка.vnk", bytes);

        QCOMPARE(s.opened("Заметка.vnk"), "<closed>");
        QCOMPARE(s.boxes.takeTexts(), QStringList{sealed::texts::DocumentDamaged("Заметка.vnk")});
        QVERIFY(!s.session.hasDocument());
    }

    void setupWritesNoVerifierBesideAKeyFile() {
        SealedRun s;
        MakeSealedVault(s.dir.dataPath(), kPassword);
        QCOMPARE(s.session.vault().checkNewVault(s.dir.dataPath(), kPassword).fault,
                 Fault::VaultThere);
        QCOMPARE(s.session.vault().create(s.dir.dataPath(), kPassword).fault, Fault::VaultThere);
        QVERIFY(!QFile::exists(s.dir.dataPath() + kVerifierFile));
    }

    void sealingFromTheList_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void sealingFromTheList() {
        QFETCH(bool, confirm);
        SealedRun s;
        LogInToOldVault(s, {{"Один.vnk", "Первый текст"}, {"Два.vnk", "Второй, ёж"}});
        s.boxes.take();
        QVERIFY(!s.action("mnuItemPassword")->isEnabled());
        QVERIFY(s.action("mnuItemSeal")->isEnabled());
        const QByteArray before = ReadBytes(s.dir.dataPath() + "Один.vnk");

        s.boxes.answer(confirm ? Answer::Yes : Answer::No);
        s.action("mnuItemSeal")->trigger();
        const QList<ShownBox> asked = s.boxes.take();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first().text, text::kSealQuestion);
        // It cannot be undone: Enter does not start it.
        QCOMPARE(asked.first().buttons, Buttons::YesNoDefaultNo);
        if (!confirm) {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(ReadBytes(s.dir.dataPath() + "Один.vnk"), before);
            QVERIFY(QFile::exists(s.dir.dataPath() + kVerifierFile));
            QVERIFY(!QFile::exists(sealed::KeyFilePath(s.dir.dataPath())));
            QVERIFY(s.action("mnuItemSeal")->isEnabled());
            return;
        }
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().text, sealed::texts::Sealed(s.dir.dataPath(), 2).trimmed());
        const auto steps = s.boxes.takeProgress();
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last(), std::make_pair(2, 2));

        QVERIFY(!QFile::exists(s.dir.dataPath() + kVerifierFile));
        QVERIFY(ReadBytes(s.dir.dataPath() + "Один.vnk").startsWith("VNKS"));
        QVERIFY(s.action("mnuItemPassword")->isEnabled());
        QVERIFY(!s.action("mnuItemSeal")->isEnabled());
        QCOMPARE(s.opened("Два.vnk"), "Второй, ёж");
        QCOMPARE(s.opened("Один.vnk"), "Первый текст");
        // From now on every character is kept.
        s.select("Один.vnk");
        s.list().Open();
        s.editor().SetText(kWideText);
        QVERIFY(s.editor().Save());
        QVERIFY(s.editor().close());
        QCOMPARE(s.opened("Один.vnk"), kWideText);
    }

    // Sealed on another computer, its password changed there, while this
    // program had a document open: the save writes nothing, says why, keeps
    // the text in the editor and asks for the password again; with the
    // vault's password now the text is saved sealed.
    void aVaultSealedElsewhereWhileEditing() {
        SealedRun s;
        LogInToOldVault(s, {{"a.vnk", "старый текст"}});
        s.select("a.vnk");
        s.list().Open();
        s.editor().SetText("мой текст");
        {
            State elsewhere;
            VaultService other(elsewhere);
            QVERIFY(other.unlock(kPassword).ok());
            QVERIFY(other.seal(nullptr, kQuickLimits).ok());
            QVERIFY(other.changePassword(kPassword, kNewPassword, kQuickLimits).ok());
        }
        const QByteArray sealedThere = ReadBytes(s.dir.dataPath() + "a.vnk");
        QVERIFY(!s.editor().Save());
        QCOMPARE(s.boxes.takeTexts(),
                 QStringList{"Хранилище запечатано или пароль изменен на другом компьютере. "
                             "Материал не сохранен: он был бы записан так, как хранилище было "
                             "устроено до этого. Текст остается в редакторе. Введите пароль "
                             "хранилища снова и сохраните материал."});
        QCOMPARE(ReadBytes(s.dir.dataPath() + "a.vnk"), sealedThere);
        QTRY_VERIFY(s.session.frozen());
        QVERIFY(!s.editor().isVisible());
        QCOMPARE(s.state.Password, QString());

        s.logIn(kPassword); // the password it had
        QCOMPARE(s.boxes.take().size(), 1);
        QVERIFY(s.session.frozen());
        s.logIn(kNewPassword);
        QVERIFY(s.editor().isVisible());
        QCOMPARE(s.editor().Text(), "мой текст");
        QVERIFY(s.session.documentChanged());
        // Sealing rewrote the document there: the save asks before it
        // replaces it (the same text, sealed: "Да").
        s.boxes.answer(Answer::Yes);
        QVERIFY(s.editor().Save());
        QVERIFY(s.boxes.takeTexts().value(0).startsWith("Материал a.vnk изменен на диске"));
        QVERIFY(ReadBytes(s.dir.dataPath() + "a.vnk").startsWith("VNKS"));
        QVERIFY(s.editor().close());
        QCOMPARE(s.opened("a.vnk"), "мой текст");
        QVERIFY(s.action("mnuItemPassword")->isEnabled()); // the list knows the kind now
    }

    // A document sealed there opens once the password is typed again, not
    // as "a sealed document in a vault that is not".
    void openingAfterASealElsewhere() {
        SealedRun s;
        LogInToOldVault(s, {{"a.vnk", "старый текст"}});
        {
            State elsewhere;
            VaultService other(elsewhere);
            QVERIFY(other.unlock(kPassword).ok());
            QVERIFY(other.seal(nullptr, kQuickLimits).ok());
        }
        s.select("a.vnk");
        s.list().Open();
        QCOMPARE(s.boxes.takeTexts(),
                 QStringList{"Хранилище запечатано или пароль изменен на другом компьютере. "
                             "Введите пароль хранилища снова."});
        QVERIFY(!s.editor().isVisible());
        QTRY_VERIFY(s.session.frozen());
        s.logIn(kPassword);
        QCOMPARE(s.opened("a.vnk"), "старый текст");
    }

    void sealingWaitsForTheEditor() {
        SealedRun s;
        LogInToOldVault(s, {{"Один.vnk", "Текст"}});
        s.select("Один.vnk");
        s.list().Open();
        s.action("mnuItemSeal")->trigger();
        QCOMPARE(s.boxes.takeTexts(), QStringList{text::kCloseDocumentFirst});
        QVERIFY(QFile::exists(s.dir.dataPath() + kVerifierFile));
        QVERIFY(s.editor().close());
    }

    // The old password, the new one and its confirmation, as typed; what
    // was asked and said; then which password the next login takes.
    void changingThePassword_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("changed");
        // A wrong old password: no new one is asked.
        QTest::newRow("wrong old password")
            << QStringList{kPassword + "?"}
            << QStringList{sealed::texts::OldPasswordPrompt(), sealed::texts::WrongPassword()}
            << false;
        QTest::newRow("confirmation differs")
            << QStringList{kPassword, kNewPassword, kNewPassword + "!"}
            << QStringList{sealed::texts::OldPasswordPrompt(), sealed::texts::NewPasswordPrompt(),
                           sealed::texts::NewPasswordAgainPrompt(), text::kConfirmationDiffers}
            << false;
        QTest::newRow("changed") << QStringList{kPassword, kNewPassword, kNewPassword}
                                 << QStringList{sealed::texts::OldPasswordPrompt(),
                                                sealed::texts::NewPasswordPrompt(),
                                                sealed::texts::NewPasswordAgainPrompt(),
                                                sealed::texts::PasswordChanged().trimmed()}
                                 << true;
    }
    void changingThePassword() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(bool, changed);
        SealedRun s;
        StartAtSealedLogin(s);
        s.logIn(kPassword);
        const QString keyFile = sealed::KeyFilePath(s.dir.dataPath());
        const QByteArray before = ReadBytes(keyFile);

        for (const QString &answer : typed)
            s.boxes.answerInput(answer);
        s.action("mnuItemPassword")->trigger();
        const QList<ShownBox> boxes = s.boxes.take();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.first().kind, ShownBox::Password);
        QStringList texts;
        for (const ShownBox &box : boxes)
            texts << box.text;
        QCOMPARE(texts, shown);
        QCOMPARE(ReadBytes(keyFile) != before, changed);
        const QString now = changed ? kNewPassword : kPassword;
        QCOMPARE(s.state.Password.get(), now);

        s.session.main().HideNow();
        s.logIn(changed ? kPassword : kNewPassword);
        QCOMPARE(s.boxes.takeTexts(), QStringList{sealed::texts::WrongPassword()});
        s.logIn(now);
        QVERIFY(!s.session.frozen());
    }

    void anOldVaultsPasswordCannotChange() {
        SealedRun s;
        LogInToOldVault(s, {});
        s.boxes.take();
        QVERIFY(!s.action("mnuItemPassword")->isEnabled());
    }
};

QTEST_MAIN(SealedWindowsTest)
#include "tst_sealed_windows.moc"
