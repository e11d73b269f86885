// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/vault_lock.h"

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
    return QStringLiteral("Хранилище %1 уже открыто в другой копии программы (процесс %2). С "
                          "одним хранилищем может работать только одна программа, иначе "
                          "сохраненный текст одной затрет текст другой. Закройте ту копию и "
                          "запустите программу снова.")
        .arg(dataPath)
        .arg(holder.pid);
}

QString VaultInUseForToolText(const QString &dataPath, const LockHolder &holder) {
    return QStringLiteral("Хранилище %1 открыто в программе Vornak (процесс %2). Пока она "
                          "работает, vornak-cli в него не пишет: закройте программу и повторите "
                          "команду.")
        .arg(dataPath)
        .arg(holder.pid);
}

VaultLock::VaultLock() = default;

VaultLock::~VaultLock() {
    release();
}

VaultLock::Result VaultLock::take(const QString &dataPath, int waitMs) {
    if (m_file && m_dataPath == dataPath)
        return {Outcome::Taken, {}};
    release();
    auto file = std::make_unique<QLockFile>(LockPath(dataPath));
    // Stale only when its process is gone, however long it has been held.
    file->setStaleLockTime(0);
    if (file->tryLock(waitMs)) {
        m_file = std::move(file);
        m_dataPath = dataPath;
        return {Outcome::Taken, {}};
    }
    Result result;
    if (file->error() == QLockFile::LockFailedError) {
        QString application;
        file->getLockInfo(&result.holder.pid, &result.holder.host, &application);
        result.holder.held = true;
        result.outcome = Outcome::HeldElsewhere;
    }
    return result;
}

void VaultLock::release() {
    if (m_file)
        m_file->unlock();
    m_file.reset();
    m_dataPath.clear();
}

} // namespace vornak
