/*
 * Turns a name typed by the user into a document's file name, or into a reason for refusing it.
 * Both public functions complete the extension first and then share one check; a new name must
 * also pass a test for a leading dot.
 */
#include "docname.h"

namespace vornak::cli {
namespace {

const QString kExtension = QStringLiteral(".vnk");

// The reasons are the document list's own, so both say the same.
DocumentName Checked(const QString &fileName) {
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return {false, fileName,
                QStringLiteral("имя не может содержать знаки «/» и «\\»: материал оказался бы "
                               "вне каталога данных.")};
    // Cuts four characters without looking at them, so callers must have ensured the extension;
    // "..vnk" leaves the stem ".".
    const QString stem = fileName.left(fileName.size() - kExtension.size());
    if (stem.isEmpty())
        return {false, fileName, QStringLiteral("имя пусто, кроме расширения «.vnk».")};
    if (stem == QLatin1String(".") || stem == QLatin1String(".."))
        return {false, fileName,
                QStringLiteral("имена «.» и «..» обозначают каталоги, а не материалы.")};
    return {true, fileName, QString()};
}

} // namespace

// "A.VNK" becomes "A.VNK.vnk" here, while ExistingDocumentName keeps it as typed.
DocumentName NewDocumentName(const QString &given) {
    DocumentName name =
        Checked(given.endsWith(kExtension, Qt::CaseSensitive) ? given : given + kExtension);
    // ".notes.vnk" passes Checked, since its stem is ".notes", and is refused only here.
    if (name.ok && name.fileName.startsWith(QLatin1Char('.')))
        return {false, name.fileName,
                QStringLiteral("имя не может начинаться с точки: такой материал не был бы виден "
                               "в списке.")};
    return name;
}

DocumentName ExistingDocumentName(const QString &given) {
    return Checked(given.endsWith(kExtension, Qt::CaseInsensitive) ? given : given + kExtension);
}

} // namespace vornak::cli
