#include "docname.h"

namespace vornak::cli {
namespace {

const QString kExtension = QStringLiteral(".vnk");

DocumentName Checked(const QString &fileName) {
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return {false, fileName,
                QStringLiteral("Имя не может содержать разделитель каталогов («/» или «\\»).")};
    const QString stem = fileName.left(fileName.size() - kExtension.size());
    if (stem.isEmpty())
        return {false, fileName, QStringLiteral("Имя пустое.")};
    if (stem == QLatin1String(".") || stem == QLatin1String(".."))
        return {false, fileName,
                QStringLiteral("Имена «.» и «..» обозначают каталоги, а не материалы.")};
    if (fileName.contains(QChar(0)))
        return {false, fileName, QStringLiteral("Имя содержит нулевой символ.")};
    return {true, fileName, QString()};
}

} // namespace

DocumentName NewDocumentName(const QString &given) {
    return Checked(given.endsWith(kExtension, Qt::CaseSensitive) ? given : given + kExtension);
}

DocumentName ExistingDocumentName(const QString &given) {
    return Checked(given.endsWith(kExtension, Qt::CaseInsensitive) ? given : given + kExtension);
}

} // namespace vornak::cli
