// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "argon_limits.h"
#include "secure_buffer.h"

#include "core/report/outcome.h"

#include <QString>

#include <utility>

namespace vornak::sealed {

// A data directory that holds a key file is a sealed vault, whatever else it
// holds: a vault half-way through sealing opens as sealed, with the same
// password, and still reads its documents of the old kind.
bool HoldsKeyFile(const QString &dataPath); // dataPath ends with the separator
QString KeyFilePath(const QString &dataPath);

// A sealed vault's key, in locked memory while it is unlocked.
class SealedVault {
public:
    SealedVault() = default;

    // Opens the key file of `dataPath` with `password`: KeyRefused when the
    // password does not open it, KeyFileFailed when the file cannot be used
    // (why: the user's text for either); a key kept before stays then.
    Outcome unlock(const QString &dataPath, const QString &password,
                   const LimitBounds &bounds = {});
    // A new vault key with its key file under `password`, written
    // atomically; the vault is unlocked with it afterwards. KeyFileFailed
    // (why: the user's text) or WriteFailed (why: the system's reason).
    Outcome createKeyFile(const QString &dataPath, const QString &password,
                          const ArgonLimits &limits = DefaultLimits());
    // The key file rewritten with the same vault key under `newPassword`:
    // one atomic write, no document touched, so after a crash one of the two
    // passwords opens everything. As unlock for `oldPassword`, or WriteFailed
    // (why: the system's reason).
    static Outcome rewrapKeyFile(const QString &dataPath, const QString &oldPassword,
                                 const QString &newPassword,
                                 const ArgonLimits &limits = DefaultLimits(),
                                 const LimitBounds &bounds = {});
    // Forgets the key at once.
    void lock();
    // The key `opened` holds (opened elsewhere, on another thread) becomes
    // this one's; `opened` keeps none. Who reads this key goes on reading
    // it: the buffer stays, its bytes change.
    void takeKeyOf(SealedVault &opened) { m_vaultKey = std::move(opened.m_vaultKey); }

    bool isUnlocked() const { return !m_vaultKey.isEmpty(); }
    const SecureBuffer &vaultKey() const { return m_vaultKey; }

private:
    SecureBuffer m_vaultKey;
};

} // namespace vornak::sealed
