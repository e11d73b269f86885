#include "bigfiles.h"

#include <QFileInfo>
#include <QSaveFile>

namespace vornak::cli {
namespace {

QString Describe(const QFileDevice &file, const QString &what) {
    const QString platform = file.errorString();
    if (platform.isEmpty() || platform == QLatin1String("Unknown error"))
        return what;
    return platform;
}

} // namespace

IoResult MappedFile::open(const QString &path) {
    if (QFileInfo(path).isDir())
        return {false, QStringLiteral("Это каталог, а не файл: %1").arg(path)};
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return {false, Describe(m_file, QStringLiteral("Не удалось открыть файл %1").arg(path))};
    const qint64 size = m_file.size();
    if (size == 0)
        return {true, QString()};
    if (uchar *mapped = m_file.map(0, size)) {
        m_bytes = QByteArrayView(reinterpret_cast<const char *>(mapped), size);
        return {true, QString()};
    }
    m_copy = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError)
        return {false, Describe(m_file, QStringLiteral("Не удалось прочитать файл %1").arg(path))};
    m_bytes = m_copy;
    return {true, QString()};
}

IoResult WritePiecesAtomically(const QString &path, const QList<QByteArray> &pieces) {
    if (QFileInfo(path).isDir())
        return {false, QStringLiteral("Это каталог, а не файл: %1").arg(path)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, Describe(file, QStringLiteral("Не удалось создать файл %1").arg(path))};
    for (const QByteArray &piece : pieces) {
        if (file.write(piece) != piece.size()) {
            const QString error =
                Describe(file, QStringLiteral("Не удалось записать файл %1").arg(path));
            file.cancelWriting();
            return {false, error};
        }
    }
    if (!file.commit())
        return {false, Describe(file, QStringLiteral("Не удалось сохранить файл %1").arg(path))};
    return {true, QString()};
}

} // namespace vornak::cli
