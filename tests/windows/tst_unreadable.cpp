// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files the system will not let the user read: the data directory, the
// verifier, a document. Each says so with the system's reason, never only
// that the password may be wrong, and never by a silent setup window.
//
// Root reads everything, so run as root this test first becomes the user
// "nobody" (uid 65534) for good.

#include "cli/cli_runner.h"
#include "support/program_run.h"

#include "core/vault/vault_service.h"
#include "document_session.h"
#include "support/vaults.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"
#include "windows/frmWelcome.h"

#include <QApplication>
#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ 1");
const QString kDenied = QStringLiteral("Permission denied");

void Deny(const QString &path) {
    QVERIFY2(chmod(QFile::encodeName(path).constData(), 0) == 0, qPrintable(path));
}

void Allow(const QString &path, mode_t mode) {
    chmod(QFile::encodeName(path).constData(), mode);
}

// A vault made by the core in the session's directories, as nobody owns it.
void MakeVault(ProgramRun &s) {
    vornak::test::MakeVault(s.dir.dataPath(), kPassword);
    WriteBytes(s.dir.dataPath() + "note.vnk", DigitLines(ToCodePage("текст"), kPassword));
    s.state = State();
}

void LogIn(ProgramRun &s) {
    s.find<QLineEdit>(s.session.main(), "txt")->setText(kPassword);
    s.find<QPushButton>(s.session.main(), "cmdEnter")->click();
}

bool CliRunnable() {
    return access(VORNAK_CLI_BINARY, X_OK) == 0;
}

} // namespace

class UnreadableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (geteuid() == 0)
            QFAIL("still root: the privileges were not dropped");
    }

    void dataDirectoryAtStartUp() {
        ProgramRun s;
        MakeVault(s);
        Deny(s.dir.dataPath());
        s.session.startUp();
        const QList<ShownBox> shown = s.boxes.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, "Неожиданная ошибка: 13\r\n\r\nНет доступа к каталогу данных " +
                                    s.dir.dataPath() + ": " + kDenied);
        QCOMPARE(shown[0].icon, Icon::Critical);
        QCOMPARE(VisibleWindows(), QStringList{"frmWelcome"});
        Allow(s.dir.dataPath(), 0700);
    }

    void dataDirectoryAtLogin() {
        ProgramRun s;
        MakeVault(s);
        s.session.startUp();
        Deny(s.dir.dataPath());
        LogIn(s);
        QCOMPARE(s.boxes.takeTexts(),
                 (QStringList{"Неожиданная ошибка: 13\r\n\r\nНет доступа к каталогу " +
                                  s.dir.dataPath() + ": " + kDenied,
                              "Указан неверный путь в файле vornak.ini. "}));
        Allow(s.dir.dataPath(), 0700);
    }

    void verifierAtLogin() {
        ProgramRun s;
        MakeVault(s);
        s.session.startUp();
        Deny(s.dir.dataPath() + "general.ps");
        LogIn(s);
        QCOMPARE(s.boxes.takeTexts(),
                 QStringList{"Ошибка при декодировании файла!\r\n\r\nНе удалось прочитать файл " +
                             s.dir.dataPath() + "general.ps: " + kDenied});
        QCOMPARE(s.state.Password.get(), QString());
        QCOMPARE(VisibleWindows(), QStringList{"frmMain"});
    }

    void documentAtOpen() {
        DocumentSession s(kPassword);
        s.store("a.vnk", "текст");
        Deny(s.doc("a.vnk"));
        s.select("a.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        QCOMPARE(s.dialogs.takeTexts(),
                 QStringList{"Ошибка при декодировании файла!\r\n\r\nНе удалось прочитать файл " +
                             s.doc("a.vnk") + ": " + kDenied});
        QVERIFY(!s.session->hasDocument());
    }

    // Setup over documents whose verifier it cannot read refuses, saying why.
    void verifierAtSetup() {
        ProgramRun s;
        MakeVault(s);
        QVERIFY(QFile::remove("vornak.ini"));
        Deny(s.dir.dataPath() + "general.ps");
        State state;
        const Outcome created = VaultService(state).create(s.dir.dataPath(), "другой");
        QCOMPARE(created.fault, Fault::SetupRefused);
        QVERIFY2(created.why.contains("не удается прочитать (" + kDenied + ")"),
                 qPrintable(created.why));
        QVERIFY(!QFile::exists("vornak.ini"));
    }

    void theCommandLine() {
        if (!CliRunnable())
            QSKIP("vornak-cli lies where the user nobody cannot run it");
        ProgramRun s;
        MakeVault(s);
        const QByteArray line = PasswordLine(kPassword);
        Deny(s.dir.dataPath() + "note.vnk");
        const CliRun show = RunCli({"show", "note"}, line);
        QCOMPARE(show.exitCode, 3);
        QCOMPARE(show.errText(), "Ошибка при чтении файла. Возможно, он поврежден или слишком "
                                 "большой.\n\n" +
                                     kDenied + "\n");
        Deny(s.dir.dataPath() + "general.ps");
        const CliRun check = RunCli({"check"}, line);
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.errText(), "Ошибка при декодировании файла!\n\nНе удалось прочитать файл " +
                                      s.dir.dataPath() + "general.ps: " + kDenied + "\n");
        Allow(s.dir.dataPath() + "general.ps", 0600);
        Deny(s.dir.dataPath());
        const CliRun ls = RunCli({"ls"}, line);
        QCOMPARE(ls.exitCode, 3);
        QCOMPARE(ls.errText(), "Неожиданная ошибка: 13\n\nНет доступа к каталогу " +
                                   s.dir.dataPath() + ": " + kDenied +
                                   "\nУказан неверный путь в файле vornak.ini. \n");
        Allow(s.dir.dataPath(), 0700);
    }
};

int main(int argc, char **argv) {
    // For good: the test must not be able to read what it denies itself.
    if (geteuid() == 0) {
        const gid_t nogroup = 65534;
        if (setgroups(1, &nogroup) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0) {
            perror("cannot become nobody");
            return 1;
        }
    }
    QApplication app(argc, argv);
    UnreadableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unreadable.moc"
