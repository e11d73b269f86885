// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "secure_buffer.h"

#include <sodium.h>

#include <utility>

namespace vornak::sealed {

bool SodiumReady() {
    // A function-local static is initialised exactly once even when several
    // threads arrive together; sodium_init gives 1 when already initialised.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

SecureBuffer::SecureBuffer(std::size_t size) {
    if (size == 0 || !SodiumReady())
        return;
    void *memory = sodium_malloc(size);
    if (!memory)
        return;
    m_data = static_cast<unsigned char *>(memory);
    m_size = size;
    // sodium_malloc fills with 0xdb and locks silently; lock again to learn
    // whether it held (locks do not nest, sodium_free unlocks it all).
    m_locked = sodium_mlock(m_data, m_size) == 0;
    sodium_memzero(m_data, m_size);
}

SecureBuffer SecureBuffer::Random(std::size_t size) {
    SecureBuffer buffer(size);
    if (!buffer.isEmpty())
        randombytes_buf(buffer.data(), buffer.size());
    return buffer;
}

SecureBuffer::~SecureBuffer() {
    wipe();
}

SecureBuffer::SecureBuffer(SecureBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_locked(std::exchange(other.m_locked, false)) {}

SecureBuffer &SecureBuffer::operator=(SecureBuffer &&other) noexcept {
    if (this != &other) {
        wipe();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_locked = std::exchange(other.m_locked, false);
    }
    return *this;
}

void SecureBuffer::wipe() {
    if (!m_data)
        return;
    sodium_memzero(m_data, m_size);
    sodium_free(m_data); // zeroes and unlocks again, checks the guard canary
    m_data = nullptr;
    m_size = 0;
    m_locked = false;
}

bool SecureBuffer::operator==(const SecureBuffer &other) const {
    if (m_size != other.m_size)
        return false;
    if (m_size == 0)
        return true;
    return sodium_memcmp(m_data, other.m_data, m_size) == 0;
}

} // namespace vornak::sealed
