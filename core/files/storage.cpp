// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/storage.h"

#include "core/report/messages.h"

#include "core/text/codepage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>

namespace vornak {
namespace {

// Answers whether a path or wildcard pattern names an existing entry, and moves document text
// between files and memory. The existence checks go through ListEntries, which tests a plain name
// directly and scans the directory only for a pattern. Text is encoded to the code page on the way
// out and written atomically; on the way in it is read under a size limit, then decoded with its
// line ends made uniform by SplitLines.
bool HasWildcards(const QString &name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// "*" matches any run of characters, "?" any one character; nothing else is
// special, so names with brackets match literally.
bool WildcardMatch(QStringView pattern, QStringView name) {
    // starP is the last "*" seen and starN the place in the name where its run ends; a later "*"
    // replaces both, so no earlier one is retried.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // On a mismatch the last "*" takes one more character and matching resumes after it:
            // "*ab" on "aab" fails at the second "a", then succeeds with the star holding the
            // first.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // With the name used up, only stars can still match, as an empty run.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Names starting with a dot never count, even when asked for exactly.
bool Counts(const QFileInfo &info, bool admitDirectories) {
    if (info.fileName().startsWith(QLatin1Char('.')))
        return false;
    if (info.isDir())
        return admitDirectories;
    return info.isFile(); // follows links; broken links and devices are not files
}

} // namespace

QChar Separator() {
    return QDir::separator();
}

bool EndsWithSeparator(const QString &path) {
    return path.endsWith(Separator());
}

Result<bool> ListEntries(const QString &path, bool admitDirectories) {
    if (path.isEmpty())
        return Result<bool>(false);
    // A system call would stop at the null character and look at a different, shorter path.
    if (path.contains(QChar(0)))
        return Outcome::failed(Fault::ReadFailed, text::BadName(path), EINVAL);
    QString directory;
    QString pattern;
    if (EndsWithSeparator(path)) {
        directory = path;
        pattern = QStringLiteral("*");
        // The directory itself counts as an entry when directories are admitted.
        if (admitDirectories && QFileInfo(path).isDir())
            return Result<bool>(true);
    } else {
        // Only the last component is a pattern: "docs/a*" splits into "docs/" and "a*", and a
        // wildcard in the directory part is taken literally.
        const qsizetype cut = path.lastIndexOf(Separator());
        directory = cut < 0 ? QStringLiteral(".") : path.left(cut + 1);
        pattern = cut < 0 ? path : path.mid(cut + 1);
        if (!HasWildcards(pattern))
            return Result<bool>(Counts(QFileInfo(path), admitDirectories));
    }
    const QFileInfo dirInfo(directory);
    if (!dirInfo.isDir())
        return Result<bool>(false);
    // The system says whether the directory can be read, and why not.
    if (DIR *opened = ::opendir(QFile::encodeName(directory).constData())) {
        ::closedir(opened);
    } else {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        return Outcome::failed(Fault::ReadFailed,
                               text::DirectoryDenied(directory, SystemErrorText(error)), error);
    }
    QDirIterator it(directory, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (WildcardMatch(pattern, info.fileName()) && Counts(info, admitDirectories))
            return Result<bool>(true);
    }
    return Result<bool>(false);
}

// Drops the failure reason; a caller that must tell an unreadable directory from a missing file
// needs ListEntries.
bool FileExists(const QString &path) {
    return ListEntries(path, false).value;
}

bool PathExists(const QString &path) {
    return ListEntries(path, true).value;
}

Outcome WriteRaw(const QString &path, const QString &text, WriteKind kind) {
    return WriteFileAtomically(path, ToCodePage(text), kind);
}

Result<QString> ReadTextFile(const QString &path) {
    const Result<QByteArray> read = ReadWholeFile(path, ReadKind::VaultFile, kMaxTextFileBytes);
    if (!read.ok())
        return Outcome(read);
    return Result<QString>(SplitLines(read.value));
}

// Each CR, with or without an LF after it, becomes CR LF: "a\rb" turns into "a\r\nb\r\n", filling
// exactly the 3 + 1 + 2 characters reserved.
QString SplitLines(const QByteArray &bytes) {
    // The code page by a table of its own: a document opens through here.
    static const std::array<char16_t, 256> characters = [] {
        std::array<char16_t, 256> of{};
        for (int b = 0; b < 256; ++b)
            of[b] = FromCodePageByte(static_cast<unsigned char>(b)).unicode();
        return of;
    }();
    const qsizetype size = bytes.size();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    // At most one character a byte plus one LF for every CR and a final CR LF.
    QString text(size + std::count(in, in + size, '\r') + 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = in[i];
        if (c != '\r') {
            out[n++] = characters[c];
            continue;
        }
        out[n++] = u'\r';
        out[n++] = u'\n';
        if (i + 1 < size && in[i + 1] == '\n')
            ++i;
    }
    // A lone LF is no line end here, so "a\n" still gets a closing CR LF; empty input stays empty.
    if (size > 0 && bytes[size - 1] != '\r' &&
        !(bytes[size - 1] == '\n' && size > 1 && bytes[size - 2] == '\r')) {
        out[n++] = u'\r';
        out[n++] = u'\n';
    }
    text.truncate(n);
    return text;
}

} // namespace vornak
