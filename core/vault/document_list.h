// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QCollator>
#include <QString>
#include <QStringList>

#include <vector>

namespace vornak {

// The names of the files of `directory` that match the wildcard `pattern`
// ("*.vnk") in any letter case, as the document list shows them: plain files
// (a link is none, whatever it leads to), hidden files left out, bare names
// sorted by the user's locale without regard to letter case. Devices, pipes and sockets are
// never listed, since reading one could block the program; `systemFiles`
// adds the files a Windows system marks as system files.
QStringList ListFileNames(const QString &directory, const QString &pattern,
                          bool systemFiles = false);

// The same names in the order the directory gives them; the links among
// the names that match go to `links`, when given.
QStringList ListFileNamesUnsorted(const QString &directory, const QString &pattern,
                                  bool systemFiles = false, QStringList *links = nullptr);

// `names` in the list's order.
QStringList SortedNames(const QStringList &names);

// Whether the list shows a file of this bare name for `pattern` (the name
// and the pattern alone: not hidden, matching in any letter case).
bool NameIsListed(const QString &name, const QString &pattern);

// The list's order: names compared in lower case by the user's locale;
// names that differ in letter case alone by their characters' codes. A copy
// of a document stands right after it (after its other copies that come
// before it by name). One order is for one thread at a time.
class NameOrder {
public:
    NameOrder();
    struct Entry {
        QString name;
        QString lower; // made once, not at every comparison
        QString group; // a copy's: its document's name in lower case; "" for a document
    };
    static Entry entry(const QString &name) { return {name, name.toLower(), QString()}; }
    static Entry copyEntry(const QString &name, const QString &of) {
        return {name, name.toLower(), of.toLower()};
    }
    bool less(const Entry &a, const Entry &b) const {
        const bool aCopy = !a.group.isEmpty(), bCopy = !b.group.isEmpty();
        if (aCopy || bCopy) {
            const int byGroup =
                m_collator.compare(aCopy ? a.group : a.lower, bCopy ? b.group : b.lower);
            if (byGroup != 0)
                return byGroup < 0;
            if (aCopy != bCopy)
                return bCopy; // the document first
        }
        const int byLocale = m_collator.compare(a.lower, b.lower);
        return byLocale != 0 ? byLocale < 0 : a.name < b.name;
    }

private:
    QCollator m_collator;
};

// `names` in the list's order, with their keys (so one more name can be put
// in its place). Many names are sorted on several processors.
std::vector<NameOrder::Entry> SortNames(const QStringList &names);
// The same for entries made already (copies among them).
std::vector<NameOrder::Entry> SortEntries(std::vector<NameOrder::Entry> entries);

// A data directory's documents, and the links with a document's name it
// holds, which are none: they are never read or written through.
struct DocumentNames {
    QStringList names;
    QStringList links;
};

// The documents of a data directory: its "*.vnk" files as ListFileNames
// gives them (and the links it leaves out, in the same order), or why the
// directory cannot be read (ReadFailed).
Result<DocumentNames> ListDocuments(const QString &dataPath);

} // namespace vornak
