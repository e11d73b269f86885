// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/mapped_windows.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace vornak {
namespace {

// Large enough that mapping a window costs little beside reading it, small
// enough to add little to the resident size.
constexpr qint64 kWindow = qint64(4) << 20;

// The windows being read, for the SIGBUS handler: a slot holds a window's
// [begin, end) while it is mapped. Windows on several threads at once (grep
// reads several documents) each have a slot; a reader that finds none reads
// the file instead.
struct Guarded {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
};
constexpr int kSlots = 64;
Guarded g_slots[kSlots];
struct sigaction g_before;
std::uintptr_t g_pageMask = 0;
bool g_installed = false;

void OnBusError(int signal, siginfo_t *info, void *context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded &slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= end)
            continue;
        // Zero pages over the rest of the window, so the read that faulted
        // and every one after it find zeros. (mmap is a plain system call,
        // which a handler may make.)
        const std::uintptr_t page = at & g_pageMask;
        if (::mmap(reinterpret_cast<void *>(page), end - page, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        slot.lost.store(true, std::memory_order_release);
        return;
    }
    // Not a window's: what would have happened without this handler.
    if (g_before.sa_flags & SA_SIGINFO) {
        g_before.sa_sigaction(signal, info, context);
    } else if (g_before.sa_handler != SIG_DFL && g_before.sa_handler != SIG_IGN) {
        g_before.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL);
        ::raise(SIGBUS);
    }
}

bool InstallGuard() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageMask = ~(std::uintptr_t(::sysconf(_SC_PAGESIZE)) - 1);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        g_installed = ::sigaction(SIGBUS, &action, &g_before) == 0;
    });
    return g_installed;
}

int ClaimSlot() {
    for (int i = 0; i < kSlots; ++i) {
        bool free = false;
        if (g_slots[i].taken.compare_exchange_strong(free, true)) {
            g_slots[i].lost.store(false);
            return i;
        }
    }
    return -1;
}

} // namespace

MappedWindows::MappedWindows(int fd, qint64 size) : m_fd(fd), m_size(size) {
    if (InstallGuard())
        m_slot = ClaimSlot();
}

MappedWindows::~MappedWindows() {
    unmap();
    if (m_slot >= 0)
        g_slots[m_slot].taken.store(false, std::memory_order_release);
}

bool MappedWindows::next() {
    unmap();
    if (m_slot < 0 || m_failed || m_offset >= m_size)
        return false;
    const qint64 length = std::min(kWindow, m_size - m_offset);
    void *window = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, m_fd, m_offset);
    if (window == MAP_FAILED) {
        m_failed = true;
        return false;
    }
    ::madvise(window, size_t(length), MADV_SEQUENTIAL);
    Guarded &slot = g_slots[m_slot];
    // The end first: the handler takes a slot as soon as it sees a begin.
    slot.end.store(reinterpret_cast<std::uintptr_t>(window) + std::uintptr_t(length),
                   std::memory_order_release);
    slot.begin.store(reinterpret_cast<std::uintptr_t>(window), std::memory_order_release);
    m_window = static_cast<char *>(window);
    m_length = qsizetype(length);
    m_offset += length;
    return true;
}

void MappedWindows::unmap() {
    if (!m_window)
        return;
    Guarded &slot = g_slots[m_slot];
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    ::munmap(m_window, size_t(m_length));
    m_window = nullptr;
    m_length = 0;
}

QByteArrayView MappedWindows::window() const {
    return QByteArrayView(m_window, m_length);
}

bool MappedWindows::lost() const {
    return m_slot >= 0 && g_slots[m_slot].lost.load(std::memory_order_acquire);
}

} // namespace vornak

#else

namespace vornak {

// Without mmap the file is read instead.
MappedWindows::MappedWindows(int fd, qint64 size) : m_fd(fd), m_size(size) {}
MappedWindows::~MappedWindows() = default;
bool MappedWindows::next() {
    return false;
}
void MappedWindows::unmap() {}
QByteArrayView MappedWindows::window() const {
    return {};
}
bool MappedWindows::lost() const {
    return false;
}

} // namespace vornak

#endif
