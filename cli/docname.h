#pragma once

#include <QString>

namespace vornak::cli {

// Document names as the user gives them on the command line, under the rules
// of the document list: a name must stay inside the data directory, so no
// "/" or "\" (the separator where vaults also travel), and neither "." nor
// ".." nor empty once ".vnk" is taken off.

struct DocumentName {
    bool ok = false;
    QString fileName; // with its ".vnk"
    QString why;      // when !ok: a sentence for the user
};

// A name for a new document, as Create makes it: ".vnk" is appended unless
// the name ends in exactly ".vnk" (letter case counts). A name starting with
// "." is refused too: the list would never show that document.
DocumentName NewDocumentName(const QString &given);

// A name that denotes an existing document: one that ends in ".vnk" in any
// letter case is taken as it is, so every name `ls` prints works; otherwise
// ".vnk" is appended.
DocumentName ExistingDocumentName(const QString &given);

} // namespace vornak::cli
