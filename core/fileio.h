#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;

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
