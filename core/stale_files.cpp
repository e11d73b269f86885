#include "stale_files.h"

#include "vault.h"

#include <QDir>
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
    const QDir dir(directory);
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !IsStaleSaveCopy(entry.fileName()))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace vornak
