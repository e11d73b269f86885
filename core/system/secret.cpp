// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/secret.h"

#include <sodium.h>
#include <sys/prctl.h>
#include <type_traits>

namespace vornak {
namespace {

// Writes zeros the compiler may not drop, though the memory is about to be freed.
void Zero(void *memory, size_t size) {
    if (size != 0)
        sodium_memzero(memory, size);
}

template <typename Pointer> void WipeBuffer(Pointer &d, size_t unit) {
    // Text built into the program (no heap buffer) holds no typed secret.
    if (!d.isMutable() || d.data() == nullptr)
        return;
    auto *first =
        const_cast<std::remove_const_t<std::remove_pointer_t<decltype(d.data())>> *>(d.data()) -
        d.freeSpaceAtBegin();
    Zero(first, size_t(d.constAllocatedCapacity()) * unit);
}

} // namespace

void WipeString(QString &text) {
    WipeBuffer(text.data_ptr(), sizeof(char16_t));
    text = QString();
}

void MakeProcessUndumpable() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void WipeBytes(QByteArray &bytes) {
    WipeBuffer(bytes.data_ptr(), 1);
    bytes = QByteArray();
}

} // namespace vornak
