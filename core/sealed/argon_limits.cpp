// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "argon_limits.h"

#include "sealed_texts.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>

namespace vornak::sealed {

// Sets what a password check may cost, and refuses limits outside the bounds before any memory is
// taken for them. CheckLimits narrows the caller's bounds by libsodium's own and by the physical
// memory, then tests memory, passes and their product, and reports the first that fails.
ArgonLimits DefaultLimits() {
    // libsodium's "moderate" Argon2id limits; measured at 0.52 s a check on
    // the development machine (bench/sealed_bench reports it).
    return {crypto_pwhash_argon2id_OPSLIMIT_MODERATE, crypto_pwhash_argon2id_MEMLIMIT_MODERATE};
}

quint64 PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure, which the casts below would turn into a huge number.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize);
}

// With the default bounds 256 MiB allows 32 passes (8 GiB / 256 MiB), though maxPasses is 64; all
// 64 fit only up to 128 MiB.
Outcome CheckLimits(const ArgonLimits &limits, const LimitBounds &bounds) {
    auto refuse = [](const QString &reason) {
        return Outcome::failed(Fault::AbsurdLimits, reason);
    };
    const quint64 minMemory = crypto_pwhash_argon2id_MEMLIMIT_MIN;
    const quint64 minPasses = std::max<quint64>(1, crypto_pwhash_argon2id_OPSLIMIT_MIN);
    quint64 maxMemory = std::min<quint64>(bounds.maxMemory, crypto_pwhash_argon2id_MEMLIMIT_MAX);
    // The same limits can pass on one machine and fail on another with less memory.
    const quint64 physical = PhysicalMemory();
    if (physical > 0)
        maxMemory = std::min(maxMemory, physical);
    const quint64 maxPasses =
        std::min<quint64>(bounds.maxPasses, crypto_pwhash_argon2id_OPSLIMIT_MAX);
    if (limits.memLimit < minMemory)
        return refuse(texts::MemoryBelowLeast(limits.memLimit, minMemory));
    if (limits.memLimit > maxMemory)
        return refuse(texts::MemoryAboveMost(limits.memLimit, maxMemory));
    if (limits.opsLimit < minPasses)
        return refuse(texts::PassesBelowLeast(limits.opsLimit, minPasses));
    if (limits.opsLimit > maxPasses)
        return refuse(texts::PassesAboveMost(limits.opsLimit, maxPasses));
    // memLimit is at least the minimum here, never 0; divided so nothing overflows.
    if (limits.opsLimit > bounds.maxWork / limits.memLimit)
        return refuse(texts::CheckTooCostly(limits.opsLimit, limits.memLimit));
    return {};
}

} // namespace vornak::sealed
