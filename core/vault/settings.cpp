// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/settings.h"

#include "core/files/file_io.h"
#include "core/report/messages.h"
#include "core/text/codepage.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace vornak {
namespace {

// Looks up single values in a settings file held as code-page bytes. ReadSetting loads the file
// through ReadSettingsFile and hands the bytes to SettingIn, which cuts them up with Lines and
// scans forward once, first for the header, then for the key. ReadSetting turns a failed read into
// an empty string, so a caller that needs the reason calls ReadSettingsFile and SettingIn itself.
QStringList Lines(const QByteArray &bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            continue;
        lines << FromCodePage(bytes.mid(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << FromCodePage(bytes.mid(start));
    return lines;
}

} // namespace

Result<QByteArray> ReadSettingsFile(const QString &file) {
    struct stat st;
    // stat would stop at an embedded NUL and test a shorter path, so such a name, like an empty
    // one, skips the check and is left to ReadWholeFile.
    const QByteArray local = QFile::encodeName(file);
    // A link to nowhere is no settings file either.
    if (!file.isEmpty() && !local.contains('\0') && ::stat(local.constData(), &st) != 0 &&
        errno == ENOENT)
        return Outcome::failed(Fault::NoSettings);
    Result<QByteArray> read = ReadWholeFile(file, ReadKind::Chosen, kMaxSettingsBytes);
    if (!read.ok())
        return Outcome::failed(Fault::SettingsUnreadable, text::SettingsUnreadable(file, read.why),
                               read.errorNumber);
    return read;
}

QString ReadSetting(const QString &file, const QString &section, const QString &key) {
    if (file.isEmpty())
        return QString();
    const Result<QByteArray> read = ReadSettingsFile(file);
    return read.ok() ? SettingIn(read.value, section, key) : QString();
}

QString SettingIn(const QByteArray &bytes, const QString &section, const QString &key) {
    const QLocale locale;
    const QStringList lines = Lines(bytes);
    qsizetype next = 0;
    if (!section.isEmpty()) {
        const QString header = QLatin1Char('[') + locale.toUpper(section) + QLatin1Char(']');
        for (;;) {
            if (next >= lines.size())
                return QString();
            const QString &line = lines[next++];
            // The 2 counts the brackets: for "general" the first 9 characters are compared.
            if (locale.toUpper(line.left(section.size() + 2)) == header)
                break;
        }
        if (key == QLatin1String(" "))
            return QString();
    }
    const QString wanted = locale.toUpper(key);
    for (; next < lines.size(); ++next) {
        const QString &line = lines[next];
        if (locale.toUpper(line.left(key.size())) != wanted)
            continue;
        // The first match decides: a bare "path" gives "" even if "path=/v/" follows. Otherwise
        // one character after the key is skipped, whatever it is.
        if (line.size() <= key.size())
            return QString();
        return line.mid(key.size() + 1);
    }
    return QString();
}

} // namespace vornak
