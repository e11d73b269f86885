// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vornak::test {

// A fresh temporary directory made the working directory for one test, with
// a data directory inside it, and its "state" directory as XDG_STATE_HOME
// (where recovery copies go); the old working directory and state directory
// come back after.
class TempWorkDir {
public:
    TempWorkDir() : m_previous(QDir::currentPath()), m_previousState(qgetenv("XDG_STATE_HOME")) {
        QDir::setCurrent(m_dir.path());
        QDir().mkdir(QStringLiteral("data"));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/state")));
    }
    ~TempWorkDir() {
        QDir::setCurrent(m_previous);
        if (m_previousState.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", m_previousState);
    }
    TempWorkDir(const TempWorkDir &) = delete;
    TempWorkDir &operator=(const TempWorkDir &) = delete;

    QString path() const { return m_dir.path(); }
    // The data directory, ending with the separator.
    QString dataPath() const { return m_dir.path() + QStringLiteral("/data/"); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_previous;
    QByteArray m_previousState;
    QTemporaryDir m_dir;
};

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);
// The directory of the stored-format fixtures written by a separate program.
QString FixturePath(const QString &name);

} // namespace vornak::test
