// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_stamp.h"
#include "core/report/outcome.h"
#include "core/system/secret.h"
#include "core/vault/document_format.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vornak {

class VaultService;

// The unsaved text of the editor, kept where a crash or a power cut cannot
// take it: a copy enciphered in the vault's own form under its password,
// outside the data directory (so a sync tool never carries it), in
// $XDG_STATE_HOME/vornak/ (~/.local/state/vornak/ by default). Each vault has
// one file there, named after the vault (its real path and the identity of
// its directory), and the copy says inside which vault and document it is
// of: a copy of another vault is never taken for this one's.

// A copy as it was written.
struct RecoveredText {
    QString name;      // the document's file name in the data directory
    QDateTime written; // when the copy was written
    SecretText text;   // as the program keeps it (CR LF between lines)
    FileStamp onDisk;  // the document file as the editor last read or saved it
    TextEncoding kind = TextEncoding::CodePage; // the document's own form
};

// The directory of the copies: $XDG_STATE_HOME/vornak (an absolute
// XDG_STATE_HOME; ~/.local/state otherwise).
QString RecoveryDirectory();

class RecoveryCopy {
public:
    // The copy of the vault `vault` reads and writes (its DataPath as set).
    explicit RecoveryCopy(const VaultService &vault);

    // The file of this vault's copy; "" when the data directory cannot be
    // told apart from others (it is not there).
    QString path() const;

    // Replaces the copy with `text`, the editor's unsaved text of document
    // `name`. The directory is made for its owner alone, the file 0600.
    Outcome write(const RecoveredText &copy) const;
    // The copy of this vault, when there is one that deciphers and is of
    // this vault; nothing otherwise.
    std::optional<RecoveredText> read() const;
    // No copy any more (the text was saved, or its changes discarded).
    void remove() const;

private:
    QString identity() const;

    const VaultService &m_vault;
};

} // namespace vornak
