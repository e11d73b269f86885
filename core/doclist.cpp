#include "doclist.h"

#include <QDir>
#include <QFileInfo>

namespace vornak {

QStringList ListFileNames(const QString &directory, const QString &pattern, bool systemFiles) {
    // No Hidden flag: names starting with "." stay out. Without
    // CaseSensitive the pattern ignores letter case.
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
#ifdef Q_OS_WIN
    if (systemFiles)
        filters |= QDir::System;
#else
    Q_UNUSED(systemFiles); // on Unix QDir::System would bring in devices, pipes and sockets
#endif
    return QDir(directory).entryList(QStringList{pattern}, filters,
                                     QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

DocumentList ListDocuments(const QString &dataPath) {
    if (!QFileInfo(dataPath).isReadable())
        return {false, {}, QStringLiteral("Нет доступа к каталогу %1").arg(dataPath)};
    return {true, ListFileNames(dataPath, QStringLiteral("*.vnk")), QString()};
}

} // namespace vornak
