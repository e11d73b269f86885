// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QString>
#include <QStringList>

namespace vornak {

// Document names as the user types them. A document lies in the data
// directory (no "/" or "\", the separator where vaults also travel), has a
// name before its ".vnk", is not hidden from the list, holds no control
// characters (a line break would split it in any list of names) and no
// invisible format characters (Unicode category Cf: the bidirectional
// controls, zero-width spaces), which make one name look like another.

// Each gives the name with its ".vnk", or NameRefused with the reason, a
// sentence for the user.

// A new document, as Create names it: ".vnk" is appended unless the name
// ends in exactly ".vnk" (letter case counts).
Result<QString> CreatedDocumentName(const QString &given);

// A document's new name, as Rename makes it: ".vnk" is appended unless the
// last four characters are ".vnk" in any letter case.
Result<QString> RenamedDocumentName(const QString &given);

// A document that already exists, with ".vnk" appended as Rename does, so
// every listed name works. Only the data directory's bounds are checked:
// such a name may start with "." or hold "*" or "?".
Result<QString> ExistingDocumentName(const QString &given);

// Names are made and looked up in one form of their characters (Unicode
// NFC), so a name typed with combining marks finds and makes the same
// document as one typed precomposed. A document whose file name was made in
// another form (NFD, as some systems write names) is still found: these are
// the forms to look for, the NFC one first, then `given` as it is, then NFD.
QStringList NameForms(const QString &given);

} // namespace vornak
