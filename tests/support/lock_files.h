// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/system/this_computer.h"
#include "core/vault/lock_file.h"
#include "core/vault/vault_lock.h"
#include "support/temp_workdir.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <utime.h>

namespace vornak::test {

// The name and machine id of a computer that is not this one.
inline const QString kOtherHost = QStringLiteral("otherpc");
inline const QByteArray kOtherMachine = "0123456789abcdef0123456789abcdef";

// A lock as a program of another computer leaves it in a synced folder:
// taken an hour ago, last renewed `renewedAgo` seconds ago.
inline LockRecord OtherComputersLock(qint64 renewedAgo, LockProgram program = LockProgram::Window) {
    LockRecord r;
    r.pid = 4242;
    r.programFile =
        program == LockProgram::Tool ? QStringLiteral("vornak-cli") : QStringLiteral("vornak");
    r.host = kOtherHost;
    r.machineId = kOtherMachine;
    r.bootId = "11111111-2222-3333-4444-555555555555";
    r.program = program;
    r.processStart = "12345";
    r.since = QDateTime::currentDateTimeUtc().addSecs(-3600);
    r.renewed = QDateTime::currentDateTimeUtc().addSecs(-renewedAgo);
    r.token = "00112233445566778899aabbccddeeff";
    return r;
}

// A lock of a process of this computer.
inline LockRecord ThisComputersLock(qint64 pid, LockProgram program = LockProgram::Window) {
    const ComputerIdentity here = ThisComputer();
    LockRecord r;
    r.pid = pid;
    r.programFile = QStringLiteral("vornak");
    r.host = here.host;
    r.machineId = here.machineId;
    r.bootId = here.bootId;
    r.program = program;
    r.processStart = ProcessStart(pid);
    r.since = r.renewed = QDateTime::currentDateTimeUtc();
    r.token = "ffeeddccbbaa99887766554433221100";
    return r;
}

// Puts `bytes` in the place of the lock file at once, as a sync engine
// replaces a file, modified `modifiedAgo` seconds ago.
inline void WriteLock(const QString &dataPath, const QByteArray &bytes, qint64 modifiedAgo = 0) {
    const QString path = dataPath + kLockFile;
    const QString incoming = dataPath + QStringLiteral(".incoming-lock");
    WriteBytes(incoming, bytes);
    if (modifiedAgo > 0) {
        const qint64 when = QDateTime::currentSecsSinceEpoch() - modifiedAgo;
        const utimbuf times{time_t(when), time_t(when)};
        ::utime(QFile::encodeName(incoming).constData(), &times);
    }
    ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData());
}

} // namespace vornak::test
