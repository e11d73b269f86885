// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vornak::cli {

// What scripts read from the exit status.
enum class Exit {
    Done = 0,
    Refused = 1,   // wrong password, document exists, bad name, a check of the input failed
    Usage = 2,     // the command line itself is wrong
    FileError = 3, // a file or directory could not be read or written
};

inline int Code(Exit exit) {
    return static_cast<int>(exit);
}

} // namespace vornak::cli
