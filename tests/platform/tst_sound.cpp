// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pcm_output.h"
#include "platform/sound.h"
#include "platform/sound_player.h"
#include "platform/wave_file.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <mutex>

using namespace vornak;
using namespace vornak::test;

namespace {

// A WAV file of a tone made by sox; `options` set its sample format.
QString MakeWave(const QTemporaryDir &dir, const QString &name, double seconds,
                 const QStringList &options = {"-b", "16"}) {
    // The options come after the defaults on the command line, so a "-c 2" among them overrides
    // "-c 1". At 8000 frames a second, 0.5 seconds make 4000 frames. If sox is missing or fails,
    // the path returned is empty, which the tests check before going on.
    const QString path = dir.filePath(name);
    QStringList args{"-n", "-r", "8000", "-c", "1"};
    args << options << path << "synth" << QString::number(seconds) << "sine"
         << "440";
    return QProcess::execute(QStringLiteral("sox"), args) == 0 ? path : QString();
}

// Overwrites four bytes in place, lowest byte first as in a RIFF file. Nothing is checked or
// enlarged, so `at` + 4 must lie within the array.
void Put32(QByteArray &bytes, int at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

// What a player's threads did with the outputs it opened.
struct OutputLog {
    // Guards the fields below, which the player's side changes while the test's thread may be
    // reading them.
    std::mutex mutex;
    int opened = 0;
    QByteArray written; // every sound's samples, one after the other
    int drained = 0;
    int discarded = 0;
    int writes = 0;
    // For polling while a sound is playing. It takes the mutex itself, so it must not be called by
    // code already holding the lock: std::mutex is not recursive.
    int size() {
        const std::lock_guard lock(mutex);
        return int(written.size());
    }
};

// An output that takes a write every `msPerWrite`, as a real one takes
// samples no faster than they are heard.
class LoggingOutput final : public PcmOutput {
public:
    LoggingOutput(OutputLog &log, int msPerWrite) : m_log(log), m_msPerWrite(msPerWrite) {}
    bool write(const char *data, qsizetype size) override {
        // The sleep comes before the lock is taken, so a slow output does not keep the test from
        // reading the log.
        QThread::msleep(m_msPerWrite);
        const std::lock_guard lock(m_log.mutex);
        m_log.written.append(data, size);
        ++m_log.writes;
        return true;
    }
    // Counted apart from discard(): a sound played to its end is drained, one that is cut off is
    // discarded, and the tests tell the two by these counts.
    void drain() override {
        const std::lock_guard lock(m_log.mutex);
        ++m_log.drained;
    }
    void discard() override {
        const std::lock_guard lock(m_log.mutex);
        ++m_log.discarded;
    }

private:
    // A reference, not a copy, so the log must outlive the player and its outputs; the tests
    // declare it before the player for that reason.
    OutputLog &m_log;
    int m_msPerWrite;
};

// The opener accepts any wave format and gives a new output each time, while the log is shared.
// Samples of successive sounds therefore end up in one array, in the order they were written.
WavePlayer::OutputOpener LoggingOutputs(OutputLog &log, int msPerWrite = 0) {
    return [&log, msPerWrite](const WaveFormat &) {
        {
            const std::lock_guard lock(log.mutex);
            ++log.opened;
        }
        return std::make_unique<LoggingOutput>(log, msPerWrite);
    };
}

} // namespace

// The first test checks the requests alone, the next two the wave reader, and the rest a real
// player, mostly with logging outputs in place of a sound device.
class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void requestsReachThePlayer() {
        TempWorkDir dir;
        // Stands in for the player while it exists, so the requests below are recorded and the
        // file named need not exist.
        RecordingSound sound;
        PlayWave(QStringLiteral("/tmp/a.wav"));
        PlayTheme(dir.dataPath());
        QCOMPARE(sound.played.size(), 2);
        QCOMPARE(sound.played[0].path, QStringLiteral("/tmp/a.wav"));
        QCOMPARE(sound.played[0].fallBack, false);
        QCOMPARE(sound.played[1].path, dir.dataPath() + QStringLiteral("vornak.wav"));
        QCOMPARE(sound.played[1].fallBack, true);
    }

