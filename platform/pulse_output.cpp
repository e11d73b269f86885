// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pcm_output.h"

#include <pulse/simple.h>

#include <chrono>
#include <thread>

namespace vornak {
namespace {

constexpr int kLingerMs = 300;

pa_sample_format_t PulseSample(WaveFormat::Sample sample) {
    switch (sample) {
    case WaveFormat::Sample::UInt8:
        return PA_SAMPLE_U8;
    case WaveFormat::Sample::Int16:
        return PA_SAMPLE_S16LE;
    case WaveFormat::Sample::Int32:
        return PA_SAMPLE_S32LE;
    case WaveFormat::Sample::Float:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

class PulseOutput final : public PcmOutput {
public:
    explicit PulseOutput(pa_simple *stream) : m_stream(stream) {}
    ~PulseOutput() override {
        // PulseAudio 16 can abort when a client goes while samples of its
        // own are still on their way to a recording of the output (a level
        // meter, a recorder): it frees the client's memory under the feet of
        // the thread passing them on. A moment's wait lets those go first.
        std::this_thread::sleep_for(std::chrono::milliseconds(kLingerMs));
        pa_simple_free(m_stream);
    }
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    bool write(const char *data, qsizetype size) override {
        int error = 0;
        return pa_simple_write(m_stream, data, size_t(size), &error) == 0;
    }
    void drain() override {
        int error = 0;
        pa_simple_drain(m_stream, &error);
    }
    void discard() override {
        int error = 0;
        pa_simple_flush(m_stream, &error);
    }

private:
    pa_simple *m_stream;
};

} // namespace

std::unique_ptr<PcmOutput> OpenPulseOutput(const WaveFormat &format, const char *streamName) {
    pa_sample_spec spec;
    spec.format = PulseSample(format.sample);
    spec.rate = uint32_t(format.rate);
    spec.channels = uint8_t(qBound(0, format.channels, 255));
    if (spec.channels != format.channels || !pa_sample_spec_valid(&spec))
        return nullptr;
    // The channels in the order of a WAV file; past its named ones, auxiliary.
    pa_channel_map map;
    if (!pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_WAVEEX))
        return nullptr;
    // A short buffer, so that a sound stops soon after it is replaced.
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(kOutputLatencyMs * 1000ull, &spec));
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Vornak", PA_STREAM_PLAYBACK, nullptr, streamName,
                                      &spec, &map, &buffer, &error);
    if (!stream)
        return nullptr;
    return std::make_unique<PulseOutput>(stream);
}

} // namespace vornak
