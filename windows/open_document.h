// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_stamp.h"
#include "core/vault/document_format.h"

#include <QString>

namespace vornak {

// The document in the editor, as the session keeps it.
struct OpenDocument {
    QString name; // as the list shows it
    FileStamp
        onDisk; // its file as it was last read or saved: a save asks before it replaces another
    TextEncoding kind = TextEncoding::CodePage; // the encoding that keeps its characters
    bool changed = false;                       // edited since it was loaded or last saved
};

} // namespace vornak
