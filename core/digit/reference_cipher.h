// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "core/digit/fast_cipher.h"

#include <optional>

namespace vornak {

// The digit cipher. Every plain byte becomes one line of 7, 8 or 9 binary
// digits followed by CR LF: the digits of (byte + 100) combined by exclusive or
// with the digits of (key byte + 100), the key bytes being the password's
// code-page bytes taken in turn. No header, no count, no trailer.

// Binary digits of `value`, most significant first; "0" for any value below 1.
QString NumberToDigits(qint16 value);

// Sum of (numeric value of each character) x 2^(place from the right); a
// decimal digit counts its value, any other character 0. Empty is 0. Fails
// for more than 32767 characters or a sum outside the 32-bit range.
std::optional<qint32> DigitsToNumber(QStringView digits);

// One enciphered line, without its line break.
QString EncipherByte(quint8 plain, quint8 key);

// The plain byte of one stored line, or nothing when the line does not give
// a value from 0 to 255.
std::optional<quint8> DecipherLine(QByteArrayView line, quint8 key);

// The plain bytes of a stored form, or nothing when a line fails or `key` is
// empty while there is a line to decipher. Lines end at CR LF or a lone CR.
std::optional<QByteArray> DecipherStoredForm(QByteArrayView stored, QByteArrayView key);

// Deciphers a stored form given piece by piece, as it is read from a file;
// the pieces may split lines and line ends anywhere. Gives what
// DecipherStoredForm gives for the whole. (StoredFormDecoder in
// fast_cipher.h gives the bytes as they come instead of at the end.)
class StoredFormReader {
public:
    // `storedSizeHint`, when known, saves growing the result as it comes.
    explicit StoredFormReader(QByteArrayView key, qsizetype storedSizeHint = 0);
    // False once a line has failed; later pieces are then ignored.
    bool feed(QByteArrayView piece);
    // After the last piece: the plain bytes, or nothing when a line failed.
    std::optional<QByteArray> finish();

private:
    StoredFormDecoder m_decoder;
    QByteArray m_plain;
};

} // namespace vornak
