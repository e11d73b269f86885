#pragma once

#include <QString>
#include <QStringList>

namespace vornak {

// The names of the files of `directory` that match the wildcard `pattern`
// ("*.vnk") in any letter case, as the document list shows them: plain files
// (links to files count), hidden files left out, bare names sorted by the
// user's locale without regard to letter case. Devices, pipes and sockets are
// never listed, since reading one could block the program; `systemFiles`
// adds the files a Windows system marks as system files.
QStringList ListFileNames(const QString &directory, const QString &pattern,
                          bool systemFiles = false);

struct DocumentList {
    bool ok = false;
    QStringList names;
    QString error;
};

// The documents of a data directory: its "*.vnk" files as ListFileNames
// gives them, or why the directory cannot be read.
DocumentList ListDocuments(const QString &dataPath);

} // namespace vornak
