// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace vornak::sealed {

// Whether libsodium is ready for use: initialises it on the first call (once,
// safe from several threads at the same time). Every function of core/sealed
// calls it and fails with its own result when it gives false.
bool SodiumReady();

// Secret bytes (a key, a derived key, a cipher state, a password) in memory
// of their own: allocated by libsodium with guard pages around it, locked so
// it is never swapped out where the system allows that, and zeroed before it
// is given back. It is never copied to ordinary memory: the class cannot be
// copied, only moved, and moving hands over the same memory.
class SecureBuffer {
public:
    SecureBuffer() = default;
    // `size` zero bytes; empty when the memory cannot be had (or size is 0).
    explicit SecureBuffer(std::size_t size);
    // `size` bytes from the system's random source; empty on failure.
    static SecureBuffer Random(std::size_t size);

    ~SecureBuffer();
    SecureBuffer(SecureBuffer &&other) noexcept;
    SecureBuffer &operator=(SecureBuffer &&other) noexcept;
    SecureBuffer(const SecureBuffer &) = delete;
    SecureBuffer &operator=(const SecureBuffer &) = delete;

    bool isEmpty() const { return m_data == nullptr; }
    std::size_t size() const { return m_size; }
    unsigned char *data() { return m_data; }
    const unsigned char *data() const { return m_data; }
    // Whether the system agreed to keep these pages out of swap (it may
    // refuse past its locked-memory limit; the bytes are still wiped).
    bool isLocked() const { return m_locked; }

    // Zeroes the bytes and gives the memory back; empty afterwards. Used to
    // forget a key at once (freezing) rather than when the holder goes.
    void wipe();

    bool operator==(const SecureBuffer &other) const; // in constant time for equal sizes

private:
    unsigned char *m_data = nullptr;
    std::size_t m_size = 0;
    bool m_locked = false;
};

} // namespace vornak::sealed
