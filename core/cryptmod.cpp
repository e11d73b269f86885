#include "cryptmod.h"

#include "codepage.h"
#include "fileio.h"
#include "messagebox.h"
#include "secret.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The tables of all 256 key bytes (about 800 KB), built once on first use;
// a function-local static, so building them is safe from several threads.
struct LineTables {
    std::vector<LineTable> byKey;
    LineTables() {
        byKey.reserve(256);
        for (unsigned k = 0; k < 256; ++k)
            byKey.emplace_back(static_cast<quint8>(k));
    }
};

const LineTable &TableForKey(quint8 key) {
    static const LineTables tables;
    return tables.byKey[key];
}

// Room one stored line may need: 9 digits, CR LF; the line copy writes 11.
constexpr qsizetype kMaxStoredLine = 11;

// Writes the stored lines of `plain` to `out` (room for kMaxStoredLine bytes a
// plain byte), the key running on from `position`; gives the bytes written.
qsizetype EncipherInto(QByteArrayView plain, QByteArrayView key, qsizetype &position, char *out) {
    std::array<const LineTable *, 256> tables{};
    char *dst = out;
    const qsizetype keyLength = key.size();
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
    return dst - out;
}

int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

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

// Bit i set where b[i] is a CR, for n <= 64 bytes.
inline quint64 CarriageReturns(const char *b, qsizetype n) {
#if defined(__SSE2__)
    if (n == 64) {
        const __m128i cr = _mm_set1_epi8('\r');
        quint64 mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + 16 * i));
            mask |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)))) << (16 * i);
        }
        return mask;
    }
#endif
    quint64 mask = 0;
    for (qsizetype i = 0; i < n; ++i)
        mask |= quint64(b[i] == '\r') << i;
    return mask;
}

// A line of 7, 8 or 9 binary digits, followed by its CR, deciphered without
// looking at each character in turn: v is the value before the range test.
// False when the line is not of that shape, for the general reader to take.
inline bool DecipherWellFormed(const char *line, qsizetype length, quint8 key,
                               const KeyWidths &widths, int &v) {
    if (length < 7 || length > 9)
        return false;
    // Within the line or its CR; the first character in the lowest byte.
    quint64 x = qFromLittleEndian<quint64>(line);
    x ^= 0x3030303030303030ull;              // "0" -> 0, "1" -> 1, anything else higher
    x &= ~quint64(0) >> (8 * (length == 7)); // a 7-digit line: leave its CR out
    const unsigned ninth = length == 9 ? static_cast<unsigned char>(line[8]) ^ 0x30u : 0;
    if ((x & 0xFEFEFEFEFEFEFEFEull) || ninth > 1)
        return false;
    // Bit 0 of each of the eight bytes gathered into one byte, first highest.
    const unsigned eight = unsigned((x * 0x8040201008040201ull) >> 56);
    const unsigned bits = ((eight << 1) | ninth) >> (9 - length);
    v = int(bits ^ widths.bits[key][length - 7]) - 100;
    return true;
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
    QByteArray out(plain.size() * kMaxStoredLine, Qt::Uninitialized);
    qsizetype position = 0;
    out.truncate(EncipherInto(plain, key, position, out.data()));
    return out;
}

namespace {

// Deciphers the lines of [begin, end) onto the reader's plain bytes. Unless
// `last` says the range ends the stored form, a line is taken only when its CR
// is followed by one more byte (which may be the LF that belongs to it). Gives
// where the first line not taken starts, or nullptr when a line failed.
const char *DecipherLines(const char *begin, const char *end, bool last,
                          StoredFormReader::Cursor &cursor) {
    // A line gives a byte only with at least 4 characters (three digits of
    // 9 at most sum to 63) and each line but a last one has a CR: at most
    // (end - begin) / 5 + 1 bytes come out.
    const qsizetype needed = cursor.used + (end - begin) / 5 + 2;
    if (cursor.plain.size() < needed)
        cursor.plain.resize(std::max(needed, cursor.plain.size() * 2));
    char *out = cursor.plain.data() + cursor.used;
    const quint8 *const keyBytes = reinterpret_cast<const quint8 *>(cursor.key.constData());
    const qsizetype keyLength = cursor.key.size();
    const KeyWidths &widths = KeyBits();
    // Line ends come from a mask of the CRs of 64 bytes at a time, so finding
    // the next line does not wait on deciphering this one.
    const char *block = begin;
    quint64 crs = CarriageReturns(block, std::min<qsizetype>(64, end - block));
    const char *line = begin;
    while (line < end) {
        while (crs == 0 && block + 64 < end) {
            block += 64;
            crs = CarriageReturns(block, std::min<qsizetype>(64, end - block));
        }
        const char *lineEnd = end;
        if (crs) {
            lineEnd = block + std::countr_zero(crs);
            crs &= crs - 1;
        }
        if (!last && end - lineEnd < 2)
            break; // the rest of this line, or what follows its CR, is still to come
        const quint8 k = keyBytes[cursor.position];
        if (++cursor.position == keyLength)
            cursor.position = 0;
        const qsizetype length = lineEnd - line;
        int v = -1;
        // The last line, with no CR after it, always takes the general reader:
        // the quick one reads a byte past the digits.
        if (lineEnd == end || !DecipherWellFormed(line, length, k, widths, v)) {
            const auto byte = DecipherLineGeneral(QByteArrayView(line, length), k);
            v = byte ? *byte : -1;
        }
        if (v < 0 || v > 255)
            return nullptr;
        *out++ = static_cast<char>(v);
        if (lineEnd == end) {
            line = end;
            break;
        }
        line = lineEnd + 1;
        if (line < end && *line == '\n')
            ++line;
    }
    cursor.used = out - cursor.plain.data();
    return line;
}

// What is left over between pieces is one unfinished line, perhaps with its
// CR: more than this can only be a line too long to decipher.
constexpr qsizetype kMaxPending = kMaxDigits + 1;

} // namespace

