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

// Whether the file at `path` begins as a sealed document.
bool IsSealedDocument(const QString &path);

// The text of the sealed document at `path`, in UTF-8, given to `sink` once
// the whole document has opened (a damaged one gives nothing). A refusal of
// the sink is the caller's to report.
Exit ReadSealedDocument(const QString &path, const sealed::SealedVault &keys,
                        const PieceSink &sink);

// The text `input` gives sealed into `target` of the unlocked sealed `vault`:
// its bytes in Windows-1251 or, with `utf8`, in UTF-8 (bytes that are not
// refuse the text unless `replace` turns each into U+FFFD).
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

// The first rule a new password breaks, as the setup window checks them in
// order (blank, confirmation, length), or "".
QString NewPasswordRefusal(const QString &password, const QString &confirmation);

} // namespace vornak::cli
