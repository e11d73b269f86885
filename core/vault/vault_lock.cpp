// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/vault_lock.h"

#include "core/files/file_io.h"
#include "core/report/messages.h"
#include "core/system/this_computer.h"
#include "core/vault/stale_copies.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

QString LockPath(const QString &dataPath) {
    return dataPath + kLockFile;
}

QByteArray RandomHex(int bytes) {
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return random.toHex();
}

// The lock file as it is now.
struct Found {
    enum class State {
        Missing,
        Record,     // a lock this version or an earlier one wrote
        Unreadable, // a file that says nothing one can read (or is still empty)
        Blocked,    // no lock file stands there, or none that can be read (why)
    };
    State state = State::Missing;
    LockRecord record;
    QByteArray bytes;
    QDateTime modified; // UTC
    QString why;
};

Found ReadLock(const QString &path) {
    const QByteArray local = QFile::encodeName(path);
    Found found;
    // A file still empty, or cut short, may be one another program is
    // writing this moment: it is read again before it counts as unreadable.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0)
            ::usleep(50 * 1000);
        struct stat st;
        if (::lstat(local.constData(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return {};
            found.state = Found::State::Blocked;
            found.why = text::LockUnreadable(SystemErrorText(errno));
            return found;
        }
        found.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec, Qt::UTC);
        // Something else where the lock belongs: nobody can tell whether
        // another program has the vault.
        if (!S_ISREG(st.st_mode)) {
            found.state = Found::State::Blocked;
            found.why = S_ISLNK(st.st_mode)   ? text::NotAFile(text::kLinkThing)
                        : S_ISDIR(st.st_mode) ? text::NotAFile(text::kDirectoryThing)
                                              : text::kLockIsNoFile;
            return found;
        }
        Result<QByteArray> read = ReadWholeFile(path, ReadKind::VaultFile, 64 * 1024);
        if (!read.ok()) {
            if (!QFile::exists(path))
                return {};
            found.state = Found::State::Blocked;
            found.why = text::LockUnreadable(read.why);
            return found;
        }
        found.bytes = std::move(read.value);
        if (const std::optional<LockRecord> record = ParseLockFile(found.bytes)) {
            found.state = Found::State::Record;
            found.record = *record;
            return found;
        }
        found.state = Found::State::Unreadable;
    }
    return found;
}

bool SameComputer(const LockRecord &record, const ComputerIdentity &here) {
    if (!record.machineId.isEmpty() && !here.machineId.isEmpty())
        return record.machineId == here.machineId;
    return record.host == here.host;
}

LockHolder HolderOf(const Found &found, const ComputerIdentity &here) {
    LockHolder holder;
    if (found.state == Found::State::Blocked) {
        holder.blocked = found.why;
        return holder;
    }
    if (found.state != Found::State::Record) {
        holder.readable = false;
        holder.thisComputer = false;
        holder.since = found.modified;
        return holder;
    }
    const LockRecord &r = found.record;
    holder.thisComputer = SameComputer(r, here);
    holder.pid = r.pid;
    holder.host = r.host;
    holder.program = r.program;
    holder.since = r.since.isValid() ? r.since : found.modified;
    return holder;
}

// Whether the lock found still counts: its process runs (this computer), or
// it was renewed not long ago (another one, or a file that says nothing).
// A lock of this very process (of an earlier holding) never counts.
bool Counts(const Found &found, const ComputerIdentity &here, const LockTiming &timing) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto recent = [&](const QDateTime &time) {
        // A time ahead of this computer's clock counts as now.
        return time.isValid() && time.msecsTo(now) < timing.staleAfter.count();
    };
    if (found.state == Found::State::Blocked)
        return true; // until the user takes it away
    if (found.state == Found::State::Unreadable)
        return recent(found.modified);
    const LockRecord &r = found.record;
    if (SameComputer(r, here)) {
        if (!r.bootId.isEmpty() && !here.bootId.isEmpty() && r.bootId != here.bootId)
            return false; // from before the computer's last start
        if (r.pid == ::getpid())
            return false;
        return ProcessRuns(r.pid, r.processStart);
    }
    return recent(r.renewed.isValid() ? r.renewed : found.modified);
}

