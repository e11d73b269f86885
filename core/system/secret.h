// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace vornak {

// Passwords and the key bytes made from them are overwritten before their
// memory goes back to the heap, where a core image or a later reader of
// freed memory would find them.

// Overwrites the characters of `text`, and its spare room, with zeros and
// empties it. Every string sharing its buffer (the copies Qt hands out
// without copying) is wiped with it: all of them hold the same secret.
void WipeString(QString &text);
void WipeBytes(QByteArray &bytes);

// Makes the process non-dumpable: no core image on a crash, and no other
// process of the same user may read its memory.
void MakeProcessUndumpable();

// Key bytes that are wiped when they go out of scope.
class KeyBytes {
public:
    explicit KeyBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    ~KeyBytes() { WipeBytes(m_bytes); }
    KeyBytes(const KeyBytes &) = delete;
    KeyBytes &operator=(const KeyBytes &) = delete;
    const QByteArray &bytes() const { return m_bytes; }
    operator const QByteArray &() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace vornak
