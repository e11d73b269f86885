// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/stale_copies.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

const QString kMarker = QStringLiteral(".vornak-save-");
constexpr int kRandomLength = 6;
// The longest file name most file systems take, in bytes; a copy's name
// adds the dot, the marker, a process id and the random part.
constexpr qsizetype kMaxNameBytes = 255;

bool IsAsciiAlphanumeric(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Whether the copy's writer may still be at work, judged by its process id
// where the file system keeps no locks.
bool WriterAlive(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool RemoveIfStale(int directory, const char *name, qint64 writer, qint64 startedMsecs) {
    struct stat st;
    if (::fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    const qint64 modifiedMsecs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    if (modifiedMsecs >= startedMsecs)
        return false; // made during this run: perhaps still being written
    const int fd = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool stale;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        stale = true;
    else
        stale = errno != EWOULDBLOCK && !WriterAlive(writer);
    // Deleted while the lock is held, so no writer can take the copy up meanwhile.
    const bool removed = stale && ::unlinkat(directory, name, 0) == 0;
    ::close(fd);
    return removed;
}

} // namespace

QString SaveCopyName(const QString &targetName, qint64 pid, const QString &random) {
    const QString tail = kMarker + QString::number(pid) + QLatin1Char('-') + random;
    QString name = targetName;
    while (!name.isEmpty() &&
           QFile::encodeName(QLatin1Char('.') + name + tail).size() > kMaxNameBytes) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    }
    if (name.isEmpty())
        name = QStringLiteral("x");
    return QLatin1Char('.') + name + tail;
}

std::optional<qint64> SaveCopyWriter(const QString &fileName) {
    if (!fileName.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const qsizetype marker = fileName.lastIndexOf(kMarker);
    if (marker < 2)
        return std::nullopt; // no target name between the dot and the marker
    const QStringView rest = QStringView(fileName).mid(marker + kMarker.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    if (dash < 1 || dash > 10 || rest.size() - dash - 1 != kRandomLength)
        return std::nullopt;
    for (QChar c : rest.first(dash))
        if (!IsAsciiDigit(c))
            return std::nullopt;
    for (QChar c : rest.mid(dash + 1))
        if (!IsAsciiAlphanumeric(c))
            return std::nullopt;
    return rest.first(dash).toLongLong();
}

qint64 ProgramStartMsecs() {
    static const qint64 started = QDateTime::currentMSecsSinceEpoch();
    return started;
}

int RemoveStaleSaveCopies(const QString &directory) {
    const qint64 started = ProgramStartMsecs();
    const QByteArray path =
        QFile::encodeName(directory.isEmpty() ? QStringLiteral(".") : directory);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR *listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(listing)) {
        // Only hidden names can be copies: the rest of a vault of many
        // documents costs one comparison a name.
        if (entry->d_name[0] != '.' || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
            continue;
        const std::optional<qint64> writer = SaveCopyWriter(QFile::decodeName(entry->d_name));
        if (writer && RemoveIfStale(::dirfd(listing), entry->d_name, *writer, started))
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

void StaleCopySweep::start(const QStringList &directories, std::function<void()> afterwards) {
    if (m_thread.joinable())
        return;
    m_thread = std::thread([directories, afterwards = std::move(afterwards)] {
        for (const QString &directory : directories)
            RemoveStaleSaveCopies(directory);
        if (afterwards)
            afterwards();
    });
}

void StaleCopySweep::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vornak
