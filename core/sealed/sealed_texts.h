// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/messages.h"

namespace vornak::sealed {

// The sealed vault's words are in the one catalogue; the vault's code names
// them by this namespace.
namespace texts {
using namespace vornak::text;
} // namespace texts

} // namespace vornak::sealed
