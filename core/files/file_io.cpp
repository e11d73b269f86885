// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_io.h"

#include "core/report/messages.h"
#include "core/vault/stale_copies.h"

#include <QFile>
#include <QFileDevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

QByteArray Local(const QString &path) {
    return QFile::encodeName(path);
}

QString FromLocal(const QByteArray &path) {
    return QFile::decodeName(path);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void release() { m_fd = -1; } // the caller closes it
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

Outcome Failed(const QString &reason) {
    return Outcome::failed(Fault::WriteFailed, reason);
}

Outcome FailedWith(int errorNumber, const QString &path) {
    return Outcome::failed(Fault::WriteFailed,
                           QStringLiteral("%1: %2").arg(path, SystemErrorText(errorNumber)),
                           errorNumber);
}

// Follows symbolic links from `path` to the file they end at, which need not
// exist (a link to nowhere names where the file would be made).
bool ResolveLinks(QByteArray &path, int &errorNumber) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            errorNumber = errno;
            return false;
        }
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            target.prepend(slash < 0 ? QByteArray() : path.left(slash + 1));
        }
        path = target;
    }
    errorNumber = ELOOP;
    return false;
}

bool WriteAll(int fd, const char *data, qsizetype size, int &errorNumber) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            errorNumber = errno;
            return false;
        }
        // A short write (a full disk, a file size limit) is followed by one
        // more, which fails with the system's reason.
        data += written;
        size -= written;
    }
    return true;
}

// Where a target stands and how it is to be written.
struct Plan {
    Outcome refusal; // failed: refused, with the reason
    QByteArray path; // links followed where they may be
    bool exists = false;
    bool inPlace = false; // a device or a pipe, written directly
    mode_t mode = 0600;   // of the new file
    dev_t device = 0;     // of the device or pipe, as looked at
    ino_t inode = 0;
};

// What `st` is instead of a regular file, for a refusal.
QString NotARegularFile(const struct stat &st, const QString &path) {
    if (S_ISDIR(st.st_mode))
        return text::NotAFile(text::kDirectoryThing, path);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return text::NotAFile(text::kDeviceThing, path);
    if (S_ISSOCK(st.st_mode))
        return text::NotAFile(text::kSocketThing, path);
    if (S_ISFIFO(st.st_mode))
        return text::NotAFile(text::kPipeThing, path);
    return text::NotARegularFile(path);
}

Plan PlanWrite(const QString &given, WriteKind kind) {
    Plan plan;
    plan.path = Local(given);
    if (plan.path.isEmpty() || plan.path.contains('\0')) {
        plan.refusal = Failed(text::InvalidFileName(given));
        return plan;
    }
    int error = 0;
    // A link the user named is followed once, here; everything after works
    // on the file it ends at and opens nothing through a link.
    if (kind != WriteKind::VaultFile && !ResolveLinks(plan.path, error)) {
        plan.refusal = FailedWith(error, given);
        return plan;
    }
    struct stat st;
    if (::lstat(plan.path.constData(), &st) != 0) {
        if (errno != ENOENT)
            plan.refusal = FailedWith(errno, given);
        return plan;
    }
    plan.exists = true;
    plan.device = st.st_dev;
    plan.inode = st.st_ino;
    if (S_ISLNK(st.st_mode)) {
        plan.refusal = Failed(text::LinkInDataDirectoryNotWritten(given));
    } else if (S_ISDIR(st.st_mode)) {
        plan.refusal = Failed(text::NotAFile(text::kDirectoryThing, given));
    } else if (S_ISREG(st.st_mode)) {
        if (kind == WriteKind::Export)
            plan.mode = st.st_mode & 07777;
    } else if (kind == WriteKind::Export && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        plan.inPlace = true;
    } else {
        plan.refusal = Failed(text::NotARegularFileNotReplaced(given));
    }
    return plan;
}

QString RandomPart() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return random;
}

// The new copy, with its name when it has one. Where the file system allows
// it the copy is made without a name and linked in only when it is whole, so
// a crash during the write leaves nothing behind.
struct Copy {
    Descriptor fd;
    QByteArray name; // empty while the copy has none
};

bool MakeCopy(int directory, const QString &targetName, mode_t mode, Copy &copy, int &error) {
    copy.fd.reset(::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!copy.fd.valid() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = errno;
        return false;
    }
    if (!copy.fd.valid()) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = Local(SaveCopyName(targetName, ::getpid(), RandomPart()));
            copy.fd.reset(::openat(directory, name.constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (copy.fd.valid()) {
                copy.name = name;
                break;
            }
            if (errno != EEXIST) {
                error = errno;
                return false;
            }
        }
        if (!copy.fd.valid()) {
            error = EEXIST;
            return false;
        }
    }
    // Held for as long as the copy is written: a start-up clean-up never takes
    // it for a copy left by a crash. A file system without locks still works.
    ::flock(copy.fd.get(), LOCK_EX | LOCK_NB);
    // The mode asked for at creation is cut by the umask; this one is not. A
    // file system that keeps no modes (FAT, exFAT) refuses it, harmlessly.
    ::fchmod(copy.fd.get(), mode);
    return true;
}

