#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace vornak::cli {

// The core's cipher over a large text on every processor. The text is cut
// into slices that start at a known key position (a plain byte's index, or a
// stored line's number, modulo the password's length), and each slice goes
// through the core with the key turned to that position, so the slices joined
// are byte for byte what the core gives for the whole text. Small texts take
// one slice. `slices` above 0 sets their number (tests cut small texts).

// The stored form of `plain` under `key` (not empty unless `plain` is).
QList<QByteArray> EncipherInSlices(QByteArrayView plain, QByteArrayView key, int slices = 0);

// The plain bytes of `stored`, slice by slice; nothing when a line fails.
// `convert`, when given, runs on each deciphered slice in its own thread
// (the terminal's encoding for show) and its result is kept instead.
using SliceConversion = QByteArray (*)(const QByteArray &plain);
std::optional<QList<QByteArray>> DecipherInSlices(QByteArrayView stored, QByteArrayView key,
                                                  SliceConversion convert = nullptr,
                                                  int slices = 0);

} // namespace vornak::cli
