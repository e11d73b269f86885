// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak::cli {

// The bash completion of vornak-cli, made from the command table: the
// commands, each command's options, and files or directories where a
// command takes them. The build writes it for bash-completion to load.
QString BashCompletion();

} // namespace vornak::cli
