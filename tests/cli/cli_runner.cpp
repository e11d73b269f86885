// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"

#include "core/text/codepage.h"
#include "support/vaults.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace vornak::test {

CliRun RunCli(const QStringList &arguments, const QByteArray &input, const QStringList &secrets) {
    QProcess process;
    process.setWorkingDirectory(QDir::currentPath());
    process.start(QStringLiteral(VORNAK_CLI_BINARY), arguments);
    CliRun run;
    if (!process.waitForStarted()) {
        QTest::qFail("vornak-cli did not start", __FILE__, __LINE__);
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        QTest::qFail("vornak-cli did not finish", __FILE__, __LINE__);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    for (const QString &secret : secrets) {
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
    if (!QFile::copy(FixturePath(fixture), target))
        QTest::qFail(qPrintable("cannot copy " + fixture), __FILE__, __LINE__);
}

CliRun CliVault::run(const QStringList &arguments, const QByteArray &input) const {
    return RunCli(arguments, PasswordLine() + input, {FixturePassword()});
}

} // namespace vornak::test
