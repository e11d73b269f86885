// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/vault_lock.h"

#include "core/files/file_io.h"
#include "core/report/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

QString LockPath(const QString &dataPath) {
    return dataPath + kLockFile;
}

// What stands where the lock file belongs, when it is no lock file that can
// be read; "" when there is none or it is one.
QString BlockedLockPath(const QString &dataPath) {
    const QByteArray local = QFile::encodeName(LockPath(dataPath));
    struct stat st;
    if (::lstat(local.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? QString()
                                                   : text::LockUnreadable(SystemErrorText(errno));
    if (S_ISLNK(st.st_mode))
        return text::NotAFile(text::kLinkThing);
    if (S_ISDIR(st.st_mode))
        return text::NotAFile(text::kDirectoryThing);
    if (!S_ISREG(st.st_mode))
        return text::kLockIsNoFile;
    const int fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return text::LockUnreadable(SystemErrorText(errno));
    ::close(fd);
    return QString();
}

LockHolder Blocked(const QString &why) {
    LockHolder holder;
    holder.held = true;
    holder.blocked = why;
    return holder;
}

} // namespace

LockHolder VaultLockHolder(const QString &dataPath) {
    if (const QString why = BlockedLockPath(dataPath); !why.isEmpty())
        return Blocked(why);
    QLockFile probe(LockPath(dataPath));
    probe.setStaleLockTime(0);
    // A lock taken here is free (or was left by a crash): let go at once.
    if (probe.tryLock(0)) {
        probe.unlock();
        return {};
    }
    LockHolder holder;
    QString application;
    if (probe.error() != QLockFile::LockFailedError ||
        !probe.getLockInfo(&holder.pid, &holder.host, &application))
        return {};
    holder.held = holder.pid != ::getpid();
    return holder;
}

QString VaultInUseText(const QString &dataPath, const LockHolder &holder) {
    if (!holder.blocked.isEmpty())
        return text::LockInTheWay(LockPath(dataPath), holder.blocked) + text::kStartAgain;
    return text::VaultInUse(dataPath, holder.pid);
}

QString VaultInUseForToolText(const QString &dataPath, const LockHolder &holder) {
    if (!holder.blocked.isEmpty())
        return text::LockInTheWay(LockPath(dataPath), holder.blocked) + text::kRunAgain;
    return text::VaultInUseForTool(dataPath, holder.pid);
}

VaultLock::VaultLock() = default;

VaultLock::~VaultLock() {
    release();
}

Result<LockHolder> VaultLock::take(const QString &dataPath, int waitMs) {
    if (m_file && m_dataPath == dataPath)
        return Result<LockHolder>();
    release();
    if (const QString why = BlockedLockPath(dataPath); !why.isEmpty()) {
        Result<LockHolder> blocked = Outcome::failed(Fault::InUse);
        blocked.value = Blocked(why);
        return blocked;
    }
    auto file = std::make_unique<QLockFile>(LockPath(dataPath));
    // Stale only when its process is gone, however long it has been held.
    file->setStaleLockTime(0);
    if (file->tryLock(waitMs)) {
        m_file = std::move(file);
        m_dataPath = dataPath;
        return Result<LockHolder>();
    }
    if (file->error() != QLockFile::LockFailedError)
        return Outcome::failed(Fault::WriteFailed);
    Result<LockHolder> held = Outcome::failed(Fault::InUse);
    QString application;
    file->getLockInfo(&held.value.pid, &held.value.host, &application);
    held.value.held = true;
    return held;
}

void VaultLock::release() {
    if (m_file)
        m_file->unlock();
    m_file.reset();
    m_dataPath.clear();
}

} // namespace vornak
