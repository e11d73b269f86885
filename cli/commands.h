// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "arguments.h"
#include "exitcode.h"

namespace vornak::cli {

// One function a command; each reports its failures on standard error.
Exit RunLs(const Arguments &arguments);
Exit RunShow(const Arguments &arguments);
Exit RunExport(const Arguments &arguments);
Exit RunGrep(const Arguments &arguments);
Exit RunCheck(const Arguments &arguments);
Exit RunImport(const Arguments &arguments);
Exit RunInit(const Arguments &arguments);
Exit RunSeal(const Arguments &arguments);
Exit RunPasswd(const Arguments &arguments);

} // namespace vornak::cli
