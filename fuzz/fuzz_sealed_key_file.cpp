// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Key files: any bytes are inspected and tried without a crash and without
// a costly derivation; a key file that was made and then changed in any way
// never gives a vault key; one left alone always gives the one it holds.
//
// Input: a mode byte, four bytes describing a change (sealed_mutation.h),
// then the file's bytes (even mode) or the password (odd mode, as UTF-8).

#include "core/sealed/key_file.h"
#include "sealed_mutation.h"

#include <QString>

using namespace vornak::sealed;
using vornak::fuzz::Check;

namespace {

// Every derivation the fuzzer reaches stays cheap: anything dearer than
// two passes over 64 KiB counts as absurd here.
const LimitBounds kCheap{64 * 1024, 2, 128 * 1024};
const ArgonLimits kSmallest{1, 8192};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 5)
        return 0;
    const uint8_t *spec = data + 1;
    const QByteArray rest(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));
    if (data[0] % 2 == 0) {
        const KeyFileInspection inspection = InspectKeyFile(rest, kCheap);
        const UnlockedKeyFile unlocked = UnlockKeyFile(rest, QStringLiteral("пароль"), kCheap);
        if (!inspection.ok())
            Check(unlocked.outcome == inspection.outcome);
        Check(unlocked.ok() == (unlocked.vaultKey.size() == kVaultKeyBytes));
        Check(unlocked.ok() || unlocked.vaultKey.isEmpty());
        return 0;
    }
    const QString password = QString::fromUtf8(rest);
    const NewKeyFile made = CreateKeyFile(password, kSmallest);
    Check(made.ok() && made.fileBytes.size() == key_file_layout::kSize);
    const UnlockedKeyFile unlocked = UnlockKeyFile(made.fileBytes, password, kCheap);
    Check(unlocked.ok() && unlocked.vaultKey == made.vaultKey);
    const QByteArray changed = vornak::fuzz::Mutated(made.fileBytes, spec);
    if (changed != made.fileBytes) {
        const UnlockedKeyFile refused = UnlockKeyFile(changed, password, kCheap);
        Check(!refused.ok() && refused.vaultKey.isEmpty());
    }
    const RewrappedKeyFile rewrapped =
        RewrapKeyFile(made.fileBytes, password, password + QLatin1Char('!'), kSmallest, kCheap);
    Check(rewrapped.ok());
    const UnlockedKeyFile again =
        UnlockKeyFile(rewrapped.fileBytes, password + QLatin1Char('!'), kCheap);
    Check(again.ok() && again.vaultKey == made.vaultKey);
    return 0;
}
