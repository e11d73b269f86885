// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vornak {

// Which of the two programs holds a vault's lock.
enum class LockProgram {
    Window, // the program with the windows, "vornak"
    Tool,   // "vornak-cli"
    Unknown,
};

// What a vault's lock file says about its holder.
//
// The file holds one line a field. Its first five lines are those Qt's own
// lock files (and so earlier versions of the program) write: the process
// id, the program file's name, the host name, the machine id and the boot
// id, so that an earlier version on the same computer still sees whether
// the holder runs. Then, as name=value lines: the program, when its process
// started, when the lock was taken and last renewed (UTC), and a token that
// tells this holding from any other. A file of an earlier version has the
// first lines alone.
struct LockRecord {
    qint64 pid = 0;
    QString programFile;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
    LockProgram program = LockProgram::Unknown;
    QByteArray processStart;
    QDateTime since;   // invalid in an earlier version's file
    QDateTime renewed; // the same
    QByteArray token;  // "" in an earlier version's file
};

QByteArray LockFileBytes(const LockRecord &record);

// The record a lock file's bytes hold, or nothing when they hold none (an
// empty file, one still being written, or not a lock file).
std::optional<LockRecord> ParseLockFile(const QByteArray &bytes);

} // namespace vornak
