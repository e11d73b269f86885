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

// The pieces of a list one after another, for WriteFileAtomicallyInPieces.
// The list is kept (shared, not copied) for as long as the source lives.
PieceSource PiecesOf(QList<QByteArray> pieces);

} // namespace vornak::cli
