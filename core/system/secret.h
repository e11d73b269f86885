// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <type_traits>
#include <utility>

namespace vornak {

// Passwords, the key bytes made from them and the plain text of documents are
// overwritten before their memory goes back to the heap, where a core image or
// a later reader of freed memory would find them.

// Overwrites the characters of `text`, and its spare room, with zeros and
// empties it. Every string sharing its buffer (the copies Qt hands out
// without copying) is wiped with it: all of them hold the same secret.
void WipeString(QString &text);
void WipeBytes(QByteArray &bytes);

// The one holder of a secret in ordinary memory (a QString or a QByteArray):
// a password, key bytes, a document's plain text or bytes. It cannot be
// copied, only moved, and what it holds is wiped when it is destroyed, when
// something else is put in its place and when it is wiped on purpose. Keys
// that must also stay out of swap live in sealed::SecureBuffer (locked
// memory), which keeps the same rules.
template <typename T> class Secret {
public:
    Secret() = default;
    // Takes over `value`; a copy of it sharing the same buffer is wiped with
    // it (copyOf makes one of its own).
    explicit Secret(T value) : m_value(std::move(value)) {}
    // A secret with a buffer of its own, so that wiping the original leaves
    // it whole.
    static Secret copyOf(const T &value) { return Secret(T(value.constData(), value.size())); }

    ~Secret() { wipe(); }
    Secret(Secret &&other) noexcept : m_value(std::exchange(other.m_value, T())) {}
    Secret &operator=(Secret &&other) noexcept {
        if (this != &other) {
            wipe();
            m_value = std::exchange(other.m_value, T());
        }
        return *this;
    }
    Secret &operator=(T value) {
        wipe();
        m_value = std::move(value);
        return *this;
    }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;

    // A copy of what get() gives shares its memory (Qt copies without
    // copying) and is wiped with it; copy the characters to keep them.
    const T &get() const { return m_value; }
    // For filling it in place (appending pieces as they come).
    T &edit() { return m_value; }
    bool isEmpty() const { return m_value.isEmpty(); }
    qsizetype size() const { return m_value.size(); }
    void wipe() {
        if constexpr (std::is_same_v<T, QString>)
            WipeString(m_value);
        else
            WipeBytes(m_value);
    }

    bool operator==(const T &other) const { return m_value == other; }

private:
    T m_value;
};

using SecretText = Secret<QString>;
using SecretBytes = Secret<QByteArray>;

// Makes the process non-dumpable: no core image on a crash, and no other
// process of the same user may read its memory.
void MakeProcessUndumpable();

} // namespace vornak
