// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files of any content, looked up with any section and key: no
// crash, and a value found is always a piece of one line of the file.
//
// Input: section length byte (mod 16), section bytes, key length byte (mod
// 16), key bytes, then the file's bytes. Section and key are code-page text.

#include "core/text/codepage.h"
#include "core/vault/settings.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace vornak;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

QString Take(const char *&p, const char *end) {
    if (p == end)
        return QString();
    const qsizetype wanted = static_cast<unsigned char>(*p) % 16;
    ++p;
    const qsizetype n = std::min<qsizetype>(wanted, end - p);
    const QString text = FromCodePage(QByteArray(p, n));
    p += n;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("s.ini"));
    const char *p = reinterpret_cast<const char *>(data);
    const char *const end = p + size;
    const QString section = Take(p, end);
    const QString key = Take(p, end);
    const QByteArray bytes(p, end - p);
    {
        QFile out(file);
        Check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(out.write(bytes) == bytes.size());
    }
    const QString value = ReadSetting(file, section, key);
    if (value.isEmpty())
        return 0;
    Check(!value.contains(u'\r'));
    Check(section.isEmpty() || key != QLatin1String(" "));
    // Some line of the file is the key's letters, one character and the value.
    const QLocale locale;
    bool found = false;
    const QStringList lines = FromCodePage(bytes).split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A LF right after a CR belongs to that line end.
        const QString l = i > 0 && lines[i].startsWith(u'\n') ? lines[i].mid(1) : lines[i];
        if (l.size() == key.size() + 1 + value.size() && l.endsWith(value) &&
            locale.toUpper(l.left(key.size())) == locale.toUpper(key))
            found = true;
    }
    Check(found);
    return 0;
}
