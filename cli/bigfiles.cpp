/*
 * Gives a whole file as one view of bytes, over a mapping or else over a copy in memory, and turns
 * a list of byte arrays into a source that is asked for one piece at a time.
 */
#include "bigfiles.h"

#include <QFileInfo>

namespace vornak::cli {

IoResult MappedFile::open(const QString &path) {
    if (QFileInfo(path).isDir())
        return {false, QStringLiteral("Это каталог, а не файл: %1").arg(path)};
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return {false,
                DescribeFailure(m_file, QStringLiteral("Не удалось открыть файл %1").arg(path))};
    const qint64 size = m_file.size();
    // A mapping cannot have length zero; the view stays empty.
    if (size == 0)
        return {true, QString()};
    if (uchar *mapped = m_file.map(0, size)) {
        // The view borrows the mapping, which ends with m_file, so it must not outlive this
        // object.
        m_bytes = QByteArrayView(reinterpret_cast<const char *>(mapped), size);
        return {true, QString()};
    }
    m_copy = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError)
        return {false,
                DescribeFailure(m_file, QStringLiteral("Не удалось прочитать файл %1").arg(path))};
    m_bytes = m_copy;
    return {true, QString()};
}

PieceSource PiecesOf(QList<QByteArray> pieces) {
    // Mutable, as the position moves between calls: two pieces give true, true, then false.
    return [pieces = std::move(pieces), next = qsizetype(0)](QByteArray &piece) mutable {
        if (next == pieces.size())
            return false;
        piece = pieces[next++];
        return true;
    };
}

} // namespace vornak::cli
