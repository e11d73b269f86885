// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the program's sounds on a real sound server and records what came
// out of it. Run under with-xvfb.sh and with-pulse-null.sh: a PulseAudio
// server whose output is a null sink that can be recorded, and an X display
// whose bell the server turns into a 1000 Hz tone, as a desktop plays its
// bell sound.

#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "platform/pcm_output.h"
#include "platform/sound.h"
#include "platform/wave_file.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"
#include "windows/session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Звук 123");
constexpr int kToneHz = 440;
constexpr int kButtonToneHz = 660;
constexpr int kBellHz = 1000;

// A 16-bit stereo PCM WAV file: a sine of `hz` at `amplitude` (0..1).
QByteArray ToneWav(int hz, double seconds, double amplitude) {
    const int rate = 44100, channels = 2;
    const int frames = int(rate * seconds);
    QByteArray data;
    data.reserve(frames * channels * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = qint16(std::lround(32767 * amplitude * std::sin(2 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c) {
            char le[2];
            qToLittleEndian(v, le);
            data.append(le, 2);
        }
    }
    QByteArray wav;
    auto u32 = [&](quint32 x) {
        char b[4];
        qToLittleEndian(x, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 x) {
        char b[2];
        qToLittleEndian(x, b);
        wav.append(b, 2);
    };
    wav += "RIFF";
    u32(36 + quint32(data.size()));
    wav += "WAVEfmt ";
    u32(16), u16(1), u16(channels), u32(rate), u32(rate * channels * 2), u16(channels * 2), u16(16);
    wav += "data";
    u32(quint32(data.size()));
    return wav + data;
}

// What a recording holds: its loudest sample (0..1), the RMS of its loud
// part and that part's frequency, from the spacing of its zero crossings.
struct Heard {
    double seconds = 0;
    double loudSeconds = 0; // how long it was loud
    double peak = 0;
    double rms = 0;
    double hz = 0;
    QString sox; // sox's own "Maximum amplitude" and "RMS amplitude"
};

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4; // raw samples as parec gives them: s16le, stereo

QByteArray ReadRaw(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The recording from `fromFrame` on.
Heard Analyse(const QString &path, qsizetype fromFrame = 0, bool withSox = false) {
    Heard heard;
    const QByteArray raw = ReadRaw(path).mid(fromFrame * kFrameBytes);
    const char *p = raw.constData();
    const qsizetype frames = raw.size() / kFrameBytes;
    heard.seconds = double(frames) / kRate;
    auto sample = [&](qsizetype i) { return qFromLittleEndian<qint16>(p + i * kFrameBytes); };
    // The loud part: the 10 ms windows whose peak passes 2 % of full scale,
    // wherever they are (a recording may hold more than one sound).
    constexpr qsizetype kWindow = 441;
    double sum = 0, halfPeriods = 0, span = 0;
    qsizetype loud = 0;
    for (qsizetype w = 0; w + kWindow <= frames; w += kWindow) {
        double windowPeak = 0;
        for (qsizetype i = w; i < w + kWindow; ++i)
            windowPeak = std::max(windowPeak, std::abs(sample(i)) / 32768.0);
        heard.peak = std::max(heard.peak, windowPeak);
        if (windowPeak <= 0.02)
            continue;
        // Half periods between the window's first and last zero crossing.
        qsizetype first = -1, last = -1, crossings = 0;
        for (qsizetype i = w; i < w + kWindow; ++i) {
            const double x = sample(i) / 32768.0;
            sum += x * x;
            if (i > w && (sample(i - 1) < 0) != (sample(i) < 0)) {
                if (first < 0)
                    first = i;
                last = i;
                ++crossings;
            }
        }
        if (crossings > 1) {
            halfPeriods += double(crossings - 1);
            span += double(last - first);
        }
        loud += kWindow;
    }
    heard.loudSeconds = double(loud) / kRate;
    if (loud > 0)
        heard.rms = std::sqrt(sum / double(loud));
    if (span > 0)
        heard.hz = halfPeriods / 2.0 / (span / kRate);
    if (!withSox)
        return heard;
    QProcess sox;
    sox.start("sox", {"-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", path, "-n",
                      "trim", QStringLiteral("%1s").arg(fromFrame), "stat"});
    sox.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(sox.readAllStandardError()).split('\n'))
        if (line.startsWith("Maximum amplitude") || line.startsWith("RMS     amplitude"))
            heard.sox += line.simplified() + "; ";
    return heard;
}

// Records the null sink while it lives.
class Recording {
public:
    explicit Recording(const QString &path) : m_path(path) {
        m_parec.setProcessChannelMode(QProcess::ForwardedChannels);
        // A short latency, so that what was played is in the file when it stops.
        m_parec.start("parec", {"-d", qEnvironmentVariable("VORNAK_PULSE_SINK") + ".monitor",
                                "--latency-msec=20", "--raw", "--format=s16le", "--rate=44100",
                                "--channels=2", path});
        m_parec.waitForStarted(10000);
        // An idle null sink's monitor takes a second or two to deliver its
        // first samples: wait until a tenth of a second of them is in the file.
        QElapsedTimer clock;
        clock.start();
        while (QFileInfo(path).size() < 44100 * 4 / 10 && clock.elapsed() < 15000)
            QTest::qWait(20);
        started = QFileInfo(path).size() >= 44100 * 4 / 10;
    }
    bool started = false;

    // How many frames are recorded so far.
    qsizetype frames() const { return QFileInfo(m_path).size() / kFrameBytes; }
    // Waits until something was heard from `fromFrame` on and the last
    // 0.3 s are silent again, that is until a sound has played out; false
    // when none came.
    bool waitForSoundToEnd(qsizetype fromFrame = 0, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const qsizetype now = frames();
            if (now - fromFrame > kRate * 3 / 10 && Analyse(m_path, fromFrame).peak > 0.1 &&
                Analyse(m_path, now - kRate * 3 / 10).peak < 0.01)
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    // Stops once a sound has played out (or after ten seconds without one)
    // and analyses what came from `fromFrame` on.
    Heard stopWhenPlayedOut(qsizetype fromFrame = 0) {
        waitForSoundToEnd(fromFrame);
        return stop(fromFrame);
    }
    // Listens for `ms` more, for a sound that must not come.
    Heard stopAfter(int ms) {
        QTest::qWait(ms);
        return stop(0);
    }
    Heard stop(qsizetype fromFrame) {
        // SIGINT makes parec write out what it holds. A pid of 0 (parec is
        // gone) would signal this whole process group.
        if (const qint64 pid = m_parec.processId(); pid > 0)
            ::kill(pid_t(pid), SIGINT);
        m_parec.waitForFinished(10000);
        return Analyse(m_path, fromFrame, true);
    }
    ~Recording() {
        if (m_parec.state() != QProcess::NotRunning) {
            m_parec.kill();
            m_parec.waitForFinished();
        }
    }

private:
    QString m_path;
    QProcess m_parec;
};

QString Describe(const Heard &h) {
    return QStringLiteral("%1 s recorded, %6 s loud, peak %2, RMS %3, %4 Hz (sox: %5)")
        .arg(h.seconds, 0, 'f', 2)
        .arg(h.peak, 0, 'f', 3)
        .arg(h.rms, 0, 'f', 3)
        .arg(h.hz, 0, 'f', 0)
        .arg(h.sox)
        .arg(h.loudSeconds, 0, 'f', 2);
}

bool Near(double hz, int expected) {
    return std::abs(hz - expected) < expected * 0.05;
}

// The program at its login screen in a fresh working directory, with the
// real sound; boxes scripted, the end of the program recorded.
struct Program {
    TempWorkDir dir;
    ScriptedDialogs boxes;
    RecordingEndProgram ending;
    std::unique_ptr<vornak::Session> session = std::make_unique<vornak::Session>();
    State &state = session->vault().state();

    Program() {
        MakeVault(dir.dataPath(), kPassword);
        state = State();
        session->startUp();
    }
    ~Program() { session.reset(); }
    void logIn() {
        session->main().findChild<QLineEdit *>("txt")->setText(kPassword);
        session->main().findChild<QPushButton *>("cmdEnter")->click();
    }
};

} // namespace

class RealSoundTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    QStringList m_figures;

    int m_recordings = 0;
    // A new file for every recording.
    QString recordingPath(const char *name) {
        return m_scratch.filePath(QStringLiteral("%1-%2.raw").arg(++m_recordings).arg(name));
    }

private slots:
    void initTestCase() {
        // VORNAK_KEEP_RECORDINGS keeps the raw recordings for a look.
        m_scratch.setAutoRemove(qEnvironmentVariableIsEmpty("VORNAK_KEEP_RECORDINGS"));
        if (qEnvironmentVariableIsEmpty("VORNAK_PULSE_SINK"))
            QSKIP("no sound server: run this under tests/desktop/with-pulse-null.sh");
    }
    void cleanupTestCase() {
        for (const QString &line : m_figures)
            qInfo("%s", qPrintable(line));
    }

    void playWaveIsHeard() {
        const QString wav = m_scratch.filePath("tone.wav");
        WriteBytes(wav, ToneWav(kToneHz, 0.8, 0.5));
        Recording recording(recordingPath("playwave"));
        QVERIFY2(recording.started, "the sink's monitor delivers nothing");
        PlayWave(wav);
        const Heard heard = recording.stopWhenPlayedOut();
        m_figures << "PlayWave of a 0.5 tone: " + Describe(heard);
        QVERIFY2(heard.peak > 0.4 && Near(heard.hz, kToneHz), qPrintable(Describe(heard)));
    }

    // A new sound cuts one still playing: after the switch only the new
    // tone is heard, and only as long as it lasts.
    void aNewSoundCutsTheOneStillPlaying() {
        const QString longTone = m_scratch.filePath("long.wav");
        const QString shortTone = m_scratch.filePath("short.wav");
        WriteBytes(longTone, ToneWav(kToneHz, 5, 0.5));
        WriteBytes(shortTone, ToneWav(kButtonToneHz, 0.5, 0.5));
        Recording recording(recordingPath("cut"));
        QVERIFY2(recording.started, "the sink's monitor delivers nothing");
        PlayWave(longTone);
        QTest::qWait(800);
        const qsizetype switched = recording.frames();
        PlayWave(shortTone);
        // What the outputs still held at the switch is heard for a moment.
        const Heard heard = recording.stopWhenPlayedOut(switched + kRate / 4);
        m_figures << "a 0.5 s tone cutting a 5 s one, from 0.25 s after the switch: " +
                         Describe(heard);
        QVERIFY2(Near(heard.hz, kButtonToneHz), qPrintable(Describe(heard)));
        QVERIFY2(heard.loudSeconds > 0.1 && heard.loudSeconds < 0.5, qPrintable(Describe(heard)));
    }

    // Where no sound server speaks to the program, ALSA's default device
    // plays; a desktop's ALSA hands it on to its server, as here.
    void alsaOutputIsHeard() {
        const QString tone = m_scratch.filePath("alsa.wav");
        WriteBytes(tone, ToneWav(kToneHz, 0.5, 0.5));
        const std::optional<WaveSound> sound = ReadWave(tone);
        QVERIFY(sound);
        Recording recording(recordingPath("alsa"));
        QVERIFY2(recording.started, "the sink's monitor delivers nothing");
        const std::unique_ptr<PcmOutput> output = OpenAlsaOutput(sound->format);
        QVERIFY2(output, "ALSA's default device refused a 16-bit stereo tone");
        QVERIFY(output->write(sound->samples.constData(), sound->samples.size()));
        output->drain();
        const Heard heard = recording.stopWhenPlayedOut();
        m_figures << "ALSA output, a 0.5 s tone: " + Describe(heard);
        QVERIFY2(heard.peak > 0.4 && Near(heard.hz, kToneHz), qPrintable(Describe(heard)));
    }

    void loginPlaysTheVaultSound() {
        Program program;
        WriteBytes(program.dir.dataPath() + kSoundFile, ToneWav(kToneHz, 0.8, 0.5));
        Recording recording(recordingPath("login"));
        QVERIFY2(recording.started, "the sink's monitor delivers nothing");
        program.logIn();
        QVERIFY(program.session->start().isVisible());
        const Heard heard = recording.stopWhenPlayedOut();
        m_figures << "login with data/vornak.wav: " + Describe(heard);
        QVERIFY2(heard.peak > 0.4 && Near(heard.hz, kToneHz), qPrintable(Describe(heard)));
    }

    void loginWithoutSoundFileIsSilent_data() {
        QTest::addColumn<QByteArray>("file"); // "": none
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("unplayable file") << QByteArray("RIFF junk, not a sound");
    }
    void loginWithoutSoundFileIsSilent() {
        QFETCH(QByteArray, file);
        Program program;
        if (!file.isEmpty())
            WriteBytes(program.dir.dataPath() + kSoundFile, file);
        Recording recording(recordingPath("login-silent"));
        QVERIFY2(recording.started, "the sink's monitor delivers nothing");
        program.logIn();
        QVERIFY(program.session->start().isVisible());
        const Heard heard = recording.stopAfter(1500);
        m_figures << QStringLiteral("login, %1: ").arg(QTest::currentDataTag()) + Describe(heard);
        QVERIFY2(heard.peak < 0.01, qPrintable(Describe(heard)));
    }

    // The list's Sound button plays the vault's sound, or the system's sound
    // (the desktop's bell) when there is no file.
    void soundButton_data() {
        QTest::addColumn<QByteArray>("file"); // "": none
        QTest::newRow("vornak.wav") << ToneWav(kToneHz, 0.8, 0.5);
        QTest::newRow("no file: the system sound") << QByteArray();
        QTest::newRow("unplayable file: the system sound") << QByteArray("RIFF junk, not a sound");
    }
    void soundButton() {
        QFETCH(QByteArray, file);
        const bool withFile = file.startsWith("RIFF") && file.size() > 44;
        if (!withFile && QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the system sound is the X bell: run this under with-xvfb.sh");
        if (!withFile && qEnvironmentVariableIsEmpty("VORNAK_BELL_WAV"))
            QSKIP("the sound server plays no bell: start it with DISPLAY set");
        Program program;
        if (!file.isEmpty())
            WriteBytes(program.dir.dataPath() + kSoundFile, file);
        Recording recording(recordingPath(withFile ? "button" : "button-bell"));
        QVERIFY2(recording.started, "the sink's monitor delivers nothing");
        program.logIn();
        if (withFile) {
            // The login's own sound plays out first; then a different tone
            // for the button, so that what is heard next is the button's.
            QVERIFY2(recording.waitForSoundToEnd(), "the login played nothing");
            WriteBytes(program.dir.dataPath() + kSoundFile, ToneWav(kButtonToneHz, 0.8, 0.5));
        }
        const qsizetype clicked = recording.frames();
        program.session->start().cmdPlay->click();
        const Heard heard = recording.stopWhenPlayedOut(clicked);

        m_figures << QStringLiteral("Sound button, %1: ").arg(QTest::currentDataTag()) +
                         Describe(heard);
        QVERIFY2(heard.peak > 0.3, qPrintable(Describe(heard)));
        QVERIFY2(Near(heard.hz, withFile ? kButtonToneHz : kBellHz), qPrintable(Describe(heard)));
    }
};

QTEST_MAIN(RealSoundTest)
#include "tst_real_sound.moc"
