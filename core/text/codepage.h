// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringDecoder>

namespace vornak {

// Texts become bytes in Windows-1251 on every platform, one character a byte,
// so a vault written on one machine opens on any other. The mapping is a
// bijection on the 256 byte values: the byte Windows-1251 leaves undefined
// (0x98) maps to U+0098 and back, so any stored byte survives open and save.

QString FromCodePage(const QByteArray &bytes);
QChar FromCodePageByte(unsigned char byte);

// Characters the code page cannot hold become '?'. When `unrepresentable` is
// given it receives each such character once, in the order first met (a
// character outside the Basic Multilingual Plane counts as one).
QByteArray ToCodePage(const QString &text, QString *unrepresentable = nullptr);

// The UTF-8 form of code-page bytes, appended to `utf8`: what FromCodePage
// and QString::toUtf8 give, by table and, where the processor has AVX2, 16
// bytes at a time.
void AppendUtf8(QByteArrayView bytes, QByteArray &utf8);
// The same by table alone, for comparison.
void AppendUtf8ByTable(QByteArrayView bytes, QByteArray &utf8);

// UTF-8 text given piece by piece (the pieces may cut a character anywhere)
// in code-page bytes, as ToCodePage gives them for the whole text; a byte
// order mark at the start is skipped.
class Utf8ToCodePage {
public:
    Utf8ToCodePage();
    // Appends the code-page bytes of the characters `utf8` completes.
    void append(QByteArrayView utf8, QByteArray &bytes);
    // After the last piece: a character left unfinished becomes "?".
    void finish(QByteArray &bytes);

    // Bytes that were not UTF-8 were met (each became "?"), a character cut
    // off at the end among them.
    bool invalidUtf8() const { return m_decoder.hasError() || m_cutOff; }
    // Characters the code page cannot hold, once each in the order met.
    const QString &unrepresentable() const { return m_unrepresentable; }

private:
    QStringDecoder m_decoder;
    QString m_unrepresentable;
    QSet<char32_t> m_seen;
    char m_tail[3] = {}; // the last bytes given, to see a character cut off
    qsizetype m_tailSize = 0;
    bool m_cutOff = false;
};

} // namespace vornak
