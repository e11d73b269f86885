// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QString>

namespace vornak {

// The boxes that say what an Outcome means, through the one box service: the
// windows show them, vornak-cli prints them as lines. Each function is for
// one kind of operation and shows its boxes in the program's order; an
// outcome that is ok shows nothing.

// An unexpected failure the operation went on after: "Неожиданная ошибка: ".
void ShowUnexpected(const Outcome &outcome);
// The login's check; `settingsFile` and `dataPath` as it read them.
void ShowLoginOutcome(const Outcome &outcome, const QString &settingsFile, const QString &dataPath);
// The setup's checks, creation of its directory and of the vault.
void ShowSetupOutcome(const Outcome &outcome);
// The cipher's own message for a document `path` that did not decipher.
void ShowDecipherFailure(const Outcome &outcome, const QString &path);
// The cipher's own message for a document that could not be written.
void ShowEncipherFailure(const Outcome &outcome);
// The message for a text file that could not be read.
void ShowReadFailure(const Outcome &outcome);

} // namespace vornak