// Removes the lock file while it still holds `bytes`. It is moved aside
// first, so a lock another program made meanwhile is put back, not deleted.
void RemoveIfUnchanged(const QString &path, const QByteArray &bytes) {
    const QByteArray local = QFile::encodeName(path);
    // Named as a save's copy, so one left by a crash here is swept away.
    const qsizetype slash = local.lastIndexOf('/');
    const QByteArray aside =
        local.left(slash + 1) +
        QFile::encodeName(SaveCopyName(kLockFile, ::getpid(), QString::fromLatin1(RandomHex(3))));
    if (::rename(local.constData(), aside.constData()) != 0)
        return;
    const Result<QByteArray> read = ReadWholeFile(QFile::decodeName(aside));
    if (read.ok() && read.value == bytes) {
        ::unlink(aside.constData());
        return;
    }
    if (::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, local.constData(), RENAME_NOREPLACE) !=
        0)
        ::unlink(aside.constData()); // a third lock came: that one stands
}

// Renews the lock at `path` in place when it is still the one with `token`:
// the same file is read and written, so a lock that a sync engine put in its
// place meanwhile (a new file under the name) is never overwritten. The new
// bytes are as long as the old ones, so no reader ever finds the file empty.
enum class Renewal { Renewed, NotOurs, Failed };
Renewal RenewInPlace(const QString &path, const QByteArray &token, const QByteArray &bytes,
                     QString &why) {
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return Renewal::NotOurs;
        why = path + QStringLiteral(": ") + SystemErrorText(errno);
        return Renewal::Failed;
    }
    QByteArray held(4096, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, held.data(), size_t(held.size()), 0);
    held.truncate(std::max<ssize_t>(got, 0));
    const std::optional<LockRecord> record = ParseLockFile(held);
    if (!record || record->token != token) {
        ::close(fd);
        return Renewal::NotOurs;
    }
    const bool written =
        ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == ssize_t(bytes.size()) &&
        ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
    if (!written)
        why = path + QStringLiteral(": ") + SystemErrorText(errno);
    ::close(fd);
    return written ? Renewal::Renewed : Renewal::Failed;
}

} // namespace

LockTiming DefaultLockTiming() {
    LockTiming timing;
    bool given = false;
    const int ms = qEnvironmentVariableIntValue("VORNAK_LOCK_RENEWAL_MS", &given);
    if (given && ms > 0) {
        timing.renewEvery = std::chrono::milliseconds(ms);
        timing.staleAfter = std::chrono::milliseconds(5 * qint64(ms));
    }
    return timing;
}

LockHolder VaultLockHolder(const QString &dataPath) {
    const ComputerIdentity here = ThisComputer();
    const Found found = ReadLock(LockPath(dataPath));
    if (found.state == Found::State::Missing)
        return {};
    LockHolder holder = HolderOf(found, here);
    holder.held = Counts(found, here, DefaultLockTiming());
    return holder;
}

struct VaultLock::Taken {
    QString dataPath;
    QString path;
    LockRecord record;
    bool own = true;          // the file is this holder's, as last seen
    bool renewFailed = false; // reported, until a renewal works again
};

VaultLock::VaultLock(LockProgram program, LockTiming timing)
    : m_program(program), m_timing(timing) {}

VaultLock::~VaultLock() {
    release();
}

bool VaultLock::holds() const {
    std::lock_guard guard(m_mutex);
    return bool(m_taken);
}

void VaultLock::onEvent(std::function<void(const LockEvent &)> handler) {
    std::lock_guard guard(m_mutex);
    m_handler = std::move(handler);
}

Result<LockHolder> VaultLock::take(const QString &dataPath, const TakeLockOptions &options) {
    {
        std::lock_guard guard(m_mutex);
        if (m_taken && m_taken->dataPath == dataPath)
            return Result<LockHolder>(LockHolder());
    }
    release();
    const ComputerIdentity here = ThisComputer();
    auto taken = std::make_unique<Taken>();
    taken->dataPath = dataPath;
    taken->path = LockPath(dataPath);
    LockRecord &r = taken->record;
    r.pid = ::getpid();
    r.programFile = ProgramFileName();
    r.host = here.host;
    r.machineId = here.machineId;
    r.bootId = here.bootId;
    r.program = m_program;
    r.processStart = ProcessStart(r.pid);
    r.since = r.renewed = QDateTime::currentDateTimeUtc();
    r.token = RandomHex(16);

    const auto waitUntil = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(std::max(0, options.waitForToolMs));
    for (int round = 0;; ++round) {
        // The whole file is linked in where none stands, so no reader ever
        // finds it empty, and a lock made meanwhile is never replaced.
        const Outcome made = WriteFileAtomically(taken->path, LockFileBytes(r),
                                                 WriteKind::VaultFile, IfExists::Keep);
        if (made.ok())
            break;
        if (made.fault != Fault::Exists)
            return Outcome::failed(Fault::LockFailed, made.why);
        const Found found = ReadLock(taken->path);
        if (found.state == Found::State::Missing)
            continue;
        const LockHolder holder = HolderOf(found, here);
        const bool counts = Counts(found, here, m_timing);
        // Two programs taking over the same stale lock make a few rounds at
        // most; past that, something keeps changing it.
        if (round < 50 && (!counts || (!holder.thisComputer && options.takeFromElsewhere))) {
            RemoveIfUnchanged(taken->path, found.bytes);
            continue;
        }
        if (holder.program == LockProgram::Tool && std::chrono::steady_clock::now() < waitUntil) {
            ::usleep(50 * 1000);
            continue;
        }
        Result<LockHolder> inUse(Outcome::failed(Fault::InUse));
        inUse.value = holder;
        inUse.value.held = true;
        return inUse;
    }
    std::lock_guard guard(m_mutex);
    m_taken = std::move(taken);
    m_stopping = false;
    m_renewal = std::thread([this] { renewalLoop(); });
    return Result<LockHolder>(LockHolder());
}

