// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/temp_workdir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vornak::test {

// One run of vornak-cli.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString errText() const { return QString::fromUtf8(err); }
};

// How the process runs, beyond its arguments and input.
struct CliChild {
    bool asAnotherAccount = false; // as nobody, when the tests run as root
    qint64 fileSizeLimit = -1;     // in bytes, as `ulimit -f` sets it; -1: none
};

// Whether the account CliChild::asAnotherAccount switches to can reach and
// start vornak-cli: a build inside a private folder (root's home) is out of
// its reach.
bool AnotherAccountCanRunTheTool();

// Runs vornak-cli in the current working directory with `input` on its
// standard input (not a terminal, so the password is the first line).
// Every run checks that none of `secrets` shows on its output, in UTF-8 or
// in the code page: the password must never be printed.
CliRun RunCli(const QStringList &arguments, const QByteArray &input = QByteArray(),
              const QStringList &secrets = {}, const CliChild &child = {});

// The key of the stored-format fixtures ("Тайна 2026").
QString FixturePassword();
// Its line on standard input.
QByteArray PasswordLine(const QString &password = FixturePassword());

// A vault in a fresh working directory: the settings file, the data
// directory and its verifier under the fixture key, made by the core.
class CliVault {
public:
    CliVault();
    QString dataPath() const { return m_dir.dataPath(); }
    QString file(const QString &name) const { return m_dir.file(name); }
    // A fixture document copied into the data directory under `as`.
    void copyFixture(const QString &fixture, const QString &as = QString()) const;
    // Runs with the fixture password line, then `input`.
    CliRun run(const QStringList &arguments, const QByteArray &input = QByteArray()) const;

private:
    TempWorkDir m_dir;
};

} // namespace vornak::test
