// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/document_names.h"

#include "core/report/messages.h"

namespace vornak {
namespace {

const QString &kExtension = text::kDocumentExtension;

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

bool HasControlCharacters(const QString &name) {
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Why `name` cannot be given to a document, or "" when it can.
QString Refused(const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return OutsideDirectory(name);
    // A line break in a name breaks every list of names, one a line.
    if (HasControlCharacters(name))
        return QStringLiteral("имя не может содержать управляющие символы (перевод строки, "
                              "табуляцию и подобные).");
    // The listing would take these for wildcards, and many file systems
    // refuse them in names.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return QStringLiteral("имя не может содержать знаки «*» и «?».");
    if (const QString outside = OutsideDirectory(name); !outside.isEmpty())
        return outside;
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("имя не может начинаться с точки: такой материал не был бы виден в "
                              "списке.");
    // Spaces alone would be a document nobody can tell from an empty line.
    if (name.left(name.size() - kExtension.size()).trimmed().isEmpty())
        return text::kBlankName;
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
