// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_workdir.h"

#include <QFile>
#include <QTest>

namespace vornak::test {

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty and fails nothing, so a caller cannot tell it
    // from an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // Old content is truncated first, so shorter bytes leave no tail behind; a short write fails
    // the test like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write ") + path), __FILE__, __LINE__);
}

QString FixturePath(const QString &name) {
    return QStringLiteral(VORNAK_FIXTURES_DIR "/") + name;
}

} // namespace vornak::test
