// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"
#include "core/system/secret.h"

#include <QString>

#include <optional>

namespace vornak::cli {

// Standard input gives the password and, for import, the text after it.
// On a terminal the password is typed after a prompt on that terminal with
// the echo off; from a pipe or a file it is the first line (its LF, and a CR
// before it, are not part of it). The password never reaches a file, the
// screen or the environment; its bytes are wiped from the buffers once read.

// The line is decoded by the terminal's locale (LC_CTYPE; the plain C locale
// counts as UTF-8); bytes that are not valid there are refused, never
// turned into "?".
struct TypedPassword {
    bool given = false;   // false when standard input ended before a byte or failed
    bool decoded = false; // the bytes are valid in the locale's encoding
    SecretText text;      // wiped when the password is no longer needed
};
TypedPassword AskPassword(const QString &prompt);

// Why an undecodable password line is refused.
QString UndecodablePasswordText();

// Everything on standard input after the lines AskPassword took.
Result<QByteArray> ReadRestOfInput();

// The bytes AskPassword read past its lines, taken out (the rest of standard
// input is still to be read).
QByteArray TakeReadAhead();

} // namespace vornak::cli
