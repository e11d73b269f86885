// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/outcome.h"
#include "core/vault/vault_files.h"

#include <QString>

namespace vornak {

// The verifier of a vault of the old kind: the fixed check text below,
// enciphered under the vault's password into kVerifierFile. Every vault of
// that kind depends on the text: it must never change.
extern const QString PasswordCheckText;

// Whether `password` opens the verifier of the data directory `dataPath`
// (ending with the separator), as every login checks it: the verifier read
// as lines, the last line end dropped, compared with the check text. NoVault
// when there is none, ReadFailed (why: the reason) when it cannot be read,
// PasswordUndecodable when a line does not decipher, WrongPassword when it
// deciphers to another text (a verifier of zero bytes with an unexpected
// failure beside it). Silent.
Outcome CheckVerifier(const QString &dataPath, const QString &password);

// Writes the verifier of `dataPath` for `password`, replacing any: CipherFailed
// (why: the cipher's reason) when it cannot be written.
Outcome WriteVerifier(const QString &dataPath, const QString &password);

} // namespace vornak
