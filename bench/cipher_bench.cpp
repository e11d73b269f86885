// Times the cipher's file operations on a 10 MB text (about 100 MB stored)
// against the same file operations without the cipher, in the same run, and
// says how the two compare: EncipherBytes (with its atomic write) against a
// plain atomic write of as many bytes, DecipherText against reading the file.
// Memory is the peak resident size each operation adds, beside the file size.

#include "core/codepage.h"
#include "core/cryptmod.h"
#include "core/fileio.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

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
    QByteArray stored = EncipherToStoredForm(plain, ToCodePage(kPassword));
    QString storedPath = dir.filePath(QStringLiteral("document.vnk"));
    Fixture() {
        if (!WriteFileAtomically(storedPath, stored).ok)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(storedPath));
    }
};

Fixture &Data() {
    static Fixture fixture;
    return fixture;
}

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

// Peak resident size added while `state` runs: the kernel's high-water mark is
// reset first (it falls back to getrusage's whole-run peak where it cannot be).
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_base = StatusField("VmRSS:");
    }
    long long added() const {
        long long peak = StatusField("VmHWM:");
        if (peak < 0) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            peak = usage.ru_maxrss * 1024LL;
        }
        return peak - m_base;
    }

private:
    long long m_base = 0;
};

void ReportMemory(benchmark::State &state, const PeakMemory &memory) {
    const double added = double(memory.added());
    state.counters["peak_MB"] = added / 1e6;
    state.counters["peak_per_file"] = added / double(Data().stored.size());
}

void BM_PlainSafeWrite(benchmark::State &state) {
    Fixture &data = Data();
    const QString target = data.dir.filePath(QStringLiteral("plain.bin"));
    PeakMemory memory;
    for (auto _ : state) {
        if (!WriteFileAtomically(target, data.stored).ok)
            state.SkipWithError("plain write failed");
    }
    ReportMemory(state, memory);
    state.SetBytesProcessed(state.iterations() * data.stored.size());
}

void BM_EncipherBytes(benchmark::State &state) {
    Fixture &data = Data();
    const QString target = data.dir.filePath(QStringLiteral("written.vnk"));
    PeakMemory memory;
    for (auto _ : state) {
        if (!EncipherBytes(data.plain, kPassword, target))
            state.SkipWithError("EncipherBytes failed");
    }
    ReportMemory(state, memory);
    state.SetBytesProcessed(state.iterations() * data.stored.size());
}

void BM_ReadWholeFile(benchmark::State &state) {
    Fixture &data = Data();
    PeakMemory memory;
    for (auto _ : state) {
        const ReadResult read = ReadWholeFile(data.storedPath);
        if (!read.ok || read.bytes.size() != data.stored.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.bytes.data());
    }
    ReportMemory(state, memory);
    state.SetBytesProcessed(state.iterations() * data.stored.size());
}

void BM_DecipherText(benchmark::State &state) {
    Fixture &data = Data();
    PeakMemory memory;
    for (auto _ : state) {
        const DecipherResult result = DecipherText(data.storedPath, kPassword);
        if (!result.ok || result.bytes != data.plain)
            state.SkipWithError("DecipherText failed or gave other bytes");
        benchmark::DoNotOptimize(result.bytes.data());
    }
    ReportMemory(state, memory);
    state.SetBytesProcessed(state.iterations() * data.stored.size());
}

// Each pair runs side by side, the plain operation first; the median of the
// repetitions is compared.
BENCHMARK(BM_PlainSafeWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EncipherBytes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadWholeFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DecipherText)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The console report, keeping each benchmark's median time and peak memory.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double milliseconds = 0;
        double peakMB = 0;
    };
    std::map<std::string, Figures> medians;

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            Figures figures;
            figures.milliseconds = run.GetAdjustedRealTime();
            const auto peak = run.counters.find("peak_MB");
            if (peak != run.counters.end())
                figures.peakMB = peak->second.value;
            medians[run.run_name.function_name] = figures;
        }
    }
};

void SayRatio(const RatioReporter &reporter, const char *cipher, const char *plain,
              const char *what, bool &met) {
    const auto c = reporter.medians.find(cipher);
    const auto p = reporter.medians.find(plain);
    if (c == reporter.medians.end() || p == reporter.medians.end() || p->second.milliseconds <= 0) {
        std::printf("%s: no figures (a benchmark did not run)\n", cipher);
        met = false;
        return;
    }
    const double ratio = c->second.milliseconds / p->second.milliseconds;
    const bool ok = ratio <= 2.0;
    met = met && ok;
    std::printf("%s takes %.2fx the time of %s (%.0f ms against %.0f ms; target at most 2x: %s).\n",
                cipher + 3, ratio, what, c->second.milliseconds, p->second.milliseconds,
                ok ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const Fixture &data = Data();
    std::printf("Text: %.1f MB of code-page bytes, %.1f MB stored.\n", data.plain.size() / 1e6,
                data.stored.size() / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool met = true;
    std::printf("\n");
    SayRatio(reporter, "BM_EncipherBytes", "BM_PlainSafeWrite",
             "the plain safe write of the same bytes (temporary file, flush, rename)", met);
    SayRatio(reporter, "BM_DecipherText", "BM_ReadWholeFile", "reading the file alone", met);
    for (const auto &[name, figures] : reporter.medians)
        std::printf("%s adds at most %.1f MB resident (%.2fx the %.0f MB stored file).\n",
                    name.c_str() + 3, figures.peakMB, figures.peakMB * 1e6 / data.stored.size(),
                    data.stored.size() / 1e6);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("Peak resident size of the whole run (text and stored form held): %.0f MB.\n",
                usage.ru_maxrss / 1024.0);
    return met ? 0 : 2;
}
