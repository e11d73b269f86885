// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digit/reference_cipher.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <limits>

namespace vornak {
namespace {

// Longer text is refused by DigitsToNumber whatever it holds, even if it is all zeros.
constexpr qsizetype kMaxDigits = 32767;

} // namespace

// Counts the binary digits first, then writes them from the highest down. For 5 the powers 1, 2
// and 4 fit, so n ends at 3 and the result is "101". Zero and negative values give "0".
QString NumberToDigits(qint16 value) {
    const int a = value;
    int n = 0;
    while (true) {
        const qint64 p = qint64(1) << n;
        ++n;
        if (!(a >= p))
            break;
    }
    --n;
    if (n - 1 < 0)
        return QStringLiteral("0");
    QString digits(QLatin1Char('1'));
    // The leading '1' is already written, so its weight is taken off: 5 leaves 1, which gives '0'
    // for 2 and '1' for 1.
    int c = a - (1 << (n - 1));
    for (int k = n - 2; k >= 0; --k) {
        if (c >= (1 << k)) {
            digits += QLatin1Char('1');
            c -= 1 << k;
        } else {
            digits += QLatin1Char('0');
        }
    }
    return digits;
}

std::optional<qint32> DigitsToNumber(QStringView digits) {
    const qsizetype m = digits.size();
    if (m > kMaxDigits)
        return std::nullopt;
    qint64 sum = 0;
    for (qsizetype i = 0; i < m; ++i) {
        const char16_t c = digits[i].unicode();
        // Digits above 1 count with their full value, so "12" gives 2 + 2 = 4. Any other character
        // counts as zero but still holds its place.
        const int value = c >= u'0' && c <= u'9' ? c - u'0' : 0;
        if (value == 0)
            continue;
        const qsizetype place = m - 1 - i;
        // A digit that is not zero here is worth 2^31 or more, too much for the result. Leading
        // zeros were skipped above, however many there are.
        if (place >= 31)
            return std::nullopt;
        sum += qint64(value) << place;
        if (sum > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return static_cast<qint32>(sum);
}

QString EncipherByte(quint8 plain, quint8 key) {
    const QString p = NumberToDigits(static_cast<qint16>(plain + kDigitOffset));
    QString k = NumberToDigits(static_cast<qint16>(key + kDigitOffset));
    // Zeros on the left bring digits of equal weight together: "101" with "11" becomes "101" with
    // "011", giving "110".
    while (k.size() < p.size())
        k.prepend(QLatin1Char('0'));
    QString line;
    for (qsizetype i = 0; i < p.size(); ++i)
        line += QString::number((p[i].unicode() - u'0') ^ (k[i].unicode() - u'0'));
    return line;
}

std::optional<quint8> DecipherLine(QByteArrayView line, quint8 key) {
    return DecipherStoredLine(line, key);
}

std::optional<QByteArray> DecipherStoredForm(QByteArrayView stored, QByteArrayView key) {
    StoredFormReader reader(key, stored.size());
    reader.feed(stored);
    return reader.finish();
}

// The size hint only reserves room ahead; zero or less reserves nothing.
StoredFormReader::StoredFormReader(QByteArrayView key, qsizetype storedSizeHint) : m_decoder(key) {
    if (storedSizeHint > 0)
        m_plain.reserve(MaxPlainSize(storedSizeHint));
}

bool StoredFormReader::feed(QByteArrayView piece) {
    return m_decoder.feed(piece, m_plain);
}

// Moves the text out, so the reader is used up once this has succeeded.
std::optional<QByteArray> StoredFormReader::finish() {
    if (!m_decoder.finish(m_plain))
        return std::nullopt;
    m_plain.squeeze();
    return std::move(m_plain);
}

} // namespace vornak
