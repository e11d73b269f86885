// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pcm_output.h"

namespace vornak {

std::unique_ptr<PcmOutput> OpenPcmOutput(const WaveFormat &format, const char *streamName) {
    if (std::unique_ptr<PcmOutput> server = OpenPulseOutput(format, streamName))
        return server;
    return OpenAlsaOutput(format);
}

} // namespace vornak
