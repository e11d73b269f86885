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
// its owner alone (0700), whatever the umask. DirectoryFailed with the
// system's reason.
Outcome CreatePrivateDirectory(const QString &path);

// Why the directory `path` is not a folder of the vault's own, or "" when it
// is (or when there is no directory there): the root, a mount point, a
// directory of the system (/etc, /home, /usr and the other top-level ones),
// a folder every account may write into (as /var/tmp), or one that belongs
// to another account. Closing such a folder to others would lock them out
// of what is theirs as well, so its access is never changed, and no new
// vault is made in it. The reason is a phrase for a message.
QString WhyNotTheVaultsOwnFolder(const QString &path);

// Takes away every access of other accounts: from the data directory all of
// its group and other bits (0700), from its general.ps and vault.key (from
// which the password may be guessed) every bit beyond 0600; only files and a
// folder of the user's own are changed, and a link is never followed. A
// folder that is not the vault's own (WhyNotTheVaultsOwnFolder) is left as
// it is: the result then says so, when others can reach into it, for the
// user to be told; it is "" otherwise. Nothing is reported of what could not
// be changed.
QString TightenVaultAccess(const QString &dataPath);

// The same for the documents: every bit beyond 0600 taken from each one of
// the user's own (not a link). It looks at every document, a few
// microseconds each: the program runs it off the login's way.
void TightenDocuments(const QString &dataPath);

} // namespace vornak
