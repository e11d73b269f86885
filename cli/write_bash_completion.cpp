// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes vornak-cli's bash completion to standard output; the build runs it.

#include "cli/bash_completion.h"

#include <cstdio>

int main() {
    const QByteArray script = vornak::cli::BashCompletion().toUtf8();
    return std::fwrite(script.constData(), 1, size_t(script.size()), stdout) ==
                       size_t(script.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
