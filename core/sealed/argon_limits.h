// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"

#include <QString>
#include <QtGlobal>

namespace vornak::sealed {

// The cost of the password check (Argon2id): passes over memory and the
// memory in bytes, as libsodium's crypto_pwhash takes them.
struct ArgonLimits {
    quint64 opsLimit = 0;
    quint64 memLimit = 0;
};

// The limits of every new key file: three passes over 256 MiB, which take
// about half a second on a current desktop processor.
ArgonLimits DefaultLimits();

// The bounds a key file's limits must keep before a check is tried at all,
// so that a damaged or hostile file cannot make one take hours or exhaust the
// memory. Memory from libsodium's minimum up to the smaller of maxMemory and
// the machine's physical memory; passes from 1 to maxPasses; and passes times
// memory at most maxWork (the work a check costs).
struct LimitBounds {
    quint64 maxMemory = quint64(4) << 30;
    quint64 maxPasses = 64;
    quint64 maxWork = quint64(8) << 30;
};

// Whether `limits` keep `bounds`: AbsurdLimits, why saying which bound they
// pass, when not.
Outcome CheckLimits(const ArgonLimits &limits, const LimitBounds &bounds = {});

// The machine's physical memory in bytes (0 when the system does not say).
quint64 PhysicalMemory();

} // namespace vornak::sealed
