// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound.h"

#include "core/vault/vault_files.h"
#include "sound_player.h"
#include "wave_file.h"

#include <QApplication>

#include <atomic>
#include <thread>

namespace vornak {

// One sound on its way out, and the thread taking it there.
struct Playback {
    WaveSound sound;
    bool fallBack = false;
    std::atomic<bool> cut{false};   // a newer sound replaces this one
    std::atomic<bool> ended{false}; // the thread has nothing more to do
    // Must be joined before the Playback is destroyed, since destroying a joinable std::thread
    // terminates the program.
    std::thread thread;
};

WavePlayer::WavePlayer(SystemSound systemSound, OutputOpener openOutput)
    : m_systemSound(std::move(systemSound)), m_openOutput(std::move(openOutput)) {
    if (!m_systemSound)
        m_systemSound = [] { QApplication::beep(); };
    if (!m_openOutput)
        m_openOutput = [](const WaveFormat &format) { return OpenPcmOutput(format, "Vornak"); };
}

WavePlayer::~WavePlayer() {
    // Every playback is told to stop before the first join, so that they wind down side by side
    // and not one after another.
    for (const auto &playback : m_playbacks)
        playback->cut = true;
    for (const auto &playback : m_playbacks)
        playback->thread.join();
}

void WavePlayer::joinEnded() {
    for (auto it = m_playbacks.begin(); it != m_playbacks.end();) {
        // Threads still at work are skipped, so play() does not wait for them. For an ended one,
        // join waits only for the rest of run(), which is the destruction of its output.
        if ((*it)->ended) {
            (*it)->thread.join();
            it = m_playbacks.erase(it);
        } else {
            ++it;
        }
    }
}

void WavePlayer::play(const QString &path, bool fallBackToSystemSound) {
    {
        const std::lock_guard lock(m_mutex);
        // Cleared before the file is read, so that an older thread finishing meanwhile can neither
        // change the state nor ask for the system sound.
        m_current = nullptr;
    }
    for (const auto &playback : m_playbacks)
        playback->cut = true;
    joinEnded();

    std::optional<WaveSound> sound = ReadWave(path);
    if (!sound) {
        {
            const std::lock_guard lock(m_mutex);
            m_state = State::Unplayable;
        }
        if (fallBackToSystemSound)
            m_systemSound();
        return;
    }
    // Allocated on its own so that its address stays fixed: the thread and m_current both refer to
    // it while the list changes.
    auto playback = std::make_unique<Playback>();
    playback->sound = std::move(*sound);
    playback->fallBack = fallBackToSystemSound;
    Playback &started = *playback;
    {
        // Set before the thread starts; otherwise a quick finish() would find another m_current
        // and its result would be lost.
        const std::lock_guard lock(m_mutex);
        m_current = &started;
        m_state = State::Playing;
    }
    m_playbacks.push_back(std::move(playback));
    started.thread = std::thread([this, &started] { run(started); });
}

// Runs on the playback's own thread. An older playback may still be in here, so the output opener
// can be called from several threads at once.
void WavePlayer::run(Playback &playback) {
    const std::unique_ptr<PcmOutput> output = m_openOutput(playback.sound.format);
    if (!output) {
        finish(playback, State::Silent, playback.fallBack);
        playback.ended = true;
        return;
    }
    // Pieces of about 20 ms, so that a cut takes effect soon.
    const WaveFormat &format = playback.sound.format;
    // Counted in whole frames: at 44100 Hz and 4 bytes a frame, 882 frames make 3528 bytes. The
    // minimum of 1 covers rates below 50, where a piece of zero would keep the loop from
    // advancing.
    const qsizetype piece = qMax(1, format.rate / 50) * qsizetype(format.bytesPerFrame());
    const QByteArray &samples = playback.sound.samples;
    bool failed = false;
    for (qsizetype at = 0; at < samples.size() && !playback.cut && !failed; at += piece)
        failed = !output->write(samples.constData() + at, qMin(piece, samples.size() - at));
    if (playback.cut) {
        output->discard();
    } else if (failed) {
        // The output did open, so a write failing midway does not bring on the system sound, even
        // when the caller allowed it.
        finish(playback, State::Silent, false);
    } else {
        output->drain();
        finish(playback, State::Idle, false);
    }
    playback.ended = true;
}

void WavePlayer::finish(const Playback &playback, State state, bool systemSound) {
    const std::lock_guard lock(m_mutex);
    if (m_current != &playback)
        return; // a newer request speaks for the player now
    m_state = state;
    // Called from the playback thread, so the sound is queued to the thread m_mainThread belongs
    // to, the one that built the player. Destroying the player drops a call still waiting.
    if (systemSound)
        QMetaObject::invokeMethod(
            &m_mainThread, [this] { m_systemSound(); }, Qt::QueuedConnection);
}

WavePlayer::State WavePlayer::state() const {
    const std::lock_guard lock(m_mutex);
    return m_state;
}

namespace {

SoundBackend *g_backend = nullptr;

WavePlayer &RealPlayer() {
    // Built on first use, so the thread making that first call is where queued system sounds run.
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
    // Joined without a separator, so dataPath must end with its own.
    Backend().play(dataPath + kSoundFile, true);
}

} // namespace vornak
