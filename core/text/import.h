// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QByteArray>
#include <QString>

namespace vornak {

// Text files brought into a document come from anywhere: Windows-1251 (the
// documents' own code page, what exports write), or UTF-8 or UTF-16 from
// other editors.
enum class ImportEncoding { Windows1251, Utf8, Utf8WithBom, Utf16LittleEndian, Utf16BigEndian };

// The encoding's usual name, as a user would find it in another editor.
QString EncodingName(ImportEncoding encoding);

struct ImportedText {
    QString text; // every line followed by CR LF, as the editor keeps text
    ImportEncoding encoding = ImportEncoding::Windows1251;
};

// Decides the encoding from the bytes: a byte order mark names UTF-8 or
// UTF-16; without one, bytes that are valid UTF-8 are UTF-8 (plain ASCII
// included, which reads the same either way), anything else is Windows-1251.
//
// Lines: a Windows-1251 file is read exactly as the documents' own files are
// (a line ends at CR or CR LF, a lone LF stays a character of its line), so
// such a file exported and brought in again keeps every byte. A UTF-8 or
// UTF-16 file comes from an editor whose lines may end at LF alone, as on
// Linux; there a lone LF, a lone CR, CR LF and the Unicode line and
// paragraph separators each end a line, so the file shows the lines its
// editor showed. Every line comes back followed by CR LF; no bytes (or a
// byte order mark alone) give "". Bytes that are not valid in the named
// Unicode encoding become U+FFFD.
ImportedText DecodeImportedText(const QByteArray &bytes);

// Reads and decodes a file to import. Only a regular file of at most
// kMaxTextFileBytes is read: a device never ends and a named pipe waits for
// a writer. ReadFailed with the reason; silent: the caller shows the failure.
Result<ImportedText> ReadImportFile(const QString &path);

} // namespace vornak
