// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace vornak {

class Playback;

// Plays WAV files on the default audio output. The file is read at once and
// handed to a QAudioSink, which plays it in the background; a new request
// stops the one before. With no audio output the sound is skipped quietly.
// The system sound (QApplication::beep unless a test gives its own) stands
// in for a missing or unreadable file when the caller asks for it.
class WavePlayer final : public SoundBackend {
public:
    using SystemSound = std::function<void()>;
    explicit WavePlayer(SystemSound systemSound = {});
    ~WavePlayer() override;
    WavePlayer(const WavePlayer &) = delete;
    WavePlayer &operator=(const WavePlayer &) = delete;

    void play(const QString &path, bool fallBackToSystemSound) override;

    // What became of the latest request.
    enum class State {
        Idle,      // nothing asked yet, or the sound has ended
        Playing,   // handed to the audio output
        Silent,    // a good file, but no audio output would take it
        Unplayable // missing, unreadable or not a sound we can play
    };
    State state() const;

private:
    void stop();
    void finish(State state, bool systemSound);

    SystemSound m_systemSound;
    QPointer<Playback> m_playback;
    State m_state = State::Idle;
};

// The player PlayWave and PlayTheme use unless a test installed another.
const WavePlayer &DefaultWavePlayer();

} // namespace vornak
