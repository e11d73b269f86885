#pragma once

#include <QByteArray>
#include <QString>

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

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

ReadResult ReadWholeFile(const QString &path);

} // namespace vornak
