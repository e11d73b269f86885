// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// memory_scan PID TEXT
//
// Reads the whole memory of process PID (as a core image would hold it:
// every readable mapping, through /proc/PID/mem) and says how often TEXT
// occurs in it in each encoding the program may have held it in:
//
//   utf16 N utf8 N cp1251 N
//
// Reading another process's memory needs root (or ptrace rights); a process
// that made itself non-dumpable can be read by root alone. Exit status 77
// when the memory cannot be read.

#include "core/text/codepage.h"

#include <QByteArray>
#include <QByteArrayMatcher>
#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 3)
        return 2;
    const QByteArray pid = argv[1];
    const QString text = QString::fromUtf8(argv[2]);
    const QByteArray forms[3] = {
        QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2), text.toUtf8(),
        vornak::ToCodePage(text)};

    QFile maps("/proc/" + pid + "/maps");
    const int mem = ::open(("/proc/" + pid + "/mem").constData(), O_RDONLY);
    if (!maps.open(QIODevice::ReadOnly) || mem < 0) {
        std::fprintf(stderr, "memory_scan: cannot read the memory of process %s\n",
                     pid.constData());
        return 77;
    }
    long counts[3] = {0, 0, 0};
    qint64 readBytes = 0;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith('r'))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const quint64 from = range.value(0).toULongLong(nullptr, 16);
        const quint64 to = range.value(1).toULongLong(nullptr, 16);
        if (fields.size() >= 6 && fields[5] == "[vvar]")
            continue;
        QByteArray region(qsizetype(to - from), Qt::Uninitialized);
        const ssize_t got = ::pread(mem, region.data(), size_t(region.size()), off_t(from));
        if (got <= 0)
            continue;
        region.truncate(got);
        readBytes += got;
        for (int f = 0; f < 3; ++f) {
            const QByteArrayMatcher matcher(forms[f]);
            for (qsizetype at = matcher.indexIn(region); at >= 0;
                 at = matcher.indexIn(region, at + 1))
                ++counts[f];
        }
    }
    ::close(mem);
    if (readBytes == 0) {
        std::fprintf(stderr, "memory_scan: nothing of process %s could be read\n", pid.constData());
        return 77;
    }
    std::printf("utf16 %ld utf8 %ld cp1251 %ld\n", counts[0], counts[1], counts[2]);
    return 0;
}
