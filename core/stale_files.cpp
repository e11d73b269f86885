/*
 * Clears leftovers of interrupted saves out of one folder, without descending into subfolders. The
 * name test splits off the random suffix and then judges the remaining name; the removal loop
 * deletes only plain files that pass it. No state is kept between calls.
 */
#include "stale_files.h"

#include "vault.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace vornak {
namespace {

constexpr int kRandomLength = 6;

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsProgramFile(const QString &name) {
    if (name == kVerifierFile || name == kSettingsFile)
        return true;
    return name.size() > 4 && name.endsWith(QLatin1String(".vnk"), Qt::CaseInsensitive);
}

} // namespace

bool IsStaleSaveCopy(const QString &fileName) {
    // For "notes.vnk.ErPAKI", 16 characters, dot is 9 and the part before it is "notes.vnk". Names
    // of seven characters or fewer give dot below 1 and stop before any indexing.
    const qsizetype dot = fileName.size() - kRandomLength - 1;
    if (dot < 1 || fileName[dot] != u'.')
        return false;
    const QStringView random = QStringView(fileName).mid(dot + 1);
    bool capital = false;
    for (QChar c : random) {
        if (!IsAsciiLetter(c))
            return false;
        capital |= c.isUpper();
    }
    return capital && IsProgramFile(fileName.left(dot));
}

int RemoveStaleSaveCopies(const QString &directory) {
    // The name is tested first: a folder of many documents holds few or no
    // copies, so only those few are looked at on disk, and nothing is sorted.
    int removed = 0;
    // An empty directory leaves the names relative, matching the "." walked below.
    const QString base = directory.isEmpty() || directory.endsWith(QLatin1Char('/'))
                             ? directory
                             : directory + QLatin1Char('/');
    QDirIterator it(directory.isEmpty() ? QStringLiteral(".") : directory,
                    QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (!IsStaleSaveCopy(name))
            continue;
        const QFileInfo entry(base + name);
        // isFile() follows links, so a link to a file must be ruled out separately.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace vornak
