// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"

#include <QString>

namespace vornak {

// The vault's cipher is weak: anyone who can read the verifier can work out
// the password. The data directory and every file of the vault are therefore
// for their owner's eyes only.

// Creates the one directory `path` (its parent must exist) with access for
// its owner alone (0700), whatever the umask. The reason on failure is the
// system's.
IoResult CreatePrivateDirectory(const QString &path);

// Takes away other users' access to the data directory and the verifier
// when they are the user's own and others may read them (0700 and 0600).
// Silent: what cannot be changed stays as it is.
void TightenVaultAccess(const QString &dataPath);

} // namespace vornak
