// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the processor offers beyond the baseline the program is built for:
// the quick paths check it once and choose their code at run time.

namespace vornak {

#if defined(__x86_64__) || defined(_M_X64)
inline bool ProcessorHasAvx2() {
#if defined(__GNUC__)
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    return has;
#else
    return false;
#endif
}
#endif

} // namespace vornak
