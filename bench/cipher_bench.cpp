// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Times the cipher's file operations on a 10 MB text (about 100 MB stored)
// against the file operations they are built on, the two sides alternating
// round by round in one run:
// - a document of the digit form written whole, as a save writes it,
//   against the same stored bytes written through the same safe writer (a
//   new file beside the target, flushed, renamed over it);
// - deciphering (the document read whole, as an open reads it, and the core
//   stream show uses, on one thread and on all) against reading the same
//   cached file in 1 MB pieces;
// - the core stream on one thread, which maps a file this large, against the
//   same decoder fed by reads: what the mapping saves.
// It prints medians with min and max, and each ratio (the median of the
// rounds' ratios) against its target, unrounded; a miss is reported, never
// turned into a failing exit status. Memory is the peak resident size each
// operation adds.

#include "core/digit/fast_cipher.h"
#include "core/digit/file_stream.h"
#include "core/files/file_io.h"
#include "core/text/codepage.h"
#include "core/vault/document_format.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace vornak;

namespace {

constexpr qsizetype kTextSize = 10 * 1024 * 1024;
const QString kPassword = QStringLiteral("Тайна 2026, ключ");

// Prose in the shape of a real notebook: mostly Russian words, some Latin
// ones, numbers and punctuation, lines of about 70 characters, paragraphs.
QByteArray MakeText() {
    const QStringList russian =
        QStringLiteral(
            "и в не на я что тот быть с он а весь это как она по но они к у мы из за вы так же от "
            "сказать этот который мочь человек о один еще бы такой только себя свое какой когда "
            "уже для вот кто да говорить год знать мой до или если время рука нет самый ни стать "
            "большой даже другой наш свой ну под где дело есть сам раз чтобы два там чем глаз "
            "жизнь первый день тут во ничто потом очень со хотеть ли при голова надо без видеть "
            "идти теперь тоже стоять друг дом сейчас можно после слово здесь думать место спросить "
            "через лицо что тогда ведь хороший каждый новый жить должен смотреть почему потому "
            "сторона просто нога сидеть понять иметь конечный делать вдруг над взять никто сделать "
            "дверь перед нужный понимать казаться работа три ваш уж земля конец несколько час "
            "голос город последний пока хорошо давать вода более хотя всегда второй куда пойти "
            "стол ребенок увидеть сила отец женщина машина случай ночь сразу мир совсем остаться "
            "объяснить записка пароль ёлка съезд подъём объём щётка")
            .split(u' ');
    const QStringList latin =
        QStringLiteral(
            "the of and to in is it you that was for on are with as I his they be at one have "
            "this from or had by word but what some we can out other were all there when up use "
            "your how said an each she which do their time if will way about many then them "
            "Qt Linux backup notes draft TODO e-mail PDF http www")
            .split(u' ');
    std::mt19937 random(2001);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    QString text;
    text.reserve(kTextSize + 200);
    qsizetype lineStart = 0;
    bool sentenceStart = true;
    while (text.size() < kTextSize) {
        QString word;
        const int kind = pick(100);
        if (kind < 74)
            word = russian[pick(int(russian.size()))];
        else if (kind < 94)
            word = latin[pick(int(latin.size()))];
        else
            word = QString::number(pick(100000));
        if (sentenceStart)
            word[0] = word[0].toUpper();
        text += word;
        sentenceStart = false;
        const int mark = pick(100);
        if (mark < 8) {
            text += QLatin1Char(".!?"[pick(3)]);
            sentenceStart = true;
        } else if (mark < 16) {
            text += QLatin1Char(',');
        } else if (mark < 17) {
            text += QStringLiteral(" —");
        }
        if (text.size() - lineStart > 60 + pick(20)) {
            text += QStringLiteral("\r\n");
            if (sentenceStart && pick(4) == 0)
                text += QStringLiteral("\r\n");
            lineStart = text.size();
        } else {
            text += QLatin1Char(' ');
        }
    }
    text.truncate(kTextSize);
    return ToCodePage(text);
}

struct Fixture {
    QTemporaryDir dir;
    QByteArray plain = MakeText();
    QByteArray stored;
    QString storedPath = dir.filePath(QStringLiteral("document.vnk"));
    bool ok = false;
    Fixture() {
        StoredFormEncoder(ToCodePage(kPassword)).append(plain, stored);
        ok = WriteFileAtomically(storedPath, stored).ok();
    }
};

// Resident set size figures of this process, in bytes, from /proc.
long long StatusField(const char *name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == name) {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

struct Sample {
    std::vector<double> seconds;
    long long peakAdded = 0; // the most resident memory one run added
    double median() const { return Median(seconds); }
    static double Median(std::vector<double> s) {
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n == 0 ? 0 : n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

// One timed run, with the kernel's high-water mark reset first.
void Run(Sample &sample, const std::function<bool()> &work, bool &wrong) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long base = StatusField("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    wrong |= !work();
    sample.seconds.push_back(timer.nsecsElapsed() / 1e9);
    sample.peakAdded = std::max(sample.peakAdded, StatusField("VmHWM:") - base);
}

// The plain bytes of the file at `path`, deciphered on this thread from
// reads of 1 MB, as the core stream reads pipes and small files; their
// count, or -1.
qsizetype DecipherRead(const QString &path, QByteArrayView key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    StoredFormDecoder decoder(key);
    QByteArray buffer(qsizetype(1) << 20, Qt::Uninitialized);
    QByteArray plain;
    qsizetype total = 0;
    for (qint64 n; (n = file.read(buffer.data(), buffer.size())) > 0;) {
        plain.resize(0);
        if (!decoder.feed(QByteArrayView(buffer.constData(), n), plain))
            return -1;
        total += plain.size();
    }
    plain.resize(0);
    if (!decoder.finish(plain))
        return -1;
    return total + plain.size();
}

void Print(const char *what, const Sample &s, double storedMB) {
    const auto [lo, hi] = std::minmax_element(s.seconds.begin(), s.seconds.end());
    std::printf("  %-52s %8.1f ms (min %.1f, max %.1f)  %6.0f MB/s stored  +%.0f MB resident\n",
                what, s.median() * 1e3, *lo * 1e3, *hi * 1e3, storedMB / s.median(),
                s.peakAdded / 1e6);
}

void Ratio(const char *what, const Sample &a, const Sample &b, double target) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.seconds.size() && i < b.seconds.size(); ++i)
        ratios.push_back(a.seconds[i] / b.seconds[i]);
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    const double ratio = Sample::Median(ratios);
    // Compared unrounded; printed with enough digits to show which side of
    // the target it lies.
    if (target > 0)
        std::printf("  %-52s %.3fx (rounds: min %.3fx, max %.3fx); target at most %.1fx: %s\n",
                    what, ratio, *lo, *hi, target, ratio <= target ? "met" : "MISSED");
    else
        std::printf("  %-52s %.3fx (rounds: min %.3fx, max %.3fx)\n", what, ratio, *lo, *hi);
}

} // namespace

int main(int argc, char **argv) {
    int rounds = 9;
    if (argc > 1)
        rounds = std::max(1, std::atoi(argv[1]));
    const Fixture data;
    if (!data.ok) {
        std::printf("could not write the stored form under %s: nothing measured\n",
                    qPrintable(data.dir.path()));
        return 0;
    }
    const double storedMB = data.stored.size() / 1e6;
    std::printf("Text: %.1f MB of code-page bytes, %.1f MB stored; %d rounds, the sides of each "
                "pair alternating.\n",
                data.plain.size() / 1e6, storedMB, rounds);
    const QByteArray key = ToCodePage(kPassword);
    const auto digits = MakeDigitFormat(kPassword);
    const QString plainTarget = data.dir.filePath(QStringLiteral("plain.bin"));
    const QString cipherTarget = data.dir.filePath(QStringLiteral("written.vnk"));
    constexpr qsizetype kPiece = qsizetype(1) << 20;

    Sample safeWrite, encipher, pieceRead, decipherText, streamOne, streamAll, streamRead;
    bool wrong = false;
    for (int r = 0; r < rounds; ++r) {
        Run(
            safeWrite,
            [&] {
                AtomicFileWriter writer;
                if (!writer.open(plainTarget).ok())
                    return false;
                for (qsizetype at = 0; at < data.stored.size(); at += kPiece)
                    if (!writer.write(QByteArrayView(data.stored)
                                          .sliced(at, std::min(kPiece, data.stored.size() - at))))
                        return false;
                return writer.commit().ok();
            },
            wrong);
        Run(
            encipher, [&] { return digits->write(cipherTarget, OnePiece(data.plain)).ok(); },
            wrong);
    }
    for (int r = 0; r < rounds; ++r) {
        Run(
            pieceRead,
            [&] {
                QFile file(data.storedPath);
                if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                    return false;
                QByteArray buffer(kPiece, Qt::Uninitialized);
                qint64 total = 0, n = 0;
                while ((n = file.read(buffer.data(), kPiece)) > 0)
                    total += n;
                return total == data.stored.size();
            },
            wrong);
        Run(
            decipherText,
            [&] {
                const Result<SecretBytes> read = ReadWhole(*digits, data.storedPath);
                return read.ok() && read.value.get() == data.plain;
            },
            wrong);
        for (Sample *sample : {&streamOne, &streamAll}) {
            Run(
                *sample,
                [&] {
                    qsizetype total = 0;
                    DecipherOptions options;
                    options.threads = sample == &streamOne ? 1 : 0;
                    const Outcome result = DecipherFile(
                        data.storedPath, key,
                        [&](QByteArrayView piece) {
                            total += piece.size();
                            return true;
                        },
                        options);
                    return result.ok() && total == data.plain.size();
                },
                wrong);
        }
        Run(
            streamRead, [&] { return DecipherRead(data.storedPath, key) == data.plain.size(); },
            wrong);
    }
    if (wrong)
        std::printf("A run failed or gave other bytes: the figures below are not to be trusted.\n");
    const bool sameBytes = ReadWholeFile(cipherTarget).value == ReadWholeFile(plainTarget).value;
    std::printf("The digit document write wrote %s bytes as the plain safe write.\n",
                sameBytes ? "the same" : "OTHER");

    std::printf("\nWriting\n");
    Print("plain safe write of the stored bytes (1 MB pieces)", safeWrite, storedMB);
    Print("digit document write (a save)", encipher, storedMB);
    Ratio("digit document write / plain safe write", encipher, safeWrite, 2.0);
    std::printf("\nReading (the file cached)\n");
    Print("read of the file in 1 MB pieces", pieceRead, storedMB);
    Print("digit document read whole (an open)", decipherText, storedMB);
    Print("core stream, one thread (show --raw, one core)", streamOne, storedMB);
    Print("core stream, every processor", streamAll, storedMB);
    Print("the same decoder on one thread, fed by reads", streamRead, storedMB);
    Ratio("digit document read whole / read in pieces", decipherText, pieceRead, 2.0);
    Ratio("core stream, one thread / read in pieces", streamOne, pieceRead, 2.0);
    Ratio("core stream, every processor / read in pieces", streamAll, pieceRead, 1.5);
    Ratio("core stream, one thread / fed by reads", streamOne, streamRead, 0);
    return 0;
}
