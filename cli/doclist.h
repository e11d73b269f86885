#pragma once

#include <QString>
#include <QStringList>

namespace vornak::cli {

struct DocumentList {
    bool ok = false;
    QStringList names;
    QString error;
};

// The documents of a data directory as the list window shows them: plain
// files (links to files count) whose names end in ".vnk" in any letter case,
// hidden files left out, bare names sorted by the user's locale without
// regard to letter case.
DocumentList ListDocuments(const QString &dataPath);

} // namespace vornak::cli
