// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_io.h"
#include "core/report/outcome.h"

#include <QByteArray>
#include <QString>

namespace vornak {

// The platform's directory separator; the data directory always ends with it.
QChar Separator();
bool EndsWithSeparator(const QString &path);

// Listing tests. The name part of `path` may hold the wildcards "*" and "?";
// a path that ends with the separator lists that directory's contents.
// Hidden entries (names starting with ".") and system entries (devices,
// sockets, broken links) never count. Whether an entry is found; ReadFailed
// (with the system's number) when the listing itself cannot be made.
Result<bool> ListEntries(const QString &path, bool admitDirectories);

// True when the listing finds at least one plain file.
bool FileExists(const QString &path);
// The same, also admitting directories; for a path ending with the separator,
// true when that directory exists.
bool PathExists(const QString &path);

// Writes exactly the code-page bytes of `text` to `path`, replacing it as a
// whole: an exported text unless `kind` says otherwise. Silent: the caller
// says what a failure means (WriteFailed, with the reason).
Outcome WriteRaw(const QString &path, const QString &text, WriteKind kind = WriteKind::Export);

// The largest file read as text: the editor must still hold it, several
// times over while it is converted.
constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

// Every line of the file followed by CR LF, or why there is none
// (ReadFailed). Only a regular file up to kMaxTextFileBytes is read: a device
// never ends and a named pipe waits for a writer. Silent.
Result<QString> ReadTextFile(const QString &path);

// Line reading of bytes in memory: a line ends at CR (a LF right after it
// goes with it), a lone LF belongs to the line, a last unterminated line still
// counts, and every line comes back followed by CR LF.
QString SplitLines(const QByteArray &bytes);

} // namespace vornak
