// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state.h"

#include <QString>

namespace vornak {

// The settings file, a bare name: it lives in the working directory.
inline const QString kSettingsFile = QStringLiteral("vornak.ini");
inline const QString kVerifierFile = QStringLiteral("general.ps");
inline const QString kSoundFile = QStringLiteral("vornak.wav");

// The verifier text enciphered into general.ps at setup and compared at every
// login. Every vault depends on it: it must never change.
extern const QString PasswordCheckText;

enum class StartupChoice { Login, Setup };
// Login when the settings file names a data directory that holds general.ps;
// sets state.DataPath from the settings file.
StartupChoice StartupDecision(State &state);

// Why no vault may be made at `path` (ending with the separator) under
// `password`, or "" when one may: checked in full before anything is made,
// the directory included.
QString NewVaultRefusal(const QString &path, const QString &password);

enum class CreateVaultOutcome { Ok, CipherFailed, WriteFailed };
struct CreateVaultResult {
    CreateVaultOutcome outcome = CreateVaultOutcome::Ok;
    QString description; // for WriteFailed
};
// Writes the settings file and the verifier for `path` (ending with the
// separator) under `password`. When the verifier fails, the settings file is
// put back as it was (removed if there was none). The program's settings
// file is kSettingsFile; vornak-cli may be given another. A settings file
// that is there but cannot be read is replaced only when
// `overUnreadableSettings` says so (vornak-cli init --force).
CreateVaultResult CreateVault(State &state, const QString &path, const QString &password,
                              const QString &settingsFile = kSettingsFile,
                              bool overUnreadableSettings = false);

// Why the data directory `dataPath` (or the path to it) cannot be read, when
// it is there but the system refuses it; errorNumber 0 when nothing stands
// in the way (a missing directory is no such failure). For a start-up that
// would otherwise bring up the setup window without a word.
struct AccessFailure {
    int errorNumber = 0;
    QString description;
};
AccessFailure DataDirectoryAccess(const QString &dataPath);

// The data directory `settingsFile` names when a login would be offered
// there (it holds a verifier), or "". Silent.
QString VaultNamedBy(const QString &settingsFile);

enum class PasswordCheck { Accepted, Refused, SetupNeeded };
// Checks `password` against the verifier, showing its own messages. Rereads
// the settings file into state.DataPath. Does not touch state.Password.
PasswordCheck CheckPassword(State &state, const QString &password,
                            const QString &settingsFile = kSettingsFile);

// "Неожиданная ошибка: " with the error's number and description.
void UnexpectedError(int number, const QString &description);

} // namespace vornak
