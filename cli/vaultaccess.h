#pragma once

#include "exitcode.h"

#include "core/sealed/sealed_vault.h"
#include "core/vault.h"

#include <QByteArray>
#include <QString>

namespace vornak::cli {

// The vault as the program finds it, for a settings file the user may name
// (the program always reads "vornak.ini" in the working directory). Every
// step reports its own failure on standard error.

struct Vault {
    Exit status = Exit::Done; // Done when the vault was found and opened
    QString settingsFile;     // the one it was found by
    QString dataPath;         // ends with the separator
    QString password;         // the accepted one
    // A sealed vault (it has a key file) is unlocked by it, not by general.ps.
    bool sealed = false;
    sealed::SealedVault sealedVault; // unlocked once the password is accepted
};

// Finds the data directory the settings file names and checks it as the
// login does, then asks for the password and checks it against the verifier.
Vault OpenVault(const QString &settingsFile);

// The same steps in two halves, so a command can refuse a bad name or a
// missing file before it asks for the password: where the vault is, or why
// not; then the password asked and checked (vault.password set on success).
Vault LocateVault(const QString &settingsFile);
Exit UnlockVault(Vault &vault);

// The program's texts for failures the tool shares with it.
QString ReadFailureText(const QString &description);
QString NoPasswordText();
extern const QString kDecodeFileText;

} // namespace vornak::cli
