#include "fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vornak {

QString DescribeFailure(const QFileDevice &file, const QString &fallback) {
    const QString platform = file.errorString();
    if (platform.isEmpty() || platform == QLatin1String("Unknown error"))
        return fallback;
    return platform;
}

IoResult WriteFileAtomicallyInPieces(const QString &path, const PieceSource &next) {
    if (QFileInfo(path).isDir())
        return {false, QStringLiteral("Это каталог, а не файл: %1").arg(path)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false,
                DescribeFailure(file, QStringLiteral("Не удалось создать файл %1").arg(path))};
    QByteArray piece;
    while (next(piece)) {
        if (file.write(piece) != piece.size()) {
            const QString error =
                DescribeFailure(file, QStringLiteral("Не удалось записать файл %1").arg(path));
            file.cancelWriting();
            return {false, error};
        }
    }
    if (!file.commit())
        return {false,
                DescribeFailure(file, QStringLiteral("Не удалось сохранить файл %1").arg(path))};
    return {true, QString()};
}

IoResult WriteFileAtomically(const QString &path, const QByteArray &bytes) {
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
    if (file.error() != QFileDevice::NoError)
        return {false,
                {},
                DescribeFailure(file, QStringLiteral("Не удалось прочитать файл %1").arg(path))};
    return {true, std::move(bytes), QString()};
}

} // namespace vornak
