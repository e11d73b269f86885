// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/conflict_names.h"

#include <QString>

namespace vornak {

// One entry of the document list: a document, or a copy of one that a sync
// engine (or anyone) left beside it.
struct ListedDocument {
    // What the list shows and every document operation takes (open, read,
    // search, save, export, rename, remove, stamp, exists); a copy's name is
    // its own, never its document's.
    QString name;
    QString copyOf;    // "" for a document; for a copy, the document it copies
    ConflictMark mark; // for a copy

    bool isCopy() const { return !copyOf.isEmpty(); }
};

} // namespace vornak
