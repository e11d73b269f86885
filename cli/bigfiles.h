#pragma once

#include "core/fileio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>

namespace vornak::cli {

// A stored document is ten times its text: these read and write it without
// a copy more than needed.

// A file's bytes, mapped into memory where the system allows it, read
// otherwise.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // On failure gives the platform's description, as ReadWholeFile does.
    IoResult open(const QString &path);
    QByteArrayView bytes() const { return m_bytes; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_bytes;
};

// WriteFileAtomically for a text in pieces: they go one after another to a
// new file beside the target, which replaces it only once it is complete.
IoResult WritePiecesAtomically(const QString &path, const QList<QByteArray> &pieces);

} // namespace vornak::cli
