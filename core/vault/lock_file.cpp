// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/lock_file.h"

#include <QList>

namespace vornak {
namespace {

// Turns a LockRecord into the lines of a lock file and back. The first five lines are known by
// position alone, the later ones by the name before "=", so the writer's order matters only at the
// top and for the token at the end. Parsing gives nothing for bytes that were cut short.
QByteArray ProgramName(LockProgram program) {
    switch (program) {
    case LockProgram::Window:
        return "vornak";
    case LockProgram::Tool:
        return "vornak-cli";
    case LockProgram::Unknown:
        break;
    }
    return QByteArray();
}

// Serves both the program file's name on the second line and the "program" value; the match is
// exact, letter case included.
LockProgram ProgramOf(const QByteArray &name) {
    if (name == "vornak")
        return LockProgram::Window;
    if (name == "vornak-cli")
        return LockProgram::Tool;
    return LockProgram::Unknown;
}

// To the millisecond, so that every renewal gives bytes as long as the last.
QByteArray Time(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

QDateTime TimeOf(const QByteArray &text) {
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    // Text that is no time gives an invalid QDateTime, and the rest of the record is still used.
    return time.isValid() ? time.toUTC() : QDateTime();
}

} // namespace

QByteArray LockFileBytes(const LockRecord &r) {
    QByteArray bytes;
    bytes += QByteArray::number(r.pid) + '\n';
    bytes += r.programFile.toUtf8() + '\n';
    bytes += r.host.toUtf8() + '\n';
    bytes += r.machineId + '\n';
    bytes += r.bootId + '\n';
    bytes += "program=" + ProgramName(r.program) + '\n';
    bytes += "started=" + r.processStart + '\n';
    bytes += "since=" + Time(r.since) + '\n';
    bytes += "renewed=" + Time(r.renewed) + '\n';
    // Last: a file cut short before it is no file of this version.
    bytes += "token=" + r.token + '\n';
    return bytes;
}

std::optional<LockRecord> ParseLockFile(const QByteArray &bytes) {
    // A write cut in the middle of a line lacks the closing line break.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    // Without the last line break removed, split would add an empty line at the end and the counts
    // below would be one too high.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() < 3)
        return std::nullopt;
    LockRecord r;
    bool number = false;
    r.pid = lines[0].toLongLong(&number);
    if (!number || r.pid <= 0)
        return std::nullopt;
    r.programFile = QString::fromUtf8(lines[1]);
    r.host = QString::fromUtf8(lines[2]);
    // value() gives an empty array for a line that is not there, so three lines are enough.
    r.machineId = lines.value(3);
    r.bootId = lines.value(4);
    // A first answer for files without a "program" line; such a line replaces it in the loop.
    r.program = ProgramOf(lines[1]);
    for (qsizetype i = 5; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // Split at the first "=", so a value may itself contain one.
        const QByteArray key = line.left(equals), value = line.mid(equals + 1);
        if (key == "program")
            r.program = ProgramOf(value);
        else if (key == "started")
            r.processStart = value;
        else if (key == "since")
            r.since = TimeOf(value);
        else if (key == "renewed")
            r.renewed = TimeOf(value);
        else if (key == "token")
            r.token = value;
    }
    // A file of this version is whole once its token is there.
    if (lines.size() > 5 && r.token.isEmpty())
        return std::nullopt;
    return r;
}

} // namespace vornak
