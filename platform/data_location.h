// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// The user's own data directory for the program, ending with the separator:
// $XDG_DATA_HOME/vornak/, or ~/.local/share/vornak/ when XDG_DATA_HOME is
// unset or not an absolute path.
QString UserDataPath();

// The file whose presence in the program's directory makes it a portable
// copy (on a USB stick, say) that keeps its data beside the program.
inline constexpr char kPortableMark[] = "portable";

// Whether the program's directory `directory` is a portable copy: it holds
// the mark and the user can write to it. An installed program, under any
// prefix, and the build tree are none.
bool IsPortableCopy(const QString &directory);

// The data directory the setup window offers, ending with the separator: the
// program's directory for a portable copy, else UserDataPath().
QString DefaultDataPath();

// Makes the directory `path` and every missing directory above it, each one
// readable by the user alone (mode 0700). Gives "" on success, else the
// system's reason.
QString MakePrivateDirectories(const QString &path);

} // namespace vornak
