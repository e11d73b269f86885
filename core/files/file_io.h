// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QFileDevice;

namespace vornak {

// What a write does to a file that stands at its target.
enum class IfExists {
    Replace, // replaced as a whole
    // Left as it is (Fault::Exists): the new file is linked in only where
    // nothing stands, in one step, so a file made there meanwhile by another
    // program is never replaced either.
    Keep,
};

// What a write replaces, which decides how careful it is.
enum class WriteKind {
    // A document or the verifier inside the data directory. Only a regular
    // file is ever replaced: a symbolic link there is refused by name (a
    // write through it would land outside the vault), and so is a device, a
    // pipe or a socket.
    VaultFile,
    // The settings file: a link is followed (a settings file kept elsewhere
    // stays where it is), anything but a regular file is refused.
    Settings,
    // A path the user picked for an export. A link is followed; a character
    // device or a named pipe is written directly, never replaced; a new file
    // is private (0600) and a replaced one keeps its mode.
    Export,
};

// Replaces the file at `path` with `bytes` as a whole: the bytes go to a new
// copy beside it, which is flushed to disk and renamed over the target. A
// failure or a crash at any moment leaves the old file as it was, and a target
// that did not exist is not left behind. Vault files and the settings file
// are readable by their owner alone (0600), whatever the umask. WriteFailed
// with the reason, never empty.
Outcome WriteFileAtomically(const QString &path, const QByteArray &bytes,
                            WriteKind kind = WriteKind::VaultFile,
                            IfExists ifExists = IfExists::Replace);

// The same with the content made piece by piece, so a large one is never held
// whole: `next` puts the next piece into `piece` (replacing what it held) and
// gives false when there is no more.
using PieceSource = std::function<bool(QByteArray &piece)>;
Outcome WriteFileAtomicallyInPieces(const QString &path, const PieceSource &next,
                                    WriteKind kind = WriteKind::VaultFile,
                                    IfExists ifExists = IfExists::Replace);

// Whether a write of `kind` would take `path` as it stands now: WriteFailed
// with the reason when it would refuse it (a link inside the vault, a device
// where a document belongs); for a question asked before the write.
Outcome CheckWriteTarget(const QString &path, WriteKind kind);

// The same for content that comes in pieces as it is made: open(), write()
// each piece, commit(). Until commit() succeeds the old file stays as it was;
// a writer destroyed before that leaves no trace. A device or a pipe (for an
// export) is written directly instead.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    Outcome open(const QString &path, WriteKind kind = WriteKind::VaultFile,
                 IfExists ifExists = IfExists::Replace);
    // False once a write has failed; error() then says why.
    bool write(QByteArrayView bytes);
    Outcome commit();
    QString error() const { return m_error; }

private:
    struct Target;
    Outcome fail(const Outcome &failure);
    std::unique_ptr<Target> m_target;
    QString m_error;
};

// What a reader takes at a path. It decides on the file it opened, never
// on a name looked at before: the descriptor is checked (fstat) to be the
// file that was looked at, of a kind the reader takes, so nothing swapped in
// meanwhile is read.
enum class ReadKind {
    // A file of the data directory: a link there is never followed (it
    // would read a file outside the vault); only a regular file is read.
    VaultFile,
    // A file the user named (the settings file, a file to import): a link is
    // resolved once, on purpose; only a regular file is read.
    Chosen,
    // The same, and a named pipe is read as its writer sends (vornak-cli
    // import).
    ChosenOrPipe,
};

// A file opened for reading; the descriptor is the caller's to close.
struct OpenedForReading {
    int fd = -1;
    bool pipe = false; // a named pipe, opened without waiting for its writer
    qint64 size = 0;   // of a regular file, when it was opened
};
// ReadFailed with the system's reason or what the path is instead.
Result<OpenedForReading> OpenForReading(const QString &path, ReadKind kind);

// A named pipe opened by OpenForReading, reopened so that reading waits for
// its writer (the same pipe: checked as before). ReadFailed with the reason.
Outcome WaitForWriter(OpenedForReading &opened);

// The whole file, as `kind` allows; ReadFailed with the system's reason. A
// file of more than `limit` bytes (when limit >= 0) is refused with
// text::FileTooLarge, also one that grows past it while it is read.
Result<QByteArray> ReadWholeFile(const QString &path, ReadKind kind = ReadKind::VaultFile,
                                 qint64 limit = -1);

// A file size limit (ulimit -f) kills a process that writes past it, unless
// the signal is ignored: then the write fails with EFBIG ("File too large"),
// which the writers report as any other write failure, the old file whole.
// Both programs call this first thing.
void TreatFileSizeLimitAsWriteFailure();

// Opens `file` for reading on the descriptor OpenForReading gives for
// `path`, a pipe once its writer came; ReadFailed with the reason.
Outcome OpenToRead(QFile &file, const QString &path, ReadKind kind);

// The system's description of an errno value, in the user's locale.
QString SystemErrorText(int errorNumber);

// The platform's description of the last failure of `file`, or `fallback`
// when the file records none.
QString DescribeFailure(const QFileDevice &file, const QString &fallback);

} // namespace vornak
