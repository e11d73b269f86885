// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <vector>

namespace vornak {

// The engine under the digit cipher: a stored form is one line of 7, 8 or 9
// binary digits and CR LF for every plain byte (cryptmod.h has the rules).
// These classes turn plain bytes into stored lines and back a piece at a
// time, so a text of any size passes through a few megabytes of memory.

// Every plain byte and key byte is offset by this before its digits are
// combined, so that every value has 7 to 9 binary digits.
constexpr int kDigitOffset = 100;
constexpr int kMinLineDigits = 7;
constexpr int kMaxLineDigits = 9;

// The least room the plain bytes of a stored form of n bytes take, and then
// some: a line gives a byte only with at least 4 characters (three digits
// of 9 at most sum to 63) and its CR, so n / 5 + 1 bytes at most; one more
// for a last line without its line end.
constexpr qsizetype kDigitLineBytesPerPlainByte = 5;
constexpr qsizetype MaxPlainSize(qsizetype storedSize) {
    return storedSize / kDigitLineBytesPerPlainByte + 2;
}

// How stored lines are read. Every kind gives exactly the same bytes and the
// same failures; they differ only in speed.
enum class LineReader {
    Plain,    // each line digit by digit, as the format describes it
    Portable, // well-formed lines in one step each, in plain C++
    Sse2,     // 64 bytes at a time with SSE2 (any x86-64)
    Avx2,     // 64 bytes at a time with AVX2
};

// The fastest kind this processor runs, chosen once at run time.
LineReader FastestLineReader();
// Every kind this processor runs, the plain one first.
QList<LineReader> AvailableLineReaders();
const char *LineReaderName(LineReader kind);

// Enciphers a text piece by piece; the key runs on from piece to piece.
class StoredFormEncoder {
public:
    // `key`: the code-page bytes of the password, not empty.
    explicit StoredFormEncoder(QByteArrayView key, qsizetype keyPosition = 0);
    ~StoredFormEncoder(); // wipes its copy of the key
    StoredFormEncoder(const StoredFormEncoder &) = default;
    StoredFormEncoder &operator=(const StoredFormEncoder &) = default;
    // Appends the stored lines of `plain` to `stored`.
    void append(QByteArrayView plain, QByteArray &stored);

    // Room the stored form of n plain bytes may take (9 digits, CR LF).
    static qsizetype maxStoredSize(qsizetype plainSize) { return plainSize * 11; }

private:
    QByteArray m_key;
    qsizetype m_position = 0;
};

// Deciphers a stored form given piece by piece, as it is read from a file;
// the pieces may split lines and line ends anywhere.
class StoredFormDecoder {
public:
    // `keyPosition`: the key byte of the first line (for a stored form that
    // begins after that many lines).
    explicit StoredFormDecoder(QByteArrayView key, qsizetype keyPosition = 0,
                               LineReader kind = FastestLineReader());
    ~StoredFormDecoder(); // wipes its copy of the key and what was made from it
    StoredFormDecoder(const StoredFormDecoder &) = default;
    StoredFormDecoder &operator=(const StoredFormDecoder &) = default;
    // Appends the bytes of the lines `piece` completes to `plain`. False once
    // a line has failed; later pieces are then ignored.
    bool feed(QByteArrayView piece, QByteArray &plain);
    // After the last piece: appends the last line's byte. False when a line
    // failed, or when the key is empty and there was a line to decipher.
    bool finish(QByteArray &plain);

    struct Schedule;

private:
    bool fail();
    bool decipher(const char *begin, const char *end, bool last, QByteArray &plain,
                  const char *&rest);

    QByteArray m_key;
    qsizetype m_position = 0;
    LineReader m_kind;
    std::vector<quint16> m_schedule;  // key bits by line position and length
    std::vector<quint16> m_streamKey; // the same by line position and distance between CRs
    qsizetype m_period = 0;           // positions in both before they repeat
    std::vector<quint16> m_results;   // room for the streams' results
    QByteArray m_pending;             // an unfinished line, perhaps with its CR
    bool m_any = false;
    bool m_failed = false;
};

// The plain byte of one stored line (without its line end) under one key
// byte, digit by digit; nothing when the line does not give a value from 0
// to 255.
std::optional<quint8> DecipherStoredLine(QByteArrayView line, quint8 key);

// The line ends (CRs) of a stored form: each ends one line.
qsizetype CountStoredLines(QByteArrayView stored);

} // namespace vornak
