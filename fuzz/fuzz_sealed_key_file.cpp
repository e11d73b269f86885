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

using namespace vornak;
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
        const Result<ArgonLimits> inspection = InspectKeyFile(rest, kCheap);
        const Result<SecureBuffer> unlocked = UnlockKeyFile(rest, QStringLiteral("пароль"), kCheap);
        if (!inspection.ok())
            Check(unlocked.fault == inspection.fault);
        Check(unlocked.ok() == (unlocked.value.size() == kVaultKeyBytes));
        Check(unlocked.ok() || unlocked.value.isEmpty());
        return 0;
    }
    const QString password = QString::fromUtf8(rest);
    const Result<NewKeyFile> created = CreateKeyFile(password, kSmallest);
    const NewKeyFile &made = created.value;
    Check(created.ok() && made.fileBytes.size() == key_file_layout::kSize);
    const Result<SecureBuffer> unlocked = UnlockKeyFile(made.fileBytes, password, kCheap);
    Check(unlocked.ok() && unlocked.value == made.vaultKey);
    const QByteArray changed = vornak::fuzz::Mutated(made.fileBytes, spec);
    if (changed != made.fileBytes) {
        const Result<SecureBuffer> refused = UnlockKeyFile(changed, password, kCheap);
        Check(!refused.ok() && refused.value.isEmpty());
    }
    const Result<QByteArray> rewrapped =
        RewrapKeyFile(made.fileBytes, password, password + QLatin1Char('!'), kSmallest, kCheap);
    Check(rewrapped.ok());
    const Result<SecureBuffer> again =
        UnlockKeyFile(rewrapped.value, password + QLatin1Char('!'), kCheap);
    Check(again.ok() && again.value == made.vaultKey);
    return 0;
}