    // A frame is one sample for each channel: 16-bit stereo takes 2 x 2 = 4 bytes, six 16-bit
    // channels take 6 x 2 = 12.
    void readingWaveFiles_data() {
        QTest::addColumn<QStringList>("soxOptions");
        QTest::addColumn<int>("sampleFormat");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bytesPerFrame");
        using Sample = WaveFormat::Sample;
        QTest::newRow("8-bit") << QStringList{"-b", "8"} << int(Sample::UInt8) << 1 << 1;
        QTest::newRow("16-bit stereo")
            << QStringList{"-b", "16", "-c", "2"} << int(Sample::Int16) << 2 << 4;
        // The file holds three bytes a sample, the sound in memory four, hence Int32 and a frame
        // of 4.
        QTest::newRow("24-bit widened") << QStringList{"-b", "24"} << int(Sample::Int32) << 1 << 4;
        QTest::newRow("32-bit") << QStringList{"-b", "32"} << int(Sample::Int32) << 1 << 4;
        QTest::newRow("float") << QStringList{"-e", "floating-point", "-b", "32"}
                               << int(Sample::Float) << 1 << 4;
        QTest::newRow("six channels (extensible header)")
            << QStringList{"-b", "16", "-c", "6"} << int(Sample::Int16) << 6 << 12;
    }
    void readingWaveFiles() {
        QFETCH(QStringList, soxOptions);
        QFETCH(int, sampleFormat);
        QFETCH(int, channels);
        QFETCH(int, bytesPerFrame);
        QTemporaryDir dir;
        const QString path = MakeWave(dir, "tone.wav", 0.5, soxOptions);
        QVERIFY(!path.isEmpty());
        const std::optional<WaveSound> sound = ReadWave(path);
        QVERIFY(sound);
        QCOMPARE(int(sound->format.sample), sampleFormat);
        QCOMPARE(sound->format.channels, channels);
        QCOMPARE(sound->format.rate, 8000);
        QCOMPARE(sound->format.bytesPerFrame(), bytesPerFrame);
        // Half a second at 8000 frames a second is 4000 frames; in 16-bit stereo that makes 16000
        // bytes.
        QCOMPARE(sound->samples.size(), 4000 * bytesPerFrame);
    }

    // Damaged files: each gives a clear answer at once, never a wait.
    void damagedWaveFiles_data() {
        // The undamaged file has a 44-byte header and 4000 frames of 2 bytes, 8044 bytes in all.
        // The sizes expected below are counted in bytes of samples.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("samplesLeft"); // -1: not a playable sound
        QTest::newRow("empty") << "empty" << -1;
        QTest::newRow("header cut short") << "cut 20" << -1;
        QTest::newRow("header only") << "cut 44" << -1;
        // Of 1001 bytes, 44 are header and 957 samples; the odd last byte is half a frame and is
        // dropped, which leaves 956.
        QTest::newRow("data cut short") << "cut 1001" << 956; // whole frames only
        // The size claimed is far larger than the file, so the reader has to go by the bytes
        // really there: all 8000.
        QTest::newRow("data size beyond the end") << "data size" << 8000;
        QTest::newRow("wrong RIFF size") << "riff size" << 8000;
        QTest::newRow("no data chunk") << "no data" << -1;
        QTest::newRow("format chunk too big") << "fmt size" << -1;
        QTest::newRow("compressed") << "adpcm" << -1;
        QTest::newRow("not a RIFF file") << "junk" << -1;
    }
    void damagedWaveFiles() {
        QFETCH(QString, damage);
        QFETCH(int, samplesLeft);
        QTemporaryDir dir;
        const QString path = MakeWave(dir, "tone.wav", 0.5);
        QVERIFY(!path.isEmpty());
        QByteArray bytes = ReadBytes(path);
        // The fixed offsets used for the damage hold for this layout only: RIFF size at 4, format
        // chunk size at 16, format tag at 20, chunk name at 36, data size at 40.
        QCOMPARE(bytes.mid(36, 4), QByteArray("data")); // sox's plain 44-byte header
        const QStringList words = damage.split(' ');
        if (words[0] == "empty")
            bytes.clear();
        else if (words[0] == "cut")
            bytes.truncate(words[1].toInt());
        else if (damage == "data size")
            Put32(bytes, 40, 0xFFFFFFF0u);
        else if (damage == "riff size")
            Put32(bytes, 4, 0xFFFFFFF0u);
        else if (damage == "no data")
            bytes.replace(36, 4, "LIST");
        else if (damage == "fmt size")
            Put32(bytes, 16, 1000000);
        else if (damage == "adpcm")
            bytes[20] = 2;
        else if (damage == "junk")
            bytes = QByteArray(100, 'x');
        WriteBytes(path, bytes);
        const std::optional<WaveSound> sound = ReadWave(path);
        // A missing result and an empty sound are kept apart: -1 means that the file was refused,
        // 0 would mean a sound without samples.
        QCOMPARE(sound ? int(sound->samples.size()) : -1, samplesLeft);
    }

