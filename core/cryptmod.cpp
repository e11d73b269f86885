#include "cryptmod.h"

#include "codepage.h"
#include "fileio.h"
#include "messagebox.h"

#include <array>
#include <cstring>
#include <memory>
#include <limits>

namespace vornak {
namespace {

// Number of binary digits of v (v >= 1).
int BitLength(unsigned v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// The key's digits cut or padded to `width` digits: padding puts zeros in
// front, which leaves the value alone; cutting keeps the leading digits.
unsigned KeyBitsForWidth(quint8 key, int width) {
    const unsigned k = key + 100u;
    const int kLength = BitLength(k);
    return kLength > width ? k >> (kLength - width) : k;
}

// One stored line (digits and CR LF) for every plain byte under one key byte.
struct LineTable {
    struct Line {
        char text[11];
        quint8 length;
    };
    std::array<Line, 256> lines;

    explicit LineTable(quint8 key) {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned p = b + 100;
            const int width = BitLength(p);
            const unsigned d = p ^ KeyBitsForWidth(key, width);
            Line &line = lines[b];
            for (int i = 0; i < width; ++i)
                line.text[i] = (d >> (width - 1 - i)) & 1u ? '1' : '0';
            line.text[width] = '\r';
            line.text[width + 1] = '\n';
            line.length = static_cast<quint8>(width + 2);
        }
    }
};

const LineTable &TableForKey(quint8 key) {
    // Built on first use of each key byte; 256 tables at most, 3 KB each.
    static std::array<std::unique_ptr<LineTable>, 256> tables;
    auto &slot = tables[key];
    if (!slot)
        slot = std::make_unique<LineTable>(key);
    return *slot;
}

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

constexpr qsizetype kMaxDigits = 32767;

// DecipherLine for any line: every character's value is combined with the
// key digit at its place and weighted by its place from the right.
std::optional<quint8> DecipherLineGeneral(QByteArrayView line, quint8 key) {
    const qsizetype m = line.size();
    if (m > kMaxDigits)
        return std::nullopt;
    const unsigned k = key + 100u;
    const int kLength = BitLength(k);
    // Key digit at place i (0-based from the left) after padding or cutting to m.
    auto keyDigit = [&](qsizetype i) -> int {
        if (kLength >= m)
            return (k >> (kLength - 1 - i)) & 1u;
        const qsizetype pad = m - kLength;
        return i < pad ? 0 : (k >> (kLength - 1 - (i - pad))) & 1u;
    };
    qint64 sum = 0;
    for (qsizetype i = 0; i < m; ++i) {
        const int d = DigitValue(line[i]) ^ keyDigit(i);
        if (d == 0)
            continue;
        const qsizetype place = m - 1 - i;
        if (place >= 31)
            return std::nullopt;
        sum += qint64(d) << place;
        if (sum > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    const qint64 v = sum - 100;
    if (v < 0 || v > 255)
        return std::nullopt;
    return static_cast<quint8>(v);
}

// Key bits for the widths of well-formed lines (7, 8 and 9 digits).
struct KeyWidths {
    std::array<std::array<unsigned short, 3>, 256> bits;
    KeyWidths() {
        for (unsigned k = 0; k < 256; ++k)
            for (int w = 7; w <= 9; ++w)
                bits[k][w - 7] = static_cast<unsigned short>(KeyBitsForWidth(quint8(k), w));
    }
};

const KeyWidths &KeyBits() {
    static const KeyWidths widths;
    return widths;
}

inline std::optional<quint8> DecipherLineFast(const char *p, qsizetype m, quint8 key) {
    if (m >= 7 && m <= 9) {
        unsigned bits = 0;
        bool binary = true;
        for (qsizetype i = 0; i < m; ++i) {
            const unsigned c = static_cast<unsigned char>(p[i]) - '0';
            binary &= c <= 1;
            bits = (bits << 1) | (c & 1u);
        }
        if (binary) {
            const int v = int(bits ^ KeyBits().bits[key][m - 7]) - 100;
            if (v < 0 || v > 255)
                return std::nullopt;
            return static_cast<quint8>(v);
        }
    }
    return DecipherLineGeneral(QByteArrayView(p, m), key);
}

} // namespace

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
        const int value = c >= u'0' && c <= u'9' ? c - u'0' : 0;
        if (value == 0)
            continue;
        const qsizetype place = m - 1 - i;
        if (place >= 31)
            return std::nullopt;
        sum += qint64(value) << place;
        if (sum > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return static_cast<qint32>(sum);
}

QString EncipherByte(quint8 plain, quint8 key) {
    const QString p = NumberToDigits(static_cast<qint16>(plain + 100));
    QString k = NumberToDigits(static_cast<qint16>(key + 100));
    while (k.size() < p.size())
        k.prepend(QLatin1Char('0'));
    QString line;
    for (qsizetype i = 0; i < p.size(); ++i)
        line += QString::number((p[i].unicode() - u'0') ^ (k[i].unicode() - u'0'));
    return line;
}

std::optional<quint8> DecipherLine(QByteArrayView line, quint8 key) {
    return DecipherLineGeneral(line, key);
}

QByteArray EncipherToStoredForm(QByteArrayView plain, QByteArrayView key) {
    if (plain.isEmpty() || key.isEmpty()) // no key: nothing to encipher with
        return QByteArray();
    std::array<const LineTable *, 256> tables{};
    QByteArray out(plain.size() * 11, Qt::Uninitialized);
    char *dst = out.data();
    const qsizetype keyLength = key.size();
    qsizetype position = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const quint8 k = static_cast<quint8>(key[position]);
        if (++position == keyLength)
            position = 0;
        const LineTable *&table = tables[k];
        if (!table)
            table = &TableForKey(k);
        const auto &line = table->lines[static_cast<quint8>(plain[i])];
        std::memcpy(dst, line.text, sizeof line.text);
        dst += line.length;
    }
    out.truncate(dst - out.data());
    return out;
}

std::optional<QByteArray> DecipherStoredForm(QByteArrayView stored, QByteArrayView key) {
    QByteArray plain;
    if (stored.isEmpty())
        return plain;
    if (key.isEmpty())
        return std::nullopt;
    plain.reserve(stored.size() / 10 + 1);
    const char *p = stored.data();
    const char *const end = p + stored.size();
    const qsizetype keyLength = key.size();
    qsizetype position = 0;
    while (p < end) {
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', end - p));
        const char *lineEnd = cr ? cr : end;
        const quint8 k = static_cast<quint8>(key[position]);
        if (++position == keyLength)
            position = 0;
        const auto byte = DecipherLineFast(p, lineEnd - p, k);
        if (!byte)
            return std::nullopt;
        plain.append(static_cast<char>(*byte));
        p = lineEnd;
        if (p < end) {
            ++p; // the CR
            if (p < end && *p == '\n')
                ++p;
        }
    }
    return plain;
}

bool EncipherBytes(const QByteArray &plain, const QString &password, const QString &target) {
    const QByteArray key = ToCodePage(password);
    auto fail = [](const QString &reason) {
        MsgBox(QStringLiteral("Ошибка при шифровании файла!") + CRLF2 + reason, Buttons::Ok,
               Icon::Critical);
        return false;
    };
    if (key.isEmpty() && !plain.isEmpty())
        return fail(QStringLiteral("Пароль не задан: шифровать нечем."));
    const IoResult written = WriteFileAtomically(target, EncipherToStoredForm(plain, key));
    if (!written.ok)
        return fail(written.error);
    return true;
}

DecipherResult DecipherText(const QString &source, const QString &password) {
    auto fail = [] {
        MsgBox(QStringLiteral("Ошибка при декодировании файла!") + CRLF2 +
                   QStringLiteral("Убедитесь в правильности пароля."),
               Buttons::Ok, Icon::Exclamation);
        return DecipherResult{};
    };
    const ReadResult read = ReadWholeFile(source);
    if (!read.ok)
        return fail();
    auto plain = DecipherStoredForm(read.bytes, ToCodePage(password));
    if (!plain)
        return fail();
    return {true, std::move(*plain)};
}

} // namespace vornak
