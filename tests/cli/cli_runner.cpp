// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"

#include "core/text/codepage.h"
#include "support/vaults.h"

#include "support/unusable_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak::test {

// Walks from the program file up to the root directory and wants the execute bit for others on
// each step; on a directory that bit is the right to pass through. With the tool in /root/build
// and /root at mode 0700, the file itself may pass, but the walk ends with false at /root.
bool AnotherAccountCanRunTheTool() {
    QString path = QFileInfo(QStringLiteral(VORNAK_CLI_BINARY)).absoluteFilePath();
    for (;;) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 ||
            (status.st_mode & S_IXOTH) == 0)
            return false;
        const QString parent = QFileInfo(path).path();
        // The root directory is its own parent, so reaching it means no step above the file
        // refused.
        if (parent == path)
            return true;
        path = parent;
    }
}

CliRun RunCli(const QStringList &arguments, const QByteArray &input, const QStringList &secrets,
              const CliChild &child) {
    QProcess process;
    process.setWorkingDirectory(QDir::currentPath());
    // In the child, before vornak-cli starts: only calls a forked process may make.
    const bool switchAccount = child.asAnotherAccount && ::geteuid() == 0;
    const qint64 limit = child.fileSizeLimit;
    process.setChildProcessModifier([switchAccount, limit] {
        if (limit >= 0) {
            const rlimit size{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        // Groups go before the user: once the user ID has changed, the process may no longer
        // change its groups. If a call fails the child exits with 125 instead of running the tool
        // as root.
        if (switchAccount && (::setgroups(0, nullptr) != 0 ||
                              ::setresgid(kAnotherAccount, kAnotherAccount, kAnotherAccount) != 0 ||
                              ::setresuid(kAnotherAccount, kAnotherAccount, kAnotherAccount) != 0))
            ::_exit(125);
    });
    process.start(QStringLiteral(VORNAK_CLI_BINARY), arguments);
    CliRun run;
    if (!process.waitForStarted()) {
        QTest::qFail("vornak-cli did not start", __FILE__, __LINE__);
        return run;
    }
    process.write(input);
    // End of input, without which a command that reads its text to the end would wait until the 60
    // second limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        QTest::qFail("vornak-cli did not finish", __FILE__, __LINE__);
        return run;
    }
    // A process ended by a signal has no exit code of its own; -1 keeps it apart from the codes
    // the tests expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    for (const QString &secret : secrets) {
        // Raw output carries code-page bytes and messages carry UTF-8, so a Cyrillic password
        // could show in either form.
        for (const QByteArray &form : {secret.toUtf8(), ToCodePage(secret)}) {
            if (run.out.contains(form) || run.err.contains(form))
                QTest::qFail(qPrintable(QStringLiteral("the password shows on the output of ") +
                                        arguments.join(' ')),
                             __FILE__, __LINE__);
        }
    }
    return run;
}

QString FixturePassword() {
    return FromCodePage(ReadBytes(FixturePath("password.txt")));
}

QByteArray PasswordLine(const QString &password) {
    return password.toUtf8() + '\n';
}

CliVault::CliVault() {
    MakeVault(m_dir.dataPath(), FixturePassword());
}

void CliVault::copyFixture(const QString &fixture, const QString &as) const {
    const QString target = dataPath() + (as.isEmpty() ? fixture : as);
    // QFile::copy does not overwrite, so a name already taken fails the test too.
    if (!QFile::copy(FixturePath(fixture), target))
        QTest::qFail(qPrintable("cannot copy " + fixture), __FILE__, __LINE__);
}

CliRun CliVault::run(const QStringList &arguments, const QByteArray &input) const {
    return RunCli(arguments, PasswordLine() + input, {FixturePassword()});
}

} // namespace vornak::test
