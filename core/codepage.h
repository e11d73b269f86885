#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace vornak