    // The system sound stands in for a sound that cannot be heard, and only
    // when asked for: a file that cannot be played, or one no output takes.
    void realPlayer_data() {
        // Unplayable means that the file itself was refused, Silent that the file was good but no
        // output opened. The system sound is expected in both cases if the request allows it, and
        // never after a sound that was heard.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fallBack");
        QTest::addColumn<bool>("withOutput");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("systemSounds");
        using S = WavePlayer::State;
        QTest::newRow("wave") << "good.wav" << false << true << int(S::Idle) << 0;
        QTest::newRow("wave, theme") << "good.wav" << true << true << int(S::Idle) << 0;
        QTest::newRow("no output") << "good.wav" << false << false << int(S::Silent) << 0;
        QTest::newRow("no output, theme") << "good.wav" << true << false << int(S::Silent) << 1;
        QTest::newRow("missing") << "missing.wav" << false << true << int(S::Unplayable) << 0;
        QTest::newRow("missing, theme") << "missing.wav" << true << true << int(S::Unplayable) << 1;
        QTest::newRow("not a wave") << "junk.wav" << false << true << int(S::Unplayable) << 0;
        QTest::newRow("not a wave, theme") << "junk.wav" << true << true << int(S::Unplayable) << 1;
        QTest::newRow("empty file, theme")
            << "empty.wav" << true << true << int(S::Unplayable) << 1;
        QTest::newRow("directory, theme") << "dir.wav" << true << true << int(S::Unplayable) << 1;
    }
    void realPlayer() {
        QFETCH(QString, file);
        QFETCH(bool, fallBack);
        QFETCH(bool, withOutput);
        QFETCH(int, state);
        QFETCH(int, systemSounds);
        QTemporaryDir dir;
        // Made for the rows about broken files too, so every row runs in the same directory.
        const QString good = MakeWave(dir, "good.wav", 0.3);
        QVERIFY(!good.isEmpty());
        WriteBytes(dir.filePath("junk.wav"), QByteArray("RIFF not really a wave file"));
        WriteBytes(dir.filePath("empty.wav"), QByteArray());
        QVERIFY(QDir(dir.path()).mkdir("dir.wav"));

        // The counter and the log are declared before the player, which refers to both and so has
        // to be destroyed first.
        int beeps = 0;
        OutputLog log;
        WavePlayer player([&beeps] { ++beeps; },
                          withOutput
                              ? LoggingOutputs(log)
                              : [](const WaveFormat &) { return std::unique_ptr<PcmOutput>(); });
        player.play(dir.filePath(file), fallBack);
        // Playing goes on after play() has returned, so the final state is waited for, not read at
        // once.
        QTRY_COMPARE(int(player.state()), state);
        QTRY_COMPARE(beeps, systemSounds);
        QTest::qWait(100); // nothing more may follow
        QCOMPARE(beeps, systemSounds);
        // A sound that was heard reached the output whole, and was played out.
        if (state == int(WavePlayer::State::Idle)) {
            QCOMPARE(log.written, ReadWave(good)->samples);
            QCOMPARE(log.drained, 1);
            // Small pieces are what make cutting possible: a player busy with one huge write could
            // not stop before it was done.
            QVERIFY2(log.writes > 1, "the sound went out in one piece: a cut would wait for it");
        }
    }

