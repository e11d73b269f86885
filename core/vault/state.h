// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/system/secret.h"

#include <QString>

namespace vornak {

// What the vault service knows of the vault it opened: where it is and the
// password it was opened with. The service keeps it; the program's session
// owns the one record for the whole run.
struct State {
    QString DataPath;    // the data directory, ending with the separator
    SecretText Password; // of the last accepted login; empty before it and while frozen
};

} // namespace vornak
