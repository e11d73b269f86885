// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pcm_output.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace vornak {
namespace {

// Plays interleaved sound through ALSA's "default" device. Opening sets the sample format,
// channels, rate and latency, then hands the handle to an output object that closes it when
// destroyed; a failure on the way gives null. Writing blocks until ALSA has taken the whole
// frames, recovering from an underrun where it can.
snd_pcm_format_t AlsaSample(WaveFormat::Sample sample) {
    switch (sample) {
    case WaveFormat::Sample::UInt8:
        return SND_PCM_FORMAT_U8;
    case WaveFormat::Sample::Int16:
        return SND_PCM_FORMAT_S16_LE;
    case WaveFormat::Sample::Int32:
        return SND_PCM_FORMAT_S32_LE;
    case WaveFormat::Sample::Float:
        return SND_PCM_FORMAT_FLOAT_LE;
    }
    return SND_PCM_FORMAT_UNKNOWN;
}

// ALSA prints its failures on standard error; a computer without a sound
// card is no fault of the program's, so they are kept quiet.
void Quiet(const char *, int, const char *, int, const char *, ...) {}

class AlsaOutput final : public PcmOutput {
public:
    AlsaOutput(snd_pcm_t *pcm, int bytesPerFrame) : m_pcm(pcm), m_bytesPerFrame(bytesPerFrame) {}
    ~AlsaOutput() override { snd_pcm_close(m_pcm); }
    // A copy would close the same handle a second time.
    AlsaOutput(const AlsaOutput &) = delete;
    AlsaOutput &operator=(const AlsaOutput &) = delete;

    bool write(const char *data, qsizetype size) override {
        // Only whole frames are written: 4410 bytes at 4 bytes a frame make 1102 frames, and the
        // last 2 bytes are left out.
        snd_pcm_uframes_t frames = snd_pcm_uframes_t(size / m_bytesPerFrame);
        while (frames > 0) {
            snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, data, frames);
            // A successful recovery returns 0, so data and frames stay as they are and the loop
            // offers the same frames again.
            if (written < 0) // an underrun or a suspended device starts again
                written = snd_pcm_recover(m_pcm, int(written), 1);
            if (written < 0)
                return false;
            data += written * m_bytesPerFrame;
            frames -= snd_pcm_uframes_t(written);
        }
        return true;
    }
    void drain() override { snd_pcm_drain(m_pcm); }
    void discard() override { snd_pcm_drop(m_pcm); }

private:
    snd_pcm_t *m_pcm;
    int m_bytesPerFrame;
};

} // namespace

std::unique_ptr<PcmOutput> OpenAlsaOutput(const WaveFormat &format) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(Quiet); });
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return nullptr;
    // The 1 lets ALSA resample a rate the device lacks; the latency is wanted in microseconds,
    // hence the factor 1000.
    if (snd_pcm_set_params(pcm, AlsaSample(format.sample), SND_PCM_ACCESS_RW_INTERLEAVED,
                           unsigned(format.channels), unsigned(format.rate), 1,
                           kOutputLatencyMs * 1000u) < 0) {
        // No AlsaOutput owns the handle yet, so it is closed here.
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaOutput>(pcm, format.bytesPerFrame());
}

} // namespace vornak
