/*
 * Writes files through QSaveFile, so that a target changes only at commit, and reads whole files
 * into memory; failures come back as text. Both one-call write functions end up driving a single
 * AtomicFileWriter: open, one write for each piece, then commit. m_error ties these steps
 * together: once it is set, write and commit refuse until another open clears it.
 */
#include "fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vornak {

QString DescribeFailure(const QFileDevice &file, const QString &fallback) {
    const QString platform = file.errorString();
    // Qt gives "Unknown error" when no reason was recorded, so that text counts as none.
    if (platform.isEmpty() || platform == QLatin1String("Unknown error"))
        return fallback;
    return platform;
}

AtomicFileWriter::AtomicFileWriter() = default;

// QSaveFile discards a file it did not commit.
AtomicFileWriter::~AtomicFileWriter() = default;

IoResult AtomicFileWriter::open(const QString &path) {
    m_path = path;
    m_error.clear();
    if (QFileInfo(path).isDir()) {
        m_error = QStringLiteral("Это каталог, а не файл: %1").arg(path);
        return {false, m_error};
    }
    // Replacing the pointer destroys a QSaveFile left from an earlier open, and its uncommitted
    // bytes go with it.
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = DescribeFailure(*m_file, QStringLiteral("Не удалось создать файл %1").arg(path));
        return {false, m_error};
    }
    return {true, QString()};
}

bool AtomicFileWriter::write(QByteArrayView bytes) {
    if (!m_error.isEmpty() || !m_file)
        return false;
    const qint64 written = m_file->write(bytes.data(), bytes.size());
    // An empty piece passes here too: 0 bytes written of 0 asked.
    if (written == bytes.size())
        return true;
    // A short write (a full disk, a file size limit) sets no error; writing
    // the rest once more fails with the system's reason.
    if (written >= 0 && m_file->error() == QFileDevice::NoError)
        m_file->write(bytes.data() + written, bytes.size() - written);
    // The reason is taken before cancelWriting, which puts an error text of its own on the file.
    m_error = DescribeFailure(*m_file, QStringLiteral("Не удалось записать файл %1").arg(m_path));
    m_file->cancelWriting();
    return false;
}

IoResult AtomicFileWriter::commit() {
    if (!m_error.isEmpty() || !m_file)
        return {false, m_error};
    if (!m_file->commit()) {
        m_error =
            DescribeFailure(*m_file, QStringLiteral("Не удалось сохранить файл %1").arg(m_path));
        return {false, m_error};
    }
    return {true, QString()};
}

IoResult WriteFileAtomicallyInPieces(const QString &path, const PieceSource &next) {
    AtomicFileWriter writer;
    if (const IoResult opened = writer.open(path); !opened.ok)
        return opened;
    QByteArray piece;
    // Only false ends the loop; an empty piece does not.
    while (next(piece)) {
        if (!writer.write(piece))
            return {false, writer.error()};
    }
    return writer.commit();
}

IoResult WriteFileAtomically(const QString &path, const QByteArray &bytes) {
    // Makes the source yield once: the first call hands over `bytes`, the second gives false.
    // Empty `bytes` still go through to commit, which leaves a file of zero length.
    bool given = false;
    return WriteFileAtomicallyInPieces(path, [&](QByteArray &piece) {
        if (given)
            return false;
        piece = bytes; // shared, not copied
        given = true;
        return true;
    });
}

ReadResult ReadWholeFile(const QString &path) {
    QFile file(path);
    if (QFileInfo(path).isDir())
        return {false, {}, QStringLiteral("Это каталог, а не файл: %1").arg(path)};
    if (!file.open(QIODevice::ReadOnly))
        return {false,
                {},
                DescribeFailure(file, QStringLiteral("Не удалось открыть файл %1").arg(path))};
    QByteArray bytes = file.readAll();
    // readAll has no failure result and may return only part of the file, so error() is what tells
    // a broken read from a short or empty file.
    if (file.error() != QFileDevice::NoError)
        return {false,
                {},
                DescribeFailure(file, QStringLiteral("Не удалось прочитать файл %1").arg(path))};
    return {true, std::move(bytes), QString()};
}

} // namespace vornak
