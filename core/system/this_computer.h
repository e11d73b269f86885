// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace vornak {

// What tells one computer, one start of it and one process from another,
// for a lock that other computers read through a synced folder.
struct ComputerIdentity {
    QString host;         // the host name, as the user knows the computer
    QByteArray machineId; // /etc/machine-id: the same for every start
    QByteArray bootId;    // a new one at every start of the computer
};
ComputerIdentity ThisComputer();

// When the process `pid` of this computer started, in the system's clock
// ticks since the computer's start (so a process id taken again by another
// process is told apart); "" when there is no such process.
QByteArray ProcessStart(qint64 pid);

// Whether the process `pid` of this computer runs, and, when `started` is
// given, is the one that started then.
bool ProcessRuns(qint64 pid, const QByteArray &started = QByteArray());

// The base name of this process's program file.
QString ProgramFileName();

} // namespace vornak
