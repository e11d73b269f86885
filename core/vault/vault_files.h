// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// The files of a vault beside its documents. The settings file is a bare
// name: it lives in the working directory (vornak-cli may be given another).
inline const QString kSettingsFile = QStringLiteral("vornak.ini");
// The verifier of a vault of the old kind, in its data directory.
inline const QString kVerifierFile = QStringLiteral("general.ps");
// The sound the user may put into the data directory.
inline const QString kSoundFile = QStringLiteral("vornak.wav");

} // namespace vornak
