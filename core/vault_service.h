// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document_format.h"
#include "file_stamp.h"
#include "outcome.h"
#include "state.h"
#include "vault.h"

#include "sealed/sealed_vault.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vornak {

// The shortest password setup accepts, and the shortest data path.
constexpr int kMinPasswordLength = 4;
constexpr int kMinDataPathLength = 3;

// A document read whole, as the editor takes it.
struct OpenedDocument {
    QByteArray plain; // in `encoding`
    TextEncoding encoding = TextEncoding::CodePage;
    FileStamp onDisk; // the file as it was read
    bool neverSaved = false;
};

// Everything a vault does, for the windows and for vornak-cli alike: finding
// it from the settings file, the password check, setup, and the documents.
// Every operation gives an Outcome; the front ends say what it means. The
// service reads and writes the state record it is given (DataPath and
// Password): the windows' one record, or a record of vornak-cli's own.
//
// Stored forms: a vault's documents are read in the first form of m_formats
// that recognises their first bytes (the sealed form, by its header, first;
// the digit form, which takes any file, last), so one vault may hold
// documents of both forms; new documents and saves take the vault's own form
// (formatForNewDocuments, m_own). A data directory with a key file is a
// sealed vault: its password is checked by the key file, its own form is the
// sealed one, and the digit documents a conversion has not reached yet still
// open. Any other is a vault of the digit form, checked by its verifier.
class VaultService {
public:
    explicit VaultService(State &state, QString settingsFile = kSettingsFile);
    ~VaultService();
    VaultService(const VaultService &) = delete;
    VaultService &operator=(const VaultService &) = delete;

    const QString &settingsFile() const { return m_settingsFile; }
    State &state() { return m_state; }

    // --- The vault ---

    // SettingsUnreadable when the settings file is there and cannot be read
    // (the program ends then: it names a vault, and is never taken for a
    // first start); ok when it can be, or when there is none.
    Outcome settingsReadable() const;
    // The data directory the settings file names, when a login may be
    // attempted there (it ends with the separator, holds entries and a
    // verifier); sets state.DataPath. NoSettings, WrongPath (why: the
    // settings file's name) or NoVault otherwise.
    Result<QString> locate();
    // The password check of every login: the settings file is read again,
    // the verifier deciphered and compared (a sealed vault: its key file
    // opened, its keys kept in locked memory). Does not set state.Password.
    Outcome unlock(const QString &password);
    // Why the last unlock left the data directory open to others, when it
    // is not the vault's own folder (the root, a mount point, a system
    // directory, another account's): for the user to be told. "" otherwise.
    const QString &folderLeftOpen() const { return m_folderLeftOpen; }
    // Forgets the keys a sealed vault's unlock kept (freeze mode, exit).
    void lock();
    // Whether the data directory holds a key file (DataPath as located).
    bool isSealed() const;
    static bool isSealedAt(const QString &dataPath);

    // The setup's checks of its fields, in the setup's order; `path` as typed.
    static Outcome checkSetupFields(const QString &password, const QString &confirmation,
                                    const QString &path);
    // The checks of a sealed vault's new password, in the setup's order
    // (blank, confirmation, length): a sealed vault keys every character.
    static Outcome checkNewPassword(const QString &password, const QString &confirmation);
    // `path` with the separator at its end.
    static QString withSeparator(const QString &path);
    // Why no vault may be made at `path` (ending with the separator) under
    // `password`, checked before anything is made: SetupRefused, or InUse.
    Outcome checkNewVault(const QString &path, const QString &password) const;
    // Makes the one directory `path`, readable by its owner alone; its parent
    // must exist. DirectoryFailed with the reason.
    static Outcome makeDirectory(const QString &path);
    // Writes the settings file and the verifier (a verifier the password
    // already opens is kept as it is): CipherFailed or WriteFailed. A
    // settings file that cannot be read is not written over unless
    // `overUnreadableSettings`.
    Outcome create(const QString &path, const QString &password,
                   bool overUnreadableSettings = false);
    // The data directory of a vault the settings file names now, or "".
    QString vaultNamedBySettings() const;

