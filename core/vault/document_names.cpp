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
        return text::kNameWithSlash;
    const QString base = name.left(name.size() - kExtension.size());
    if (base.isEmpty())
        return text::kNameOnlyExtension;
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return text::kNameOfADirectory;
    return QString();
}

bool HasControlCharacters(const QString &name) {
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The first invisible format character of `name` (the bidirectional
// controls among them: U+202E shows the rest of a name backwards), or 0.
char32_t FirstFormatCharacter(const QString &name) {
    for (const char32_t c : name.toUcs4())
        if (QChar::category(c) == QChar::Other_Format)
            return c;
    return 0;
}

// Why `name` cannot be given to a document, or "" when it can.
QString Refused(const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return OutsideDirectory(name);
    // A line break in a name breaks every list of names, one a line.
    if (HasControlCharacters(name))
        return text::kNameWithControlCharacters;
    // Such a character changes how a name looks, or is not seen at all: two
    // names that look the same, or a name that shows another one.
    if (const char32_t format = FirstFormatCharacter(name))
        return text::NameWithFormatCharacter(
            QStringLiteral("U+%1").arg(uint(format), 4, 16, QLatin1Char('0')).toUpper());
    // The listing would take these for wildcards, and many file systems
    // refuse them in names.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return text::kNameWithWildcards;
    if (const QString outside = OutsideDirectory(name); !outside.isEmpty())
        return outside;
    if (name.startsWith(QLatin1Char('.')))
        return text::kNameStartsWithDot;
    // Spaces alone would be a document nobody can tell from an empty line.
    if (name.left(name.size() - kExtension.size()).trimmed().isEmpty())
        return text::kBlankName;
    return QString();
}

Result<QString> Named(const QString &fileName, const QString &why) {
    if (!why.isEmpty())
        return Outcome::failed(Fault::NameRefused, why);
    return Result<QString>(fileName);
}

// The name with its extension, in the one form of its characters (NFC): "й"
// typed as "и" and a combining breve is the same name as "й".
QString WithExtension(const QString &typed, bool anyCase) {
    const QString given = typed.normalized(QString::NormalizationForm_C);
    const bool has = anyCase ? given.right(kExtension.size()).toLower() == kExtension
                             : given.endsWith(kExtension);
    return has ? given : given + kExtension;
}

} // namespace

Result<QString> CreatedDocumentName(const QString &given) {
    const QString name = WithExtension(given, false);
    return Named(name, Refused(name));
}

Result<QString> RenamedDocumentName(const QString &given) {
    const QString name = WithExtension(given, true);
    return Named(name, Refused(name));
}

Result<QString> ExistingDocumentName(const QString &given) {
    const QString name = WithExtension(given, true);
    return Named(name, OutsideDirectory(name));
}

QStringList NameForms(const QString &given) {
    QStringList forms{given.normalized(QString::NormalizationForm_C)};
    for (const QString &form : {given, given.normalized(QString::NormalizationForm_D)})
        if (!forms.contains(form))
            forms << form;
    return forms;
}

} // namespace vornak
