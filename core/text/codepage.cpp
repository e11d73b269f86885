// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/codepage.h"

#include "core/system/cpu.h"
#include "core/text/codepage_x86.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>

namespace vornak {
namespace {

// Windows-1251, bytes 0x80 to 0xFF; 0x00 to 0x7F are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

constexpr char16_t ByteToUnicode(unsigned char b) {
    return b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80];
}

// Reverse lookup: -1 where a UTF-16 unit has no byte.
struct ReverseTable {
    std::array<short, 0x10000> byteOf{};
    ReverseTable() {
        byteOf.fill(-1);
        for (int b = 0; b < 256; ++b)
            byteOf[ByteToUnicode(static_cast<unsigned char>(b))] = static_cast<short>(b);
    }
};

const ReverseTable &Reverse() {
    static const ReverseTable table;
    return table;
}

} // namespace

QChar FromCodePageByte(unsigned char byte) {
    return QChar(ByteToUnicode(byte));
}

QString FromCodePage(const QByteArray &bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(ByteToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

namespace {

// Encodes `text` onto `out`; characters the code page lacks become "?" and,
// when `unrepresentable` is given, are added to it once each.
void Encode(QStringView text, QByteArray &out, QSet<char32_t> &seen, QString *unrepresentable) {
    const auto &table = Reverse().byteOf;
    const qsizetype before = out.size();
    out.resize(before + text.size());
    char *o = out.data() + before;
    qsizetype n = 0;
    const QChar *in = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = in[i].unicode();
        const short b = table[unit];
        if (b >= 0) {
            o[n++] = static_cast<char>(b);
            continue;
        }
        QString bad(in[i]);
        char32_t codePoint = unit;
        if (in[i].isHighSurrogate() && i + 1 < size && in[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(in[i], in[i + 1]);
            bad += in[++i];
        }
        o[n++] = '?';
        if (unrepresentable && !seen.contains(codePoint)) {
            seen.insert(codePoint);
            *unrepresentable += bad;
        }
    }
    out.truncate(before + n);
}

// The UTF-8 form of each byte: up to three bytes, and their number in the
// top byte.
struct Utf8Table {
    std::array<quint32, 256> forms;
    Utf8Table() {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = ByteToUnicode(static_cast<unsigned char>(b));
            if (c < 0x80)
                forms[b] = c | 1u << 24;
            else if (c < 0x800)
                forms[b] = (0xC0u | c >> 6) | (0x80u | (c & 0x3F)) << 8 | 2u << 24;
            else
                forms[b] = (0xE0u | c >> 12) | (0x80u | ((c >> 6) & 0x3F)) << 8 |
                           (0x80u | (c & 0x3F)) << 16 | 3u << 24;
        }
    }
};

const Utf8Table &Utf8Forms() {
    static const Utf8Table table;
    return table;
}

} // namespace

QByteArray ToCodePage(const QString &text, QString *unrepresentable) {
    QByteArray bytes;
    QSet<char32_t> seen;
    Encode(text, bytes, seen, unrepresentable);
    return bytes;
}

qsizetype AppendUtf8Bytes(const unsigned char *in, qsizetype size, char *out) {
    const auto &forms = Utf8Forms().forms;
    char *o = out;
    qsizetype i = 0;
    // Eight ASCII bytes at a time where they come in runs.
    while (i + 8 <= size) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        std::memcpy(o, &word, 8);
        o += 8;
        i += 8;
    }
    for (; i < size; ++i) {
        const quint32 form = forms[in[i]];
        std::memcpy(o, &form, 4); // the fourth byte is overwritten by the next
        o += form >> 24;
    }
    return o - out;
}

void AppendUtf8ByTable(QByteArrayView bytes, QByteArray &utf8) {
    const qsizetype before = utf8.size();
    utf8.resize(before + 3 * bytes.size() + 1);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    char *out = utf8.data() + before;
    qsizetype n = 0;
    // A block at a time, so the ASCII runs are looked for all along.
    for (qsizetype i = 0; i < bytes.size(); i += 64)
        n += AppendUtf8Bytes(in + i, std::min<qsizetype>(64, bytes.size() - i), out + n);
    utf8.truncate(before + n);
}

void AppendUtf8(QByteArrayView bytes, QByteArray &utf8) {
#if defined(__x86_64__) || defined(_M_X64)
    if (ProcessorHasAvx2()) {
        const qsizetype before = utf8.size();
        utf8.resize(before + 3 * bytes.size() + 16);
        const qsizetype n = AppendUtf8Avx2(reinterpret_cast<const unsigned char *>(bytes.data()),
                                           bytes.size(), utf8.data() + before);
        utf8.truncate(before + n);
        return;
    }
#endif
    AppendUtf8ByTable(bytes, utf8);
}

Utf8ToCodePage::Utf8ToCodePage() : m_decoder(QStringConverter::Utf8) {}

void Utf8ToCodePage::append(QByteArrayView utf8, QByteArray &bytes) {
    const QString text = m_decoder.decode(utf8);
    Encode(text, bytes, m_seen, &m_unrepresentable);
    for (const char c : utf8.last(std::min<qsizetype>(3, utf8.size()))) {
        if (m_tailSize == 3) {
            m_tail[0] = m_tail[1];
            m_tail[1] = m_tail[2];
            m_tailSize = 2;
        }
        m_tail[m_tailSize++] = c;
    }
}

void Utf8ToCodePage::finish(QByteArray &bytes) {
    // The decoder keeps the bytes of a character not yet complete and says
    // nothing of them when no more come: look for a lead byte whose
    // character the last bytes do not finish.
    for (qsizetype back = 1; back <= m_tailSize; ++back) {
        const auto b = static_cast<unsigned char>(m_tail[m_tailSize - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead comes earlier
        const qsizetype needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (b >= 0xC0 && b <= 0xF4 && back < needed) {
            m_cutOff = true;
            bytes.append('?');
        }
        break;
    }
}

} // namespace vornak