    // --- Documents (names are bare file names in the data directory) ---

    // The documents, as the list shows them. A link is none: it is never
    // read or written through; the links with a document's name go to
    // `linksLeftOut`, when given, for vornak-cli to say so.
    Result<QStringList> list(QStringList *linksLeftOut = nullptr) const;
    QString pathOf(const QString &name) const { return m_state.DataPath + name; }
    // Whether a listed name reaches its file: a file name that is not valid
    // in the system's encoding is listed with "\uFFFD" for its bad bytes and
    // cannot be opened by that name.
    bool reachable(const QString &name) const;

    // A new document's file name from what the user typed (".vnk" appended
    // unless it ends in exactly ".vnk"), checked against the name rules and
    // against what stands there (a link, a device).
    Result<QString> newName(const QString &given) const;
    // A new name for a document (".vnk" appended unless it ends in ".vnk"
    // in any letter case).
    Result<QString> renamedName(const QString &given) const;
    // The name a document `fileName` (in NFC) has on disk: the form in which
    // an entry of that name stands there, so no second document that looks
    // the same is made beside it; `fileName` when there is none.
    QString onDiskName(const QString &fileName) const;
    // The document a name given on the command line denotes: the name as a
    // new document would get it, else the name as it is (a listed name).
    // NameRefused or NotFound.
    Result<QString> existingName(const QString &given) const;
    // Whether a document of that name is there (ReadFailed when that cannot
    // be told).
    Result<bool> exists(const QString &name) const;

    // One empty line, the form of a document created and never saved.
    Outcome createEmpty(const QString &name);
    // Whether the file at `path` is a document created and never saved: it
    // opens as an empty text.
    static bool neverSaved(const QString &path);
    // The plain text of a document. Undecipherable or ReadFailed.
    Result<OpenedDocument> open(const QString &name) const;
    // The same a piece at a time, in `encoding` of the document's form
    // (*encoding is set before the first piece).
    Outcome read(const QString &path, const PieceSink &sink, const PieceTransform &transform,
                 TextEncoding *encoding = nullptr) const;
    // Replaces the document at `path` with `text` in the vault's form.
    Outcome save(const QString &path, const QString &text) const;
    // The same with the text in pieces, in formatForNewDocuments().encoding().
    Outcome write(const QString &path, const TextSource &source) const;
    // Renames; a new name that denotes the document itself replaces nothing.
    Outcome rename(const QString &from, const QString &to);
    // Whether `to` would replace another document than `from`.
    bool wouldReplace(const QString &from, const QString &to) const;
    Outcome remove(const QString &name);
    // The stored lines of a document, as they are printed. ReadFailed.
    Result<QString> storedForm(const QString &name) const;

    // `text` as a text file outside the vault holds it in this vault: the
    // code page for a vault of the digit form, UTF-8 for a sealed one.
    QByteArray exportBytes(const QString &text) const;

    // The characters of `text` the vault's form cannot keep, each once.
    QString unsavable(const QString &text) const;
    // Such characters as a message lists them: ten at most, then "…".
    static QString unsavableShown(const QString &characters);

    const DocumentFormat &formatForNewDocuments() const;
    // The form of the document at `path`, from its first bytes; nullptr when
    // no form knows them (ReadFailed in `failure` when they cannot be read).
    const DocumentFormat *formatOf(const QString &path, Outcome *failure = nullptr) const;

private:
    void useForms(bool sealedVault);

    State &m_state;
    std::unique_ptr<sealed::SealedVault> m_sealed; // its keys while a sealed vault is unlocked
    QString m_settingsFile;
    std::vector<std::unique_ptr<DocumentFormat>> m_formats; // in the order they are asked
    const DocumentFormat *m_own = nullptr;                  // new documents and saves
    QString m_folderLeftOpen;
};

} // namespace vornak
