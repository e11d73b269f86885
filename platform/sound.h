// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// Starts playing a WAV file and returns at once; silent when the file is
// missing or cannot be played. A new sound replaces one still playing.
void PlayWave(const QString &path);
// Plays dataPath + "vornak.wav", or the system's default sound when that
// file is missing or cannot be played.
void PlayTheme(const QString &dataPath);

// The player behind both; tests install one that records the requests.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual void play(const QString &path, bool fallBackToSystemSound) = 0;
};
void SetSoundBackend(SoundBackend *backend); // nullptr restores the real player

} // namespace vornak
