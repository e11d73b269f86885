// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcm_output.h"
#include "sound.h"

#include <QObject>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace vornak {

struct Playback;

// Plays WAV files on the default audio output. The file is read at once; a
// thread of its own then hands the samples to the output and ends with the
// sound, so the program never waits for it. A new request cuts the sound
// before. With no output to take it the sound is skipped quietly. The system
// sound (QApplication::beep unless a test gives its own) stands in, when the
// caller asks for it, for a sound that cannot be heard: a missing or
// unreadable file, or one no output takes.
class WavePlayer final : public SoundBackend {
public:
    using SystemSound = std::function<void()>;
    using OutputOpener = std::function<std::unique_ptr<PcmOutput>(const WaveFormat &)>;
    explicit WavePlayer(SystemSound systemSound = {}, OutputOpener openOutput = {});
    ~WavePlayer() override;
    WavePlayer(const WavePlayer &) = delete;
    WavePlayer &operator=(const WavePlayer &) = delete;

    void play(const QString &path, bool fallBackToSystemSound) override;

    // What became of the latest request.
    enum class State {
        Idle,      // nothing asked yet, or the sound has ended
        Playing,   // on its way to the audio output
        Silent,    // a good file, but no audio output would take it
        Unplayable // missing, unreadable or not a sound we can play
    };
    State state() const;

private:
    void run(Playback &playback);
    void finish(const Playback &playback, State state, bool systemSound);
    void joinEnded();

    SystemSound m_systemSound;
    OutputOpener m_openOutput;
    QObject m_mainThread; // where the system sound is asked for
    mutable std::mutex m_mutex;
    State m_state = State::Idle;
    const Playback *m_current = nullptr;
    std::list<std::unique_ptr<Playback>> m_playbacks; // the current one and those ending
};

// The player PlayWave and PlayTheme use unless a test installed another.
const WavePlayer &DefaultWavePlayer();

} // namespace vornak