// Gives the unnamed copy its name, just before it is renamed over the target.
bool NameCopy(int directory, const QString &targetName, Copy &copy, int &error) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(copy.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = Local(SaveCopyName(targetName, ::getpid(), RandomPart()));
        if (::linkat(copy.fd.get(), "", directory, name.constData(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, self.constData(), directory, name.constData(), AT_SYMLINK_FOLLOW) ==
                0) {
            copy.name = name;
            return true;
        }
        if (errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    error = EEXIST;
    return false;
}

// The copy takes the target's name only where nothing stands: the unnamed
// copy is linked there, a named one renamed without replacing (or linked,
// where the file system cannot rename so). EEXIST in `error` when something
// stands there.
bool LinkWithoutReplacing(int directory, Copy &copy, const QByteArray &target, int &error) {
    if (copy.name.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(copy.fd.get());
        if (::linkat(copy.fd.get(), "", directory, target.constData(), AT_EMPTY_PATH) == 0 ||
            (errno != EEXIST && ::linkat(AT_FDCWD, self.constData(), directory, target.constData(),
                                         AT_SYMLINK_FOLLOW) == 0))
            return true;
        error = errno;
        return false;
    }
    if (::renameat2(directory, copy.name.constData(), directory, target.constData(),
                    RENAME_NOREPLACE) == 0) {
        copy.name.clear();
        return true;
    }
    if (errno != EINVAL) {
        error = errno;
        return false;
    }
    if (::linkat(directory, copy.name.constData(), directory, target.constData(), 0) == 0) {
        ::unlinkat(directory, copy.name.constData(), 0);
        copy.name.clear();
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
        error = errno;
        return false;
    }
    // A file system without links (FAT, exFAT) offers nothing better than a
    // look and then a rename.
    struct stat st;
    if (::fstatat(directory, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        error = EEXIST;
        return false;
    }
    if (errno != ENOENT) {
        error = errno;
        return false;
    }
    if (::renameat(directory, copy.name.constData(), directory, target.constData()) != 0) {
        error = errno;
        return false;
    }
    copy.name.clear();
    return true;
}

Outcome Exists(const QString &path) {
    Outcome refused = FailedWith(EEXIST, path);
    refused.fault = Fault::Exists;
    return refused;
}

} // namespace

void TreatFileSizeLimitAsWriteFailure() {
    std::signal(SIGXFSZ, SIG_IGN);
}

QString SystemErrorText(int errorNumber) {
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(errorNumber, buffer, sizeof buffer));
}

QString DescribeFailure(const QFileDevice &file, const QString &fallback) {
    const QString platform = file.errorString();
    if (file.error() == QFileDevice::NoError || platform.isEmpty())
        return fallback;
    return platform;
}

Outcome CheckWriteTarget(const QString &path, WriteKind kind) {
    return PlanWrite(path, kind).refusal;
}

struct AtomicFileWriter::Target {
    QString given;
    Plan plan;
    IfExists ifExists = IfExists::Replace;
    Descriptor directory; // of the copy; unused for a device or a pipe
    QByteArray targetName;
    Copy copy; // the copy, or the device or pipe itself
    bool committed = false;

    void discard() {
        if (!committed && !copy.name.isEmpty() && directory.valid())
            ::unlinkat(directory.get(), copy.name.constData(), 0);
        copy.name.clear();
    }
};

AtomicFileWriter::AtomicFileWriter() = default;

AtomicFileWriter::~AtomicFileWriter() {
    if (m_target)
        m_target->discard();
}

Outcome AtomicFileWriter::fail(const Outcome &failure) {
    m_error = failure.why;
    if (m_target)
        m_target->discard();
    return failure;
}

Outcome AtomicFileWriter::open(const QString &path, WriteKind kind, IfExists ifExists) {
    if (m_target)
        m_target->discard();
    m_error.clear();
    m_target = std::make_unique<Target>();
    Target &t = *m_target;
    t.given = path;
    t.ifExists = ifExists;
    t.plan = PlanWrite(path, kind);
    if (ifExists == IfExists::Keep && t.plan.exists)
        return fail(Exists(path));
    if (!t.plan.refusal.ok())
        return fail(t.plan.refusal);
    if (t.plan.inPlace) {
        // A device or a named pipe the user chose: the bytes go straight into
        // it. A pipe nobody reads would block the program, so it is refused.
        // What is opened must be what was looked at: a link or another file
        // put in its place since is refused, never written into.
        t.copy.fd.reset(::open(t.plan.path.constData(),
                               O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!t.copy.fd.valid()) {
            if (errno == ENXIO)
                return fail(Failed(text::PipeWithoutReader(path)));
            if (errno == ELOOP)
                return fail(Failed(text::FileSwapped(path)));
            return fail(FailedWith(errno, path));
        }
        struct stat opened;
        if (::fstat(t.copy.fd.get(), &opened) != 0)
            return fail(FailedWith(errno, path));
        if (opened.st_dev != t.plan.device || opened.st_ino != t.plan.inode ||
            !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode)))
            return fail(Failed(text::FileSwapped(path)));
        const int flags = ::fcntl(t.copy.fd.get(), F_GETFL);
        if (flags >= 0)
            ::fcntl(t.copy.fd.get(), F_SETFL, flags & ~O_NONBLOCK);
        return {};
    }
    const qsizetype slash = t.plan.path.lastIndexOf('/');
    const QByteArray directoryPath = slash < 0 ? QByteArray(".") : t.plan.path.left(slash + 1);
    t.targetName = slash < 0 ? t.plan.path : t.plan.path.mid(slash + 1);
    t.directory.reset(::open(directoryPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!t.directory.valid())
        return fail(FailedWith(errno, path));
    int error = 0;
    if (!MakeCopy(t.directory.get(), FromLocal(t.targetName), t.plan.mode, t.copy, error))
        return fail(FailedWith(error, path));
    return {};
}

bool AtomicFileWriter::write(QByteArrayView bytes) {
    if (!m_target || !m_error.isEmpty() || m_target->committed || !m_target->copy.fd.valid())
        return false;
    int error = 0;
    if (WriteAll(m_target->copy.fd.get(), bytes.data(), bytes.size(), error))
        return true;
    fail(FailedWith(error, m_target->given));
    return false;
}

Outcome AtomicFileWriter::commit() {
    if (!m_target)
        return Failed(text::kNotOpenForWriting);
    if (!m_error.isEmpty())
        return Failed(m_error);
    Target &t = *m_target;
    if (t.committed)
        return {};
    if (t.plan.inPlace) {
        const int fd = t.copy.fd.get();
        t.copy.fd.release();
        t.committed = true;
        if (::close(fd) != 0 && errno != EINTR)
            return fail(FailedWith(errno, t.given));
        return {};
    }
    int error = 0;
    if (::fsync(t.copy.fd.get()) != 0)
        return fail(FailedWith(errno, t.given));
    if (t.ifExists == IfExists::Keep) {
        if (!LinkWithoutReplacing(t.directory.get(), t.copy, t.targetName, error))
            return fail(error == EEXIST ? Exists(t.given) : FailedWith(error, t.given));
        t.committed = true;
        t.copy.fd.reset();
        ::fsync(t.directory.get());
        return {};
    }
    if (t.copy.name.isEmpty() &&
        !NameCopy(t.directory.get(), FromLocal(t.targetName), t.copy, error))
        return fail(FailedWith(error, t.given));
    if (::renameat(t.directory.get(), t.copy.name.constData(), t.directory.get(),
                   t.targetName.constData()) != 0)
        return fail(FailedWith(errno, t.given));
    t.committed = true;
    t.copy.fd.reset();
    // The rename itself reaches the disk with the directory.
    ::fsync(t.directory.get());
    return {};
}

Outcome WriteFileAtomicallyInPieces(const QString &path, const PieceSource &next, WriteKind kind,
                                    IfExists ifExists) {
    AtomicFileWriter writer;
    if (const Outcome opened = writer.open(path, kind, ifExists); !opened.ok())
        return opened;
    QByteArray piece;
    while (next(piece))
        if (!writer.write(piece))
            return Failed(writer.error());
    return writer.commit();
}

Outcome WriteFileAtomically(const QString &path, const QByteArray &bytes, WriteKind kind,
                            IfExists ifExists) {
    bool given = false;
    return WriteFileAtomicallyInPieces(
        path,
        [&](QByteArray &piece) {
            if (given)
                return false;
            piece = bytes; // shared, not copied
            given = true;
            return true;
        },
        kind, ifExists);
}

namespace {

Outcome ReadFailed(int errorNumber) {
    return Outcome::failed(Fault::ReadFailed, SystemErrorText(errorNumber), errorNumber);
}

Outcome ReadRefused(const QString &reason, int errorNumber = 0) {
    return Outcome::failed(Fault::ReadFailed, reason, errorNumber);
}

} // namespace

Result<OpenedForReading> OpenForReading(const QString &path, ReadKind kind) {
    QByteArray local = Local(path);
    if (local.isEmpty() || local.contains('\0'))
        return ReadFailed(EINVAL);
    int error = 0;
    if (kind != ReadKind::VaultFile && !ResolveLinks(local, error))
        return ReadFailed(error);
    // Looked at before it is opened: opening a device may itself do
    // something, and opening a pipe would wait for its writer.
    struct stat seen;
    if (::lstat(local.constData(), &seen) != 0)
        return ReadFailed(errno);
    const bool pipeAllowed = kind == ReadKind::ChosenOrPipe;
    if (S_ISLNK(seen.st_mode))
        return ReadRefused(text::LinkInDataDirectoryNotRead(path), ELOOP);
    if (!S_ISREG(seen.st_mode) && !(pipeAllowed && S_ISFIFO(seen.st_mode)))
        return ReadRefused(NotARegularFile(seen, path), S_ISDIR(seen.st_mode) ? EISDIR : 0);
    Descriptor fd(
        ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.valid())
        return errno == ELOOP ? ReadRefused(text::FileSwapped(path), ELOOP) : ReadFailed(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return ReadFailed(errno);
    if (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino ||
        (st.st_mode & S_IFMT) != (seen.st_mode & S_IFMT))
        return ReadRefused(text::FileSwapped(path));
    OpenedForReading opened;
    opened.pipe = S_ISFIFO(st.st_mode);
    opened.size = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    if (!opened.pipe) {
        // Reads of a regular file never wait; blocking ones keep it simple.
        const int flags = ::fcntl(fd.get(), F_GETFL);
        if (flags >= 0)
            ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    opened.fd = fd.get();
    fd.release();
    return opened;
}

Outcome WaitForWriter(OpenedForReading &opened) {
    if (!opened.pipe)
        return {};
    // Reading a pipe opened without waiting finds its end at once while no
    // writer has come; opened again through the descriptor, it is the same
    // pipe, and the opening waits.
    Descriptor first(opened.fd);
    opened.fd = -1;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(first.get());
    Descriptor waiting;
    do
        waiting.reset(::open(self.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    while (!waiting.valid() && errno == EINTR);
    if (!waiting.valid())
        return ReadFailed(errno);
    struct stat before, after;
    if (::fstat(first.get(), &before) != 0 || ::fstat(waiting.get(), &after) != 0 ||
        before.st_dev != after.st_dev || before.st_ino != after.st_ino)
        return ReadFailed(errno ? errno : EIO);
    opened.fd = waiting.get();
    waiting.release();
    return {};
}

Outcome OpenToRead(QFile &file, const QString &path, ReadKind kind) {
    Result<OpenedForReading> opened = OpenForReading(path, kind);
    if (!opened.ok())
        return opened;
    if (Outcome waited = WaitForWriter(opened.value); !waited.ok())
        return waited;
    if (!file.open(opened.value.fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(opened.value.fd);
        return ReadRefused(DescribeFailure(file, SystemErrorText(EIO)), EIO);
    }
    return {};
}

Result<QByteArray> ReadWholeFile(const QString &path, ReadKind kind, qint64 limit) {
    Result<OpenedForReading> opened = OpenForReading(path, kind);
    if (!opened.ok())
        return Outcome(opened);
    if (Outcome waited = WaitForWriter(opened.value); !waited.ok())
        return waited;
    Descriptor fd(opened.value.fd);
    auto tooLarge = [&] {
        return ReadRefused(text::FileTooLarge(limit / (1024 * 1024), path), EFBIG);
    };
    if (limit >= 0 && opened.value.size > limit)
        return tooLarge();
    QByteArray bytes;
    if (opened.value.size > 0)
        bytes.reserve(qsizetype(opened.value.size));
    // Into the room reserved while there is some; past it (a file that grew,
    // a pipe, the final read that finds the end) through a buffer of its own.
    char spare[64 * 1024];
    for (;;) {
        const qsizetype before = bytes.size();
        const qsizetype room = bytes.capacity() - before;
        ssize_t got;
        int readError = 0;
        if (room > 0) {
            bytes.resize(before + room);
            got = ::read(fd.get(), bytes.data() + before, size_t(room));
            readError = errno;
            bytes.resize(before + std::max<ssize_t>(got, 0));
        } else {
            got = ::read(fd.get(), spare, sizeof spare);
            readError = errno;
            if (got > 0)
                bytes.append(spare, got);
        }
        if (got < 0 && readError == EINTR)
            continue;
        if (got < 0)
            return ReadFailed(readError);
        if (got == 0)
            break;
        if (limit >= 0 && bytes.size() > limit)
            return tooLarge();
    }
    return Result<QByteArray>(std::move(bytes));
}

} // namespace vornak
