// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/vault_lock.h"

#include "core/report/messages.h"

#include <QCoreApplication>
#include <QLockFile>

#include <unistd.h>

namespace vornak {
namespace {

QString LockPath(const QString &dataPath) {
    return dataPath + kLockFile;
}

} // namespace

LockHolder VaultLockHolder(const QString &dataPath) {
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
    return text::VaultInUse(dataPath, holder.pid);
}

QString VaultInUseForToolText(const QString &dataPath, const LockHolder &holder) {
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
