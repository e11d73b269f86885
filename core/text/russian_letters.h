// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The letters a search may take as one: ё (U+0451) and Ё (U+0401) as е
// (U+0435) and Е (U+0415). Spelt as code points, since they are letters the
// code compares, not texts the user reads.

namespace vornak {

inline constexpr char16_t kSmallYo = u'\u0451';
inline constexpr char16_t kCapitalYo = u'\u0401';
inline constexpr char16_t kSmallYe = u'\u0435';
inline constexpr char16_t kCapitalYe = u'\u0415';

} // namespace vornak
