#include "doclist.h"

#include <QDir>
#include <QFileInfo>

namespace vornak::cli {

DocumentList ListDocuments(const QString &dataPath) {
    const QDir dir(dataPath);
    if (!QFileInfo(dataPath).isReadable())
        return {false, {}, QStringLiteral("Нет доступа к каталогу %1").arg(dataPath)};
    // Without QDir::CaseSensitive the pattern ignores letter case; without
    // QDir::Hidden names starting with "." stay out.
    QStringList names = dir.entryList({QStringLiteral("*.vnk")}, QDir::Files,
                                      QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    return {true, std::move(names), QString()};
}

} // namespace vornak::cli
