// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The code page's quick paths for x86-64. Private to codepage.cpp and
// codepage_x86.cpp.

#include <QtGlobal>

namespace vornak {

// The UTF-8 form of `size` code-page bytes at `out`, which has room for
// three bytes each and 16 more; gives the bytes written. By table.
qsizetype AppendUtf8Bytes(const unsigned char *in, qsizetype size, char *out);

#if defined(__x86_64__) || defined(_M_X64)
// The same, 16 bytes at a time where they are ASCII and Cyrillic letters.
qsizetype AppendUtf8Avx2(const unsigned char *in, qsizetype size, char *out);
#endif

} // namespace vornak