    // A new sound cuts the one still playing: the old one's output gets no
    // more samples and drops what it holds; the new one is heard whole.
    void aNewSoundCutsTheOneBefore() {
        QTemporaryDir dir;
        const QString longWave = MakeWave(dir, "long.wav", 30);
        const QString good = MakeWave(dir, "good.wav", 0.2);
        QVERIFY(!longWave.isEmpty() && !good.isEmpty());
        OutputLog log;
        // Each write takes 5 ms, which keeps the long sound going when the next request arrives.
        // The system sound is left empty, as neither request allows a fallback.
        WavePlayer player({}, LoggingOutputs(log, 5));
        player.play(longWave, false);
        // The old sound must really have reached its output first, otherwise there would be
        // nothing to cut.
        QTRY_VERIFY(log.size() > 0);
        QElapsedTimer clock;
        clock.start();
        player.play(good, false);
        QTRY_COMPARE(player.state(), WavePlayer::State::Idle);
        QVERIFY2(clock.elapsed() < 3000, "the new sound waited for the old one");
        // Held to the end of the test, so the array's size is read directly from here on;
        // log.size() would lock a second time.
        const std::lock_guard lock(log.mutex);
        QCOMPARE(log.opened, 2);
        // Two outputs were opened: the long sound's was discarded, the short one's drained.
        QCOMPARE(log.discarded, 1);
        QCOMPARE(log.drained, 1);
        const QByteArray goodSamples = ReadWave(good)->samples;
        QVERIFY(log.written.endsWith(goodSamples));
        // What precedes the new sound is what the old one got out. Thirty seconds are 30 x 8000 x
        // 2 = 480000 bytes, so fewer than 48000 of them may have been written.
        QVERIFY2(log.written.size() - goodSamples.size() < ReadWave(longWave)->samples.size() / 10,
                 "the old sound went on after the new one started");
    }

    // A damaged file once made the next sound wait forever: each request must
    // come back, whatever came before it.
    void soundsFollowOneAnotherWithoutWaiting() {
        QTemporaryDir dir;
        const QString longWave = MakeWave(dir, "long.wav", 30);
        const QString good = MakeWave(dir, "good.wav", 0.2);
        QVERIFY(!longWave.isEmpty() && !good.isEmpty());
        QByteArray cut = ReadBytes(good);
        // Thirty bytes end within the 44-byte header, so this file cannot be played.
        cut.truncate(30);
        WriteBytes(dir.filePath("cut.wav"), cut);
        WriteBytes(dir.filePath("empty.wav"), QByteArray());
        int beeps = 0;
        OutputLog log;
        {
            WavePlayer player([&beeps] { ++beeps; }, LoggingOutputs(log, 5));
            QElapsedTimer clock;
            clock.start();
            // The order puts an unplayable file after a long sound and after a short one, and a
            // playable one after each unplayable file.
            for (const QString &path : {longWave, dir.filePath("empty.wav"), good,
                                        dir.filePath("cut.wav"), longWave, good}) {
                player.play(path, true);
                // Gives a sound time to start, so that the next request meets a player at work.
                QTest::qWait(20);
            }
            QVERIFY2(clock.elapsed() < 10000, "a request waited for a sound");
        } // and the player goes without waiting either
        // Every request allowed the fallback, but just two files could not be played: empty.wav
        // and cut.wav. Sounds that were cut off do not count as unheard.
        QCOMPARE(beeps, 2);
    }

    // The program's own player takes a missing file, then a real one, and
    // each request returns at once with what became of it.
    void theDefaultPlayerSurvivesMissingAndRealFiles() {
        QTemporaryDir dir;
        // The name matters: PlayTheme looks for this file in the directory it is given.
        QVERIFY(!MakeWave(dir, "vornak.wav", 0.5).isEmpty());
        const WavePlayer &player = DefaultWavePlayer();
        QElapsedTimer clock;
        clock.start();
        PlayWave(dir.filePath("missing.wav"));
        // Read without waiting, so the missing file has to be noticed within the call itself.
        QCOMPARE(player.state(), WavePlayer::State::Unplayable);
        PlayTheme(dir.filePath("nowhere/"));
        QCOMPARE(player.state(), WavePlayer::State::Unplayable);
        // QTemporaryDir gives its path without a trailing separator, and PlayTheme adds the file
        // name as it stands, so the separator is supplied here.
        PlayTheme(dir.path() + QDir::separator());
        // Read once into a variable, because the state may change between the two comparisons.
        // Silent is accepted for machines without a sound output.
        const auto played = player.state();
        QVERIFY2(played == WavePlayer::State::Playing || played == WavePlayer::State::Silent,
                 "a real file was not taken");
        PlayWave(dir.filePath("vornak.wav"));
        QVERIFY(player.state() != WavePlayer::State::Unplayable);
        QVERIFY2(clock.elapsed() < 5000, "a request waited for a sound");
        // The sound runs out, or was never heard: nothing is left playing.
        QTRY_VERIFY_WITH_TIMEOUT(player.state() != WavePlayer::State::Playing, 5000);
    }
};

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"
