// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/settings_key.h"

#include "core/report/messages.h"
#include "core/text/codepage.h"
#include "core/vault/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <vector>

namespace vornak {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// One line of the file as byte offsets: its text runs from `begin` to
// `textEnd`, its terminator (CR, CR LF or nothing) from there to `end`.
struct Line {
    qsizetype begin, textEnd, end;
};

// Lines as ReadSetting reads them: a line ends only at CR, a LF right after
// it goes with it.
std::vector<Line> LinesOf(const QByteArray &bytes) {
    std::vector<Line> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            continue;
        const qsizetype textEnd = i;
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back({begin, textEnd, i + 1});
        begin = i + 1;
    }
    if (begin < bytes.size())
        lines.push_back({begin, bytes.size(), bytes.size()});
    return lines;
}

// The settings reader's comparison: the first `wanted.size()` characters of
// the line, upper-cased by the user's locale.
bool StartsAsReaderSees(const QByteArray &bytes, const Line &line, const QString &wanted) {
    const QString text = FromCodePage(bytes.mid(line.begin, line.textEnd - line.begin));
    const QLocale locale;
    return locale.toUpper(text.left(wanted.size())) == wanted;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QByteArray WithSettingKey(QByteArray bytes, const QString &key, const QByteArray &value) {
    const std::vector<Line> lines = LinesOf(bytes);
    const QLocale locale;
    const QString header = QLatin1Char('[') + locale.toUpper(kGeneralSection) + QLatin1Char(']');
    const QString wanted = locale.toUpper(key);
    const QByteArray keyBytes = ToCodePage(key);
    const QByteArray keyLine = keyBytes + '=' + value + kLineEnd;

    // A line added after the last line of a file that does not end with a
    // line break first ends that line.
    auto appendAfter = [&](const Line &line, const QByteArray &added) {
        QByteArray insertion = added;
        if (line.textEnd == line.end)
            insertion.prepend(kLineEnd);
        bytes.insert(line.end, insertion);
        return bytes;
    };

    std::size_t h = 0;
    while (h < lines.size() && !StartsAsReaderSees(bytes, lines[h], header))
        ++h;
    if (h == lines.size()) {
        const QByteArray section = '[' + ToCodePage(kGeneralSection) + ']' + kLineEnd + keyLine;
        if (lines.empty())
            return section;
        return appendAfter(lines.back(), section);
    }

    // The section ends before the next line that opens one.
    std::size_t sectionEnd = h + 1;
    while (sectionEnd < lines.size() && bytes[lines[sectionEnd].begin] != '[')
        ++sectionEnd;
    // The reader takes the first line after the header that starts with the
    // key, wherever it stands.
    std::size_t found = h + 1;
    while (found < lines.size() && !StartsAsReaderSees(bytes, lines[found], wanted))
        ++found;

    if (found < sectionEnd) {
        const Line &line = lines[found];
        const qsizetype valueBegin = line.begin + keyBytes.size() + 1;
        if (valueBegin <= line.textEnd && bytes[valueBegin - 1] == '=') {
            bytes.replace(valueBegin, line.textEnd - valueBegin, value);
            return bytes;
        }
        // A longer word that starts with the key, or the key with nothing
        // after it: the reader would stop there, so the new line goes first.
        bytes.insert(line.begin, keyLine);
        return bytes;
    }

    // At the end of the section, after its last line that holds anything.
    std::size_t last = sectionEnd - 1;
    while (last > h && lines[last].textEnd == lines[last].begin)
        --last;
    return appendAfter(lines[last], keyLine);
}

std::optional<int> ReadSettingNumber(const QString &settingsFile, const QString &key,
                                     int maxDigits) {
    const QString value = ReadSetting(settingsFile, kGeneralSection, key).trimmed();
    if (value.isEmpty() || value.size() > maxDigits)
        return std::nullopt;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return value.toInt();
}

Outcome WriteSettingKey(const QString &settingsFile, const QString &key, const QByteArray &value) {
    const Result<QByteArray> read = ReadSettingsFile(settingsFile);
    const bool existed = read.fault != Fault::NoSettings;
    QByteArray bytes;
    if (existed) {
        if (!read.ok())
            return Outcome::failed(Fault::WriteFailed, read.why);
        bytes = read.value;
        // The replacement takes the permissions of the file it replaces.
        QFile file(settingsFile);
        if (!file.setPermissions(kOwnerOnly))
            return Outcome::failed(
                Fault::WriteFailed,
                DescribeFailure(file, text::PermissionsNotChanged(settingsFile)));
    } else {
        // An empty file of the owner alone first, for the same reason.
        QFile file(settingsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            return Outcome::failed(Fault::WriteFailed,
                                   DescribeFailure(file, text::FileNotCreated(settingsFile)));
    }
    const Outcome written =
        WriteFileAtomically(settingsFile, WithSettingKey(bytes, key, value), WriteKind::Settings);
    if (!written.ok() && !existed)
        QFile::remove(settingsFile);
    return written;
}

} // namespace vornak
