// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <thread>

namespace vornak {

// A save replaces a file through a new copy beside it. Where the file system
// allows it the copy has no name until the very end, but between giving it a
// name and renaming it over the target there are two system calls; where it
// does not (FAT, exFAT) the copy is named for the whole write. A crash or a
// kill there leaves the copy behind, under a name no person would give:
//
//   .<target>.vornak-save-<process id>-<six random letters and digits>
//
// for example ".notes.vnk.vornak-save-4711-a8XkQ2". It is hidden from every
// listing; while it is written its writer holds a lock on it.

// The copy's name for a target file named `targetName` (a bare name), made
// by process `pid` with the random part `random`. A long target name is cut
// so that the copy's name still fits the file system.
QString SaveCopyName(const QString &targetName, qint64 pid, const QString &random);

// The process that made the copy, when `fileName` (a bare name) is one.
std::optional<qint64> SaveCopyWriter(const QString &fileName);

// The time this program started, for telling copies left by an earlier run
// from the ones being written now. Taken on the first call: call it as the
// program starts.
qint64 ProgramStartMsecs();

// Deletes the copies in `directory` (the data directory, or the one that
// holds the settings file) that no live process is writing: made before this
// program started, and not locked by a writer (or, where the file system has
// no locks, made by a process that is gone). Nothing else is touched: not a
// file a person named, not a link, not a directory. Silent: a copy that
// cannot be deleted stays. Gives how many were deleted.
int RemoveStaleSaveCopies(const QString &directory);

// The same for several directories on a thread of its own, so that a vault
// of many documents is not read through before the user can go on. Waits for
// the thread when destroyed.
class StaleCopySweep {
public:
    StaleCopySweep() = default;
    ~StaleCopySweep() { wait(); }
    StaleCopySweep(const StaleCopySweep &) = delete;
    StaleCopySweep &operator=(const StaleCopySweep &) = delete;

    // Starts the sweep, then `afterwards` on the same thread (more work of
    // the login that need not hold it up); once a run: later calls do
    // nothing.
    void start(const QStringList &directories, std::function<void()> afterwards = {});
    // Until the sweep has ended.
    void wait();

private:
    std::thread m_thread;
};

} // namespace vornak
