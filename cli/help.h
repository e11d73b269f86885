// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak::cli {

// The help of the whole tool, or of one command; "" for an unknown command.
QString ToolHelp();
QString CommandHelp(const QString &command);

// One line under a usage error, pointing to the help.
QString UsageHint(const QString &command);

} // namespace vornak::cli
