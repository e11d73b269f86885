// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two texts the crash test saves in turn: the old one and a longer new
// one, different on every line, so a document holding anything but exactly
// one of them (a mix, a cut, an empty file) is caught.

#include "core/text/codepage.h"

#include <QByteArray>
#include <QString>

namespace vornak::test {

inline const QString kCrashPassword = QStringLiteral("Пароль Ёё 7");
inline const QString kCrashDocument = QStringLiteral("crash.vnk");

// About `megabytes` MB of code-page bytes, lines of Cyrillic with a number.
inline QByteArray CrashText(const QString &word, int megabytes) {
    const qsizetype size = qsizetype(megabytes) << 20;
    QByteArray text;
    text.reserve(size + 64);
    for (int line = 0; text.size() < size; ++line)
        text += ToCodePage(QStringLiteral("%1 запись %2: съешь же ещё этих мягких булок\r\n")
                               .arg(word)
                               .arg(line, 7, 10, QLatin1Char('0')));
    return text;
}

inline QByteArray OldCrashText() {
    return CrashText(QStringLiteral("Старая"), 2);
}
inline QByteArray NewCrashText() {
    return CrashText(QStringLiteral("Новая"), 3);
}

} // namespace vornak::test
