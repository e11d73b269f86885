// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_location.h"

#include "core/files/storage.h"
#include "toolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

// Chooses the directory the program keeps its data in and creates directories private to the user.
// DefaultDataPath() takes the program's own directory if IsPortableCopy() accepts it, else
// UserDataPath(), and either way the result ends with a separator. MakePrivateDirectories() takes
// no part in that choice and reports a failure as the system's error text.
QString WithSeparator(const QString &path) {
    return EndsWithSeparator(path) ? path : path + Separator();
}

} // namespace

QString UserDataPath() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return WithSeparator(QDir::cleanPath(home)) + QStringLiteral("vornak/");
}

bool IsPortableCopy(const QString &directory) {
    const QString clean = QDir::cleanPath(directory);
    return QFileInfo::exists(clean + u'/' + QLatin1String(kPortableMark)) &&
           ::access(QFile::encodeName(clean).constData(), W_OK) == 0;
}

QString DefaultDataPath() {
    const QString program = ProgramDirectory();
    return IsPortableCopy(program) ? WithSeparator(program) : UserDataPath();
}

QString MakePrivateDirectories(const QString &path) {
    const QString clean = QDir::cleanPath(path);
    if (clean.contains(QChar(0)))
        return QString::fromLocal8Bit(std::strerror(EINVAL));
    // From the top down, so each new directory gets its mode as it is made.
    qsizetype from = 1;
    // For "/a/b" the levels made are "/a" and then "/a/b". The search starts at 1 because a slash
    // at 0 would give an empty name.
    while (from <= clean.size()) {
        qsizetype end = clean.indexOf(u'/', from);
        if (end < 0)
            end = clean.size();
        const QByteArray level = QFile::encodeName(clean.left(end));
        if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST)
            return QString::fromLocal8Bit(std::strerror(errno));
        from = end + 1;
    }
    // EEXIST also lets a plain file at the last level pass the loop, so the result is checked
    // here.
    if (!QFileInfo(clean).isDir())
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return QString();
}

} // namespace vornak
