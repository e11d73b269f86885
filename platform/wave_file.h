// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vornak {

// How the samples of a sound are laid out: interleaved frames of
// `channels` little-endian samples each.
struct WaveFormat {
    enum class Sample { UInt8, Int16, Int32, Float };
    Sample sample = Sample::Int16;
    int channels = 0;
    int rate = 0;
    int bytesPerFrame() const;
};

// The samples of a WAV file, ready for an audio output.
struct WaveSound {
    WaveFormat format;
    QByteArray samples;
};

// Reads a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit
// float samples; 24-bit samples come back widened to 32 bits. A data chunk
// cut short by the end of the file gives the samples that are there. Nothing
// when the file cannot be read or holds no sound of these kinds.
std::optional<WaveSound> ReadWave(const QString &path);

} // namespace vornak
