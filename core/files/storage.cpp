// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/storage.h"

#include "core/report/messages.h"
#include "core/report/reports.h"

#include "core/report/message_box.h"
#include "core/text/codepage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>

namespace vornak {
namespace {

bool HasWildcards(const QString &name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// "*" matches any run of characters, "?" any one character; nothing else is
// special, so names with brackets match literally.
bool WildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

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

ListingResult ListEntries(const QString &path, bool admitDirectories) {
    ListingResult result;
    if (path.isEmpty())
        return result;
    if (path.contains(QChar(0))) {
        result.failed = true;
        result.errorNumber = EINVAL;
        result.error = QStringLiteral("Недопустимое имя: %1").arg(path);
        return result;
    }
    QString directory;
    QString pattern;
    if (EndsWithSeparator(path)) {
        directory = path;
        pattern = QStringLiteral("*");
        // The directory itself counts as an entry when directories are admitted.
        if (admitDirectories)
            result.found = QFileInfo(path).isDir();
        if (result.found)
            return result;
    } else {
        const qsizetype cut = path.lastIndexOf(Separator());
        directory = cut < 0 ? QStringLiteral(".") : path.left(cut + 1);
        pattern = cut < 0 ? path : path.mid(cut + 1);
        if (!HasWildcards(pattern)) {
            result.found = Counts(QFileInfo(path), admitDirectories);
            return result;
        }
    }
    const QFileInfo dirInfo(directory);
    if (!dirInfo.isDir())
        return result;
    // The system says whether the directory can be read, and why not.
    if (DIR *opened = ::opendir(QFile::encodeName(directory).constData())) {
        ::closedir(opened);
    } else {
        result.failed = true;
        result.errorNumber = errno;
        result.error = QStringLiteral("Нет доступа к каталогу %1: %2")
                           .arg(directory, SystemErrorText(result.errorNumber));
        return result;
    }
    QDirIterator it(directory, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (WildcardMatch(pattern, info.fileName()) && Counts(info, admitDirectories)) {
            result.found = true;
            break;
        }
    }
    return result;
}

bool FileExists(const QString &path) {
    return ListEntries(path, false).found;
}

bool PathExists(const QString &path) {
    return ListEntries(path, true).found;
}

bool WriteText(const QString &dataPath, const QString &name, const QString &text) {
    const IoResult written = WriteFileAtomically(dataPath + name, ToCodePage(text + CRLF));
    if (!written.ok)
        MsgBox(text::kWriteFailed, Buttons::Ok, Icon::Exclamation, text::kWriteFileTitle);
    return written.ok;
}

IoResult WriteRaw(const QString &path, const QString &text, WriteKind kind) {
    return WriteFileAtomically(path, ToCodePage(text), kind);
}

Result<QString> ReadTextFile(const QString &path) {
    const ReadResult read = ReadWholeFile(path, ReadKind::VaultFile, kMaxTextFileBytes);
    if (!read.ok)
        return Outcome::failed(Fault::ReadFailed, read.error);
    return Result<QString>(SplitLines(read.bytes));
}

QString ReadText(const QString &path) {
    const Result<QString> read = ReadTextFile(path);
    ShowReadFailure(read);
    return read.value;
}

QString SplitLines(const QByteArray &bytes) {
    const qsizetype size = bytes.size();
    // At most one character a byte plus one LF for every CR and a final CR LF.
    QString text(size + bytes.count('\r') + 2, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r') {
            out[n++] = FromCodePageByte(static_cast<unsigned char>(c));
            continue;
        }
        out[n++] = QLatin1Char('\r');
        out[n++] = QLatin1Char('\n');
        if (i + 1 < size && bytes[i + 1] == '\n')
            ++i;
    }
    if (size > 0 && bytes[size - 1] != '\r' &&
        !(bytes[size - 1] == '\n' && size > 1 && bytes[size - 2] == '\r')) {
        out[n++] = QLatin1Char('\r');
        out[n++] = QLatin1Char('\n');
    }
    text.truncate(n);
    return text;
}

} // namespace vornak
