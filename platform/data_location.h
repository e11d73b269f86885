// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// The user's own data directory for the program, ending with the separator:
// $XDG_DATA_HOME/vornak/, or ~/.local/share/vornak/ when XDG_DATA_HOME is
// unset or not an absolute path.
QString UserDataPath();

// Whether the program's directory `directory` is a portable copy, one that
// keeps its data beside it: the user can write to it, and it is neither
// where an installation puts the program nor the program's place in a build
// tree (deleting the build would delete the vault).
bool IsPortableCopy(const QString &directory);

// The data directory the setup window offers, ending with the separator: the
// program's directory for a portable copy, else UserDataPath().
QString DefaultDataPath();

// Makes the directory `path` and every missing directory above it, each one
// readable by the user alone (mode 0700). Gives "" on success, else the
// system's reason.
QString MakePrivateDirectories(const QString &path);

} // namespace vornak
