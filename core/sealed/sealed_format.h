// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/document_format.h"
#include "secure_buffer.h"

#include <memory>

namespace vornak::sealed {

// Sealed documents behind the service's document operations: a document that
// begins with "VNKS" (or with part of it, a cut-off file, then refused as
// damaged), its text in UTF-8 with every character kept. The vault key is
// read at every operation, so a key wiped meanwhile (freeze mode) is no key:
// `vaultKey` must outlive the form.
std::unique_ptr<DocumentFormat> MakeSealedFormat(const SecureBuffer &vaultKey);

} // namespace vornak::sealed
