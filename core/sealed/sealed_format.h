// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/document_format.h"
#include "sealed_vault.h"

#include <memory>

namespace vornak::sealed {

// Sealed documents behind the service's document operations: a document that
// begins with "VNKS" (or with part of it, a cut-off file, then refused as
// damaged), its text in UTF-8 with every character kept. The vault key is
// read from `vault` at every operation, so a vault locked meanwhile (freeze
// mode) is no key.
std::unique_ptr<DocumentFormat> MakeSealedFormat(const SealedVault &vault);

} // namespace vornak::sealed