void VaultLock::stopRenewal() {
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_renewal.joinable())
        m_renewal.join();
}

void VaultLock::release() {
    stopRenewal();
    std::lock_guard guard(m_mutex);
    if (!m_taken)
        return;
    // Only this holder's own lock goes: one that replaced it (another
    // computer's, brought by the sync) protects that program still.
    const Found found = ReadLock(m_taken->path);
    if (found.state == Found::State::Record && found.record.token == m_taken->record.token)
        RemoveIfUnchanged(m_taken->path, found.bytes);
    m_taken.reset();
}

void VaultLock::renewalLoop() {
    std::unique_lock guard(m_mutex);
    while (!m_stopping) {
        if (m_wake.wait_for(guard, m_timing.renewEvery, [this] { return m_stopping; }))
            break;
        const std::vector<LockEvent> events = renewLocked();
        const auto handler = m_handler;
        guard.unlock();
        if (handler)
            for (const LockEvent &event : events)
                handler(event);
        guard.lock();
    }
}

void VaultLock::renewNow() {
    std::unique_lock guard(m_mutex);
    const std::vector<LockEvent> events = renewLocked();
    const auto handler = m_handler;
    guard.unlock();
    if (handler)
        for (const LockEvent &event : events)
            handler(event);
}

std::vector<LockEvent> VaultLock::renewLocked() {
    std::vector<LockEvent> events;
    if (!m_taken)
        return events;
    Taken &t = *m_taken;
    const ComputerIdentity here = ThisComputer();
    auto writeFailed = [&](const QString &why) {
        if (!t.renewFailed)
            events.push_back({LockEvent::Kind::RenewFailed, {}, why});
        t.renewFailed = true;
    };
    t.record.renewed = QDateTime::currentDateTimeUtc();
    QString why;
    switch (RenewInPlace(t.path, t.record.token, LockFileBytes(t.record), why)) {
    case Renewal::Renewed:
        t.own = true;
        t.renewFailed = false;
        return events;
    case Renewal::Failed:
        writeFailed(why);
        return events;
    case Renewal::NotOurs:
        break;
    }
    Found found = ReadLock(t.path);
    // A stale lock in its place (its holder ended long ago) is no reason to
    // give up: it goes, as when the lock was taken.
    if ((found.state == Found::State::Record || found.state == Found::State::Unreadable) &&
        !Counts(found, here, m_timing)) {
        RemoveIfUnchanged(t.path, found.bytes);
        found = ReadLock(t.path);
    }
    switch (found.state) {
    case Found::State::Missing: {
        const Outcome made = WriteFileAtomically(t.path, LockFileBytes(t.record),
                                                 WriteKind::VaultFile, IfExists::Keep);
        if (made.ok()) {
            if (t.own)
                events.push_back({LockEvent::Kind::Vanished, {}, {}});
            t.own = true;
            t.renewFailed = false;
        } else if (made.fault != Fault::Exists) {
            writeFailed(made.why);
        }
        break;
    }
    case Found::State::Record:
    case Found::State::Unreadable:
        // Ours again only by a renewal in place; this is another's.
        if (t.own) {
            LockHolder holder = HolderOf(found, here);
            holder.held = true;
            events.push_back({LockEvent::Kind::Replaced, holder, {}});
        }
        t.own = false;
        break;
    case Found::State::Blocked:
        writeFailed(t.path + QStringLiteral(": ") + found.why);
        break;
    }
    return events;
}

} // namespace vornak
