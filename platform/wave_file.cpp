// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_file.h"

#include "core/files/file_io.h"

#include <QFile>
#include <QtEndian>

namespace vornak {
namespace {

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
// A sound for a login: anything larger is not one, and would only eat memory.
constexpr qint64 kMaxSamples = 64ll * 1024 * 1024;

struct Format {
    quint16 tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

quint16 U16(const QByteArray &b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 U32(const QByteArray &b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

std::optional<Format> ParseFormat(const QByteArray &chunk) {
    if (chunk.size() < 16)
        return std::nullopt;
    Format f;
    f.tag = U16(chunk, 0);
    f.channels = U16(chunk, 2);
    f.rate = static_cast<int>(qMin<quint32>(U32(chunk, 4), 1u << 30));
    f.bits = U16(chunk, 14);
    // The extensible form names the real format in its sub-format GUID.
    if (f.tag == kExtensible && chunk.size() >= 26)
        f.tag = U16(chunk, 24);
    return f;
}

std::optional<WaveFormat::Sample> SampleOf(const Format &f) {
    using Sample = WaveFormat::Sample;
    if (f.tag == kPcm) {
        switch (f.bits) {
        case 8:
            return Sample::UInt8;
        case 16:
            return Sample::Int16;
        case 24:
        case 32:
            return Sample::Int32;
        }
    }
    if (f.tag == kFloat && f.bits == 32)
        return Sample::Float;
    return std::nullopt;
}

// 3-byte little-endian samples become 4-byte ones with the same loudness.
QByteArray Widen24(const QByteArray &packed) {
    const qsizetype count = packed.size() / 3;
    QByteArray wide(count * 4, Qt::Uninitialized);
    const char *in = packed.constData();
    char *out = wide.data();
    for (qsizetype i = 0; i < count; ++i, in += 3, out += 4) {
        out[0] = 0;
        out[1] = in[0];
        out[2] = in[1];
        out[3] = in[2];
    }
    return wide;
}

} // namespace

int WaveFormat::bytesPerFrame() const {
    return channels * (sample == Sample::UInt8 ? 1 : sample == Sample::Int16 ? 2 : 4);
}

std::optional<WaveSound> ReadWave(const QString &path) {
    // The vault's sound lies in the data directory, where no link is followed.
    QFile file(path);
    if (!OpenToRead(file, path, ReadKind::VaultFile).ok())
        return std::nullopt;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<Format> format;
    qint64 dataAt = -1, dataSize = 0;
    // Walk the chunks; the RIFF size is often wrong, so the file's end rules.
    qint64 at = 12;
    while (at + 8 <= file.size() && (!format || dataAt < 0)) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            break;
        const qint64 size = U32(header, 4);
        const qint64 body = at + 8;
        if (header.startsWith("fmt ")) {
            format = ParseFormat(file.read(qMin<qint64>(size, 64)));
            if (!format)
                return std::nullopt;
        } else if (header.startsWith("data")) {
            dataAt = body;
            dataSize = qMin(size, file.size() - body);
        }
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!format || dataAt < 0)
        return std::nullopt;

    const std::optional<WaveFormat::Sample> sample = SampleOf(*format);
    if (!sample || format->channels < 1 || format->channels > 32 || format->rate < 1)
        return std::nullopt;
    const qint64 frame = qint64(format->channels) * (format->bits / 8);
    dataSize -= dataSize % frame;
    if (dataSize <= 0 || dataSize > kMaxSamples || !file.seek(dataAt))
        return std::nullopt;
    QByteArray samples = file.read(dataSize);
    if (samples.size() != dataSize)
        return std::nullopt;
    if (format->bits == 24)
        samples = Widen24(samples);

    WaveSound sound;
    sound.format.sample = *sample;
    sound.format.channels = format->channels;
    sound.format.rate = format->rate;
    sound.samples = std::move(samples);
    return sound;
}

} // namespace vornak
