// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak::cli {

struct Command;

// The help of the whole tool, or of one command, made from the command table.
QString ToolHelp();
QString CommandHelp(const Command &command);

// What follows "vornak-cli [--ini ФАЙЛ]" in a command's usage line.
QString UsageArguments(const Command &command);

} // namespace vornak::cli
