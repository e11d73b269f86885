// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/password_rules.h"

#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/text/codepage.h"

namespace vornak {

Outcome CheckPasswordCharacters(const QString &password) {
    QString lost;
    QByteArray key = ToCodePage(password, &lost);
    WipeBytes(key);
    if (lost.isEmpty())
        return {};
    // The first character, a pair of surrogates whole.
    const qsizetype length = lost.size() > 1 && lost[0].isHighSurrogate() ? 2 : 1;
    return Outcome::failed(Fault::BadPasswordCharacter,
                           text::BadPasswordCharacter(lost.left(length)));
}

} // namespace vornak
