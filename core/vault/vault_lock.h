// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace vornak {

// One program at a time on a vault: two would each save over the other's
// text without a word. The program holds this lock on the data directory
// while it is logged in (or frozen); vornak-cli holds it while it writes. A
// lock left by a program that crashed is stale and taken over.

inline const QString kLockFile = QStringLiteral(".vornak.lock");

// Who holds the lock of a data directory.
struct LockHolder {
    bool held = false; // by another process that is still running
    qint64 pid = 0;
    QString host;
    // When something else stands where the lock file belongs (a directory,
    // a link, a file that cannot be read): what it is. Nobody can tell then
    // whether another program has the vault, so it counts as held.
    QString blocked;
};

// The holder of `dataPath`'s lock now, other than this process. Silent.
LockHolder VaultLockHolder(const QString &dataPath);

// The program's message when another program has the vault, and
// vornak-cli's when it must not write.
QString VaultInUseText(const QString &dataPath, const LockHolder &holder);
QString VaultInUseForToolText(const QString &dataPath, const LockHolder &holder);

class VaultLock {
public:
    VaultLock();
    ~VaultLock(); // releases it
    VaultLock(const VaultLock &) = delete;
    VaultLock &operator=(const VaultLock &) = delete;

    enum class Outcome { Taken, HeldElsewhere, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        LockHolder holder; // when HeldElsewhere
    };
    // Takes the lock of `dataPath`, waiting up to `waitMs` for a holder that
    // is about to let go (vornak-cli during one write). Taken again at once
    // when already held for that directory.
    Result take(const QString &dataPath, int waitMs = 0);
    void release();
    bool holds() const { return bool(m_file); }

private:
    std::unique_ptr<QLockFile> m_file;
    QString m_dataPath;
};

} // namespace vornak
