// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace vornak {

// What went wrong in an operation of the vault, for the front end to say.
// The core decides and reports; a window shows the box, the command line
// prints the line.
enum class Fault {
    None,
    // Finding and unlocking the vault.
    NoSettings,           // the settings file is not there
    WrongPath,            // the settings file names no usable data directory
    NoVault,              // the data directory holds no verifier: setup is needed
    BadPasswordCharacter, // the password holds a character no key byte can be
    PasswordUndecodable,  // the verifier does not decipher under the password
    WrongPassword,        // it deciphers, to another text
    InUse,                // another program is logged in to the vault
    LockFailed,           // the vault's lock file could not be written (why: where and why)
    KeyRefused,           // a sealed vault's key file refused the password (why: the text)
    KeyFileFailed,        // a sealed vault's key file cannot be used (why: the text)
    SettingsUnreadable,   // the settings file is there but cannot be read (why: the text)
    Locked,               // the vault's keys are forgotten (freeze mode): nothing opens or saves
    VaultChanged, // sealed, or its password changed, since the login (elsewhere): log in again
    // Setting a vault up.
    NoPassword,
    ConfirmationDiffers,
    PasswordTooShort,
    PathTooShort,
    PathMissing,     // the directory is not there (the front end may offer to make it)
    DirectoryFailed, // it could not be made
    SetupRefused,    // the place or password cannot hold a new vault
    VaultThere,      // the directory already holds a vault under this password
    CipherFailed,    // the verifier could not be written
    // Sealing a vault and changing its password.
    NotSealed,      // the password of a vault of the old kind cannot change
    SealUnfinished, // documents of the old kind are left: the password cannot change yet
    DocumentsLeft,  // sealed but for some documents (why: which, and why not)
    VerifierLeft,   // every document sealed, the verifier could not be removed (why)
    // Documents.
    NameRefused,    // the name breaks a name rule
    Exists,         // a document of that name is there already
    NotFound,       // no document of that name
    Undecipherable, // a stored line does not decipher: wrong password or damage
    Damaged,        // a sealed document changed, cut off or another vault's (why: the text)
    UnknownVersion, // written by a later version of a format (why: what)
    AbsurdLimits,   // a key file asks for a check too costly (or too small) to try (why)
    LibraryFailed,  // libsodium did not start or found no memory (why)
    NotUtf8,   // a text given as UTF-8 is not (why: the character that would replace its bad bytes)
    Unsavable, // a text holds characters the vault's form cannot keep (why: them, as shown)
    QueryRefused, // a search's expression does not parse (why: the message)
    ReadFailed,   // the file could not be read
    WriteFailed,  // the file could not be written; the old one is whole
    RenameFailed,
    DeleteFailed,
};

// An unexpected failure the operation went on after, reported before its
// own outcome (a listing that failed, a verifier of zero bytes).
struct Unexpected {
    int number = 0;
    QString description;
    bool happened() const { return number != 0 || !description.isEmpty(); }
};

// The one result of the core's operations: what failed (None when nothing
// did) and why, in the system's or the core's words.
struct Outcome {
    Fault fault = Fault::None;
    QString why;
    Unexpected unexpected;
    int errorNumber = 0; // the system's number for the failure (errno), where there is one

    bool ok() const { return fault == Fault::None; }
    static Outcome failed(Fault fault, QString why = QString(), int errorNumber = 0) {
        return {fault, std::move(why), {}, errorNumber};
    }
};

// An outcome with the value it gives when it is ok.
template <typename T> struct Result : Outcome {
    T value{};

    Result() = default;
    Result(T v) : value(std::move(v)) {}
    Result(Outcome outcome) : Outcome(std::move(outcome)) {}
    // A result of another value passes on its failure alone, said as
    // Outcome(other): taken whole, an ok one would give an empty value.
    template <typename U> Result(const Result<U> &) = delete;
};

} // namespace vornak
