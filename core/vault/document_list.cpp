// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/document_list.h"

#include "core/report/messages.h"
#include "core/system/workers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace vornak {
namespace {

// A name pattern as a directory listing applies it, in any letter case.
class Pattern {
public:
    explicit Pattern(const QString &pattern) {
        // "*.vnk": a test of the end alone, which most listings are.
        const QString rest = pattern.mid(1);
        if (pattern.startsWith(QLatin1Char('*')) && !rest.contains(QLatin1Char('*')) &&
            !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('['))) {
            m_suffix = rest;
            return;
        }
        m_expression = QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
    }
    bool matches(const QString &name) const {
        if (!m_expression.pattern().isEmpty())
            return m_expression.match(name).hasMatch();
        return name.endsWith(m_suffix, Qt::CaseInsensitive);
    }

private:
    QString m_suffix;
    QRegularExpression m_expression;
};

// Below this many names one thread sorts faster than several.
constexpr qsizetype kSortInParallelFrom = 20000;

} // namespace

bool NameIsListed(const QString &name, const QString &pattern) {
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && Pattern(pattern).matches(name);
}

QStringList ListFileNamesUnsorted(const QString &directory, const QString &pattern,
                                  bool systemFiles, QStringList *links) {
#ifdef Q_OS_UNIX
    Q_UNUSED(systemFiles); // on Unix QDir::System would bring in devices, pipes and sockets
    QStringList names;
    const QByteArray path = QFile::encodeName(directory);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return names;
    const Pattern matcher(pattern);
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') // hidden, and "." and ".."
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!matcher.matches(name))
            continue;
        // Plain files alone: a link is no document, whatever it leads to
        // (nothing is read or written through one). The type comes with the
        // entry on most file systems, else from the entry itself.
        bool plainFile = entry->d_type == DT_REG;
        bool link = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            const bool known = ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
            plainFile = known && S_ISREG(status.st_mode);
            link = known && S_ISLNK(status.st_mode);
        }
        if (plainFile)
            names << name;
        else if (link && links)
            *links << name;
    }
    ::closedir(dir);
    return names;
#else
    // No Hidden flag: names starting with "." stay out. Without
    // CaseSensitive the pattern ignores letter case.
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (systemFiles)
        filters |= QDir::System;
    return QDir(directory).entryList(QStringList{pattern}, filters, QDir::Unsorted);
#endif
}

QStringList SortedNames(const QStringList &unsorted) {
    const std::vector<NameOrder::Entry> sorted = SortNames(unsorted);
    QStringList names;
    names.reserve(qsizetype(sorted.size()));
    for (const NameOrder::Entry &entry : sorted)
        names << entry.name;
    return names;
}

NameOrder::NameOrder() = default;

namespace {

// Sorts the `n` entries that `make(i)` makes, many on several processors.
template <typename Make> std::vector<NameOrder::Entry> SortMade(qsizetype n, const Make &make) {
    using Entry = NameOrder::Entry;
    const int threads = n < kSortInParallelFrom ? 1 : std::clamp(QThread::idealThreadCount(), 1, 8);
    // Each thread sorts a part with a collator of its own; the sorted parts
    // are then merged two by two, also side by side.
    std::vector<std::vector<Entry>> parts(static_cast<size_t>(threads));
    std::vector<Entry *> order(static_cast<size_t>(n));
    std::vector<qsizetype> bounds(static_cast<size_t>(threads) + 1);
    for (int t = 0; t <= threads; ++t)
        bounds[size_t(t)] = n * t / threads;
    auto sortPart = [&](int t) {
        const NameOrder collation;
        std::vector<Entry> &part = parts[size_t(t)];
        const qsizetype from = bounds[size_t(t)], to = bounds[size_t(t) + 1];
        part.reserve(size_t(to - from));
        for (qsizetype i = from; i < to; ++i)
            part.push_back(make(i));
        for (qsizetype i = from; i < to; ++i)
            order[size_t(i)] = &part[size_t(i - from)];
        std::sort(order.begin() + from, order.begin() + to,
                  [&](const Entry *a, const Entry *b) { return collation.less(*a, *b); });
    };
    SideBySide(threads, sortPart);
    for (int width = 1; width < threads; width *= 2) {
        const int merges = (threads + 2 * width - 1) / (2 * width);
        SideBySide(merges, [&](int m) {
            const NameOrder collation;
            const int first = 2 * width * m;
            const int middle = std::min(first + width, threads);
            const int last = std::min(first + 2 * width, threads);
            std::inplace_merge(
                order.begin() + bounds[size_t(first)], order.begin() + bounds[size_t(middle)],
                order.begin() + bounds[size_t(last)],
                [&](const Entry *a, const Entry *b) { return collation.less(*a, *b); });
        });
    }
    std::vector<Entry> sorted;
    sorted.reserve(size_t(n));
    for (Entry *entry : order)
        sorted.push_back(std::move(*entry));
    return sorted;
}

} // namespace

std::vector<NameOrder::Entry> SortNames(const QStringList &names) {
    return SortMade(names.size(), [&](qsizetype i) { return NameOrder::entry(names[i]); });
}

std::vector<NameOrder::Entry> SortEntries(std::vector<NameOrder::Entry> entries) {
    return SortMade(qsizetype(entries.size()),
                    [&](qsizetype i) { return std::move(entries[size_t(i)]); });
}

QStringList ListFileNames(const QString &directory, const QString &pattern, bool systemFiles) {
    return SortedNames(ListFileNamesUnsorted(directory, pattern, systemFiles));
}

Result<DocumentNames> ListDocuments(const QString &dataPath) {
    if (!QFileInfo(dataPath).isReadable())
        return Outcome::failed(Fault::ReadFailed, text::NoAccessToDirectory(dataPath));
    DocumentNames listed;
    listed.names =
        SortedNames(ListFileNamesUnsorted(dataPath, text::kDocumentPattern, false, &listed.links));
    listed.links = SortedNames(listed.links);
    return Result<DocumentNames>(std::move(listed));
}

} // namespace vornak
