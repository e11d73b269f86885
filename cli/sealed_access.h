// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exitcode.h"
#include "textinput.h"
#include "vaultaccess.h"

#include "core/docstream.h"
#include "core/sealed/sealed_vault.h"

#include <QString>

namespace vornak::cli {

// What the reading and writing commands do differently for a sealed vault
// and a sealed document; every step reports its own failure.

// The text `input` gives sealed into `target` of the unlocked sealed `vault`:
// its bytes in Windows-1251 or, with `utf8`, in UTF-8 (bytes that are not
// refuse the text unless `replace` turns each into U+FFFD); `target` is its path.
Exit ImportSealed(const Vault &vault, TextInput &input, const QString &target, bool utf8,
                  bool replace);

// Whether the directory holds any document, hidden ones aside.
bool HoldsAnyDocument(const QString &path);
// Whether the directory holds a key file (even a broken link of that name).
bool HoldsKeyFile(const QString &path);
// The data directory `settingsFile` names when it holds a key file, or "".
QString SealedVaultNamedBy(const QString &settingsFile);

// Makes a sealed vault in the existing directory `path` and points the
// settings file at it; the password has passed the rules.
Exit CreateSealedVault(const QString &path, const QString &password, const QString &settingsFile);

} // namespace vornak::cli
