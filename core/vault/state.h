// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/system/secret.h"

#include <QString>

namespace vornak {

// The program-wide state. One record lives for the whole run; every window
// reads and writes it.
struct State {
    QString DataPath;    // the data directory, ending with the separator
    SecretText Password; // of the last accepted login; empty before it and while frozen
    QString DocName;     // the name of the document in the editor, as the list shows it
    bool DocOpen = false;
    bool Frozen = false;
    bool Exiting = false;
};

} // namespace vornak
