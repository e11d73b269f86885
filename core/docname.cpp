#include "docname.h"

namespace vornak {
namespace {

const QString kExtension = QStringLiteral(".vnk");

// Why `name` (with its extension) cannot denote a file of the data directory
// itself, or "" when it can.
QString OutsideDirectory(const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("имя не может содержать знаки «/» и «\\»: материал оказался бы вне "
                              "каталога данных.");
    const QString base = name.left(name.size() - kExtension.size());
    if (base.isEmpty())
        return QStringLiteral("имя пусто, кроме расширения «.vnk».");
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("имена «.» и «..» обозначают каталоги, а не материалы.");
    return QString();
}

// Why `name` cannot be given to a document, or "" when it can.
QString Refused(const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return OutsideDirectory(name);
    // The listing would take these for wildcards, and many file systems
    // refuse them in names.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return QStringLiteral("имя не может содержать знаки «*» и «?».");
    if (const QString outside = OutsideDirectory(name); !outside.isEmpty())
        return outside;
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("имя не может начинаться с точки: такой материал не был бы виден в "
                              "списке.");
    return QString();
}

DocumentName Named(const QString &fileName, const QString &why) {
    return {why.isEmpty(), fileName, why};
}

QString WithExtension(const QString &given, bool anyCase) {
    const bool has = anyCase ? given.right(kExtension.size()).toLower() == kExtension
                             : given.endsWith(kExtension);
    return has ? given : given + kExtension;
}

} // namespace

DocumentName CreatedDocumentName(const QString &given) {
    const QString name = WithExtension(given, false);
    return Named(name, Refused(name));
}

DocumentName RenamedDocumentName(const QString &given) {
    const QString name = WithExtension(given, true);
    return Named(name, Refused(name));
}

DocumentName ExistingDocumentName(const QString &given) {
    const QString name = WithExtension(given, true);
    return Named(name, OutsideDirectory(name));
}

} // namespace vornak
