#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFileDevice;
class QSaveFile;

namespace vornak {

struct IoResult {
    bool ok = false;
    QString error; // the platform's description when !ok, never empty then
};

// Replaces the file at `path` with `bytes` as a whole: the bytes go to a new
// file beside it, which is flushed to disk and renamed over the target. A
// failure or a crash at any moment leaves the old file as it was, and a target
// that did not exist is not left behind.
IoResult WriteFileAtomically(const QString &path, const QByteArray &bytes);

// The same with the content made piece by piece, so a large one is never held
// whole: `next` puts the next piece into `piece` (replacing what it held) and
// gives false when there is no more.
using PieceSource = std::function<bool(QByteArray &piece)>;
IoResult WriteFileAtomicallyInPieces(const QString &path, const PieceSource &next);

// The same for content that comes in pieces as it is made: open(), write()
// each piece, commit(). Until commit() succeeds the old file stays as it was;
// a writer destroyed before that leaves no trace.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    IoResult open(const QString &path);
    // False once a write has failed; error() then says why.
    bool write(QByteArrayView bytes);
    IoResult commit();
    QString error() const { return m_error; }

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_path;
    QString m_error;
};

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

ReadResult ReadWholeFile(const QString &path);

// The platform's description of the last failure of `file`, or `fallback`
// when the platform has none to give.
QString DescribeFailure(const QFileDevice &file, const QString &fallback);

} // namespace vornak
