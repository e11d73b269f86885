// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave_file.h"

#include <QtGlobal>

#include <memory>

namespace vornak {

// An audio output taking the samples of one sound. Its calls block (a write
// waits while the output's buffer is full), so the player makes them from a
// thread of its own.
class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    // Hands whole frames to the output; false when the output failed.
    virtual bool write(const char *data, qsizetype size) = 0;
    // Waits until every sample written has been heard.
    virtual void drain() = 0;
    // Drops what was written but not yet heard: a new sound replaces it.
    virtual void discard() = 0;
};

// How much sound an output holds ahead of what is heard. A new sound cuts
// the one before within about this time.
constexpr int kOutputLatencyMs = 100;

// The sound server (PulseAudio, or PipeWire speaking its protocol), or, when
// there is none, ALSA's default device. Nullptr when neither takes the format.
std::unique_ptr<PcmOutput> OpenPulseOutput(const WaveFormat &format, const char *streamName);
std::unique_ptr<PcmOutput> OpenAlsaOutput(const WaveFormat &format);
std::unique_ptr<PcmOutput> OpenPcmOutput(const WaveFormat &format, const char *streamName);

} // namespace vornak