StoredFormReader::StoredFormReader(QByteArrayView key, qsizetype storedSizeHint) {
    m_cursor.key = key.toByteArray();
    if (storedSizeHint > 0)
        m_cursor.plain.resize(storedSizeHint / 5 + 2); // untouched pages cost nothing
}

StoredFormReader::~StoredFormReader() {
    WipeBytes(m_cursor.key);
}

bool StoredFormReader::feed(QByteArrayView piece) {
    if (m_failed || piece.isEmpty())
        return !m_failed;
    m_any = true;
    if (m_cursor.key.isEmpty())
        return fail();
    const char *p = piece.data();
    const char *const end = p + piece.size();
    if (!m_pending.isEmpty()) {
        // Finish the line left over: up to its CR and one byte beyond.
        qsizetype take = piece.size();
        if (m_pending.endsWith('\r')) {
            take = 1;
        } else if (const void *cr = std::memchr(p, '\r', end - p)) {
            take = std::min<qsizetype>(static_cast<const char *>(cr) - p + 2, piece.size());
        }
        m_pending.append(p, take);
        p += take;
        const char *const pendingEnd = m_pending.constData() + m_pending.size();
        const char *rest = DecipherLines(m_pending.constData(), pendingEnd, false, m_cursor);
        if (!rest)
            return fail();
        if (rest == m_pending.constData()) { // still unfinished: the piece is used up
            return m_pending.size() <= kMaxPending || fail();
        }
        p -= pendingEnd - rest; // a byte after the CR that starts the next line
        m_pending.clear();
    }
    const char *rest = DecipherLines(p, end, false, m_cursor);
    if (!rest)
        return fail();
    m_pending = QByteArray(rest, end - rest);
    return m_pending.size() <= kMaxPending || fail();
}

std::optional<QByteArray> StoredFormReader::finish() {
    if (m_failed)
        return std::nullopt;
    if (!m_any)
        return QByteArray();
    if (!m_pending.isEmpty() &&
        !DecipherLines(m_pending.constData(), m_pending.constData() + m_pending.size(), true,
                       m_cursor))
        return std::nullopt;
    QByteArray plain = std::move(m_cursor.plain);
    plain.truncate(m_cursor.used);
    plain.squeeze();
    return plain;
}

bool StoredFormReader::fail() {
    m_failed = true;
    m_pending.clear();
    m_cursor.plain.clear();
    return false;
}

std::optional<QByteArray> DecipherStoredForm(QByteArrayView stored, QByteArrayView key) {
    if (stored.isEmpty())
        return QByteArray();
    if (key.isEmpty())
        return std::nullopt;
    StoredFormReader::Cursor cursor;
    cursor.key = key.toByteArray();
    cursor.plain.resize(stored.size() / 5 + 2);
    const bool deciphered =
        DecipherLines(stored.data(), stored.data() + stored.size(), true, cursor);
    WipeBytes(cursor.key);
    if (!deciphered)
        return std::nullopt;
    cursor.plain.truncate(cursor.used);
    cursor.plain.squeeze();
    return std::move(cursor.plain);
}

bool EncipherBytes(const QByteArray &plain, const QString &password, const QString &target) {
    const KeyBytes keyBytes(ToCodePage(password));
    const QByteArray &key = keyBytes.bytes();
    auto fail = [](const QString &reason) {
        MsgBox(QStringLiteral("Ошибка при шифровании файла!") + CRLF2 + reason, Buttons::Ok,
               Icon::Critical);
        return false;
    };
    if (key.isEmpty() && !plain.isEmpty())
        return fail(QStringLiteral("Пароль не задан: шифровать нечем."));
    // Enciphered a piece at a time straight into the new file: the stored form,
    // ten times the text, is never held whole.
    constexpr qsizetype kPlainPiece = 64 * 1024;
    qsizetype offset = 0;
    qsizetype position = 0;
    const IoResult written = WriteFileAtomicallyInPieces(target, [&](QByteArray &piece) {
        if (offset >= plain.size())
            return false;
        const qsizetype n = std::min(kPlainPiece, plain.size() - offset);
        piece.resize(n * kMaxStoredLine);
        piece.truncate(
            EncipherInto(QByteArrayView(plain).sliced(offset, n), key, position, piece.data()));
        offset += n;
        return true;
    });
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
    auto unreadable = [&source](const QString &reason) {
        MsgBox(QStringLiteral("Ошибка при декодировании файла!") + CRLF2 +
                   QStringLiteral("Не удалось прочитать файл %1: %2").arg(source, reason),
               Buttons::Ok, Icon::Exclamation);
        DecipherResult result;
        result.unreadable = true;
        return result;
    };
    QFile file(source);
    if (QFileInfo(source).isDir())
        return unreadable(QStringLiteral("это каталог, а не файл."));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(DescribeFailure(file, QStringLiteral("файл не открывается.")));
    // Read and deciphered a piece at a time: the stored form, ten times the
    // text, is never held whole.
    const KeyBytes key(ToCodePage(password));
    StoredFormReader reader(key.bytes(), file.size());
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray buffer(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kPiece);
        if (n < 0)
            return unreadable(DescribeFailure(file, QStringLiteral("файл не читается.")));
        if (n == 0)
            break;
        if (!reader.feed(QByteArrayView(buffer.constData(), n)))
            return fail();
    }
    auto plain = reader.finish();
    if (!plain)
        return fail();
    return {true, std::move(*plain)};
}

} // namespace vornak
