// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"
#include "core/vault/lock_file.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vornak {

// One program at a time on a vault: two would each save over the other's
// text without a word. The program holds this lock on the data directory
// while it is logged in (or frozen); vornak-cli holds it while it writes.
//
// The vault may live in a folder that a sync engine shares between
// computers, and the lock file with it. So the lock says which computer and
// which program holds it and since when, and its holder renews it every
// minute. A lock of this computer whose process is gone is stale; so is a
// lock of another computer that was not renewed for five minutes (its
// holder was killed, the computer switched off, or the delete never reached
// this one). A stale lock is taken over.

inline const QString kLockFile = QStringLiteral(".vornak.lock");

// Who holds the lock of a data directory.
struct LockHolder {
    bool held = false;        // by another holder that still counts
    bool thisComputer = true; // false: another computer's, through a shared folder
    bool readable = true;     // false: the file says nothing one can read
    qint64 pid = 0;           // 0 when the file does not say
    QString host;
    LockProgram program = LockProgram::Unknown;
    QDateTime since; // when it was taken; invalid when the file does not say
    // When something else stands where the lock file belongs (a directory,
    // a link, a file that cannot be read): what it is. Nobody can tell then
    // whether another program has the vault, so it counts as held, until
    // the user takes it away.
    QString blocked;
};

// The holder of `dataPath`'s lock now, other than this process; a stale
// lock counts as none. Silent.
LockHolder VaultLockHolder(const QString &dataPath);

// How often a held lock is renewed, and after how long without renewal a
// lock of another computer is stale.
struct LockTiming {
    std::chrono::milliseconds renewEvery{60 * 1000};
    std::chrono::milliseconds staleAfter{5 * 60 * 1000};
};
// A minute and five minutes. The tests of several programs on one vault
// set VORNAK_LOCK_RENEWAL_MS to renew more often (and call a lock stale
// after five renewals missed), so that they need not wait minutes.
LockTiming DefaultLockTiming();

// What happened to a held lock, noticed when it was renewed.
struct LockEvent {
    enum class Kind {
        Vanished,    // its file was deleted; it has been made again
        Replaced,    // another program's lock stands in its place (holder)
        RenewFailed, // its file could not be written (why)
    };
    Kind kind = Kind::Vanished;
    LockHolder holder;
    QString why;
};

// How a lock is taken.
struct TakeLockOptions {
    // How long to wait for a vornak-cli that holds the lock to finish its
    // write (any other holder is reported at once).
    int waitForToolMs = 0;
    // A fresh lock of another computer is taken over: the user says that
    // program no longer runs, or chooses to go on anyway.
    bool takeFromElsewhere = false;
};

class VaultLock {
public:
    explicit VaultLock(LockProgram program, LockTiming timing = DefaultLockTiming());
    ~VaultLock(); // releases it
    VaultLock(const VaultLock &) = delete;
    VaultLock &operator=(const VaultLock &) = delete;

    // Takes the lock of `dataPath`: ok once taken (at once when already held
    // for that directory), and renewed from then on. InUse when another
    // holder counts, with it as the value; LockFailed when the lock file
    // cannot be written (why: the path and the system's reason).
    Result<LockHolder> take(const QString &dataPath, const TakeLockOptions &options = {});
    // Lets go, deleting the lock file only when it is still this holder's.
    void release();
    bool holds() const;
    // `handler` hears, on the renewal's own thread, of each thing that
    // happened to the lock, once.
    void onEvent(std::function<void(const LockEvent &)> handler);
    // The renewal's work, now.
    void renewNow();

private:
    struct Taken;
    void renewalLoop();
    std::vector<LockEvent> renewLocked();
    void stopRenewal();

    const LockProgram m_program;
    const LockTiming m_timing;
    mutable std::mutex m_mutex; // the lock file's work, and what follows
    std::condition_variable m_wake;
    std::unique_ptr<Taken> m_taken; // while held
    std::function<void(const LockEvent &)> m_handler;
    bool m_stopping = false;
    std::thread m_renewal;
};

} // namespace vornak
