// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sealed/argon_limits.h"
#include "core/vault/vault_files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vornak::test {

// A quick key derivation for sealed vaults: the tests check what a vault
// does, not what a guess costs.
inline const sealed::ArgonLimits kQuickLimits{1, 1 << 20};

// A vault of the old kind in the existing directory `dataPath` under
// `password`, made by the service as the setup window makes it, with
// `settingsFile` naming it. Fails the test when it cannot be made.
void MakeVault(const QString &dataPath, const QString &password,
               const QString &settingsFile = kSettingsFile);
// The same for a sealed vault, with the quick key derivation.
void MakeSealedVault(const QString &dataPath, const QString &password,
                     const QString &settingsFile = kSettingsFile);

// The digit lines of `plain` under `key` (the code-page bytes of a
// password), as a document of the old kind stores them; nothing for an
// empty key.
QByteArray StoredLines(QByteArrayView plain, QByteArrayView key);
// The same under `password`.
QByteArray DigitLines(QByteArrayView plain, const QString &password);
// The plain bytes of digit lines under `password`, or "<undecipherable>".
QByteArray PlainOfDigitLines(QByteArrayView stored, const QString &password);

} // namespace vornak::test
