// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound.h"

#include "core/vault/vault_files.h"
#include "sound_player.h"
#include "wave_file.h"

#include <QApplication>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

// QSoundEffect is not used: its sample loader never finishes on an empty or
// truncated file, and the next sound (or the program's exit) then waits for it
// forever.

namespace vornak {

// One sound on its way out: the samples, the device reading them and the sink.
class Playback final : public QObject {
public:
    Playback(const QAudioDevice &device, WaveSound sound)
        : m_samples(std::move(sound.samples)), m_sink(device, sound.format) {
        setParent(qApp); // goes with the application at the latest
        m_buffer.setBuffer(&m_samples);
        m_buffer.open(QIODevice::ReadOnly);
    }
    QAudioSink &sink() { return m_sink; }
    QIODevice *source() { return &m_buffer; }

private:
    QByteArray m_samples;
    QBuffer m_buffer;
    QAudioSink m_sink;
};

WavePlayer::WavePlayer(SystemSound systemSound) : m_systemSound(std::move(systemSound)) {
    if (!m_systemSound)
        m_systemSound = [] { QApplication::beep(); };
}

WavePlayer::~WavePlayer() {
    stop();
}

void WavePlayer::stop() {
    if (!m_playback)
        return;
    Playback *old = m_playback;
    m_playback = nullptr;
    QObject::disconnect(&old->sink(), nullptr, nullptr, nullptr);
    old->sink().stop();
    old->deleteLater();
}

void WavePlayer::play(const QString &path, bool fallBackToSystemSound) {
    stop();
    std::optional<WaveSound> sound = ReadWave(path);
    if (!sound) {
        m_state = State::Unplayable;
        if (fallBackToSystemSound)
            m_systemSound();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        m_state = State::Silent;
        return;
    }
    auto *playback = new Playback(device, std::move(*sound));
    m_playback = playback;
    QAudioSink &sink = playback->sink();
    const bool fallBack = fallBackToSystemSound;
    QObject::connect(
        &sink, &QAudioSink::stateChanged, playback, [this, playback, fallBack](QAudio::State now) {
            if (playback != m_playback)
                return;
            if (now == QAudio::IdleState) // every sample played
                finish(State::Idle, false);
            else if (now == QAudio::StoppedState)
                finish(State::Silent, fallBack && playback->sink().error() == QAudio::OpenError);
        });
    m_state = State::Playing;
    sink.start(playback->source());
    // The output may refuse at once (a format it cannot take, a vanished device).
    if (playback == m_playback && sink.error() != QAudio::NoError)
        finish(State::Silent, fallBack && sink.error() == QAudio::OpenError);
}

void WavePlayer::finish(State state, bool systemSound) {
    stop();
    m_state = state;
    if (systemSound)
        m_systemSound();
}

WavePlayer::State WavePlayer::state() const {
    return m_state;
}

namespace {

SoundBackend *g_backend = nullptr;

WavePlayer &RealPlayer() {
    static WavePlayer real;
    return real;
}

SoundBackend &Backend() {
    return g_backend ? *g_backend : RealPlayer();
}

} // namespace

const WavePlayer &DefaultWavePlayer() {
    return RealPlayer();
}

void SetSoundBackend(SoundBackend *backend) {
    g_backend = backend;
}

void PlayWave(const QString &path) {
    Backend().play(path, false);
}

void PlayTheme(const QString &dataPath) {
    Backend().play(dataPath + kSoundFile, true);
}

} // namespace vornak
