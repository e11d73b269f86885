// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_stamp.h"
#include "core/report/outcome.h"
#include "core/vault/document_format.h"
#include "core/vault/document_list.h"
#include "core/vault/document_search.h"
#include "core/vault/listed_document.h"
#include "core/vault/state.h"
#include "core/vault/vault_files.h"

#include "core/sealed/argon_limits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vornak {

namespace sealed {
class SealedVault;
}
class DocumentsWatch;

// The shortest password setup accepts, and the shortest data path.
constexpr int kMinPasswordLength = 4;
constexpr int kMinDataPathLength = 3;

// The two kinds of vault, for what a front end offers (sealing, a new
// password); the documents of both are handled alike.
enum class VaultKind {
    Digit,  // the old kind: a verifier, documents in digit lines
    Sealed, // a key file, sealed documents
};

// A document read whole, as the editor takes it.
struct OpenedDocument {
    SecretText text;  // every character and line end as stored
    FileStamp onDisk; // the file as it was read
    // The encoding that keeps every character the document can hold: UTF-8
    // for a sealed one, the code page for one of the old kind. An export
    // offers it first.
    TextEncoding kind = TextEncoding::CodePage;
};

// What sealing a vault did.
struct SealReport {
    int converted = 0;
    int total = 0;          // documents that were still of the old kind
    bool wasSealed = false; // there was nothing left to seal
};
// `done` of `total` documents sealed so far.
using SealProgress = std::function<void(int done, int total)>;

// What the password check of a login found, before anything of it is kept:
// the data directory the settings file names, the outcome, and on success
// the password and a sealed vault's opened key. Forgotten, it wipes both.
struct PasswordChecked {
    PasswordChecked();
    ~PasswordChecked();
    PasswordChecked(PasswordChecked &&) noexcept;
    PasswordChecked &operator=(PasswordChecked &&) noexcept;

    Outcome outcome;
    bool named = false; // the settings file could be read: dataPath is its
    QString dataPath;
    SecretText password;
    std::unique_ptr<sealed::SealedVault> keys; // a sealed vault's, once opened
    // The verifier or key file as read before the password was tried on it:
    // one written anew during the check is then checked again before a write.
    QByteArray credential;
};

// The order of a list of documents.
enum class ListOrder {
    AsListed, // the order the list window shows
    AsStored, // the order the directory gives, for a list that sorts them itself
};

// Everything a vault does, for the windows and for vornak-cli alike, and the
// only way they reach it: finding it from the settings file, the start-up
// decision, setting up a vault of either kind, the password check and the
// keys kept while it is unlocked, sealing it and changing its password, and
// every document operation. The front ends speak of documents by their
// names, as the list shows them; only the service knows where a document's
// file is and which stored form it has. Texts cross it as QString, or in
// pieces in the encoding the front end asks for. Every operation gives an
// Outcome; the front ends say what it means.
//
// The service reads and writes the state record it is given: DataPath, and
// Password while the vault is unlocked (the windows' one record, or a record
// of vornak-cli's own).
//
// Stored forms: a document is read in the first form of m_formats that
// recognises its first bytes (the sealed form, by its header, first; the
// digit form, which takes any file, last), so one vault may hold documents
// of both forms; new documents and saves take the vault's own form (m_own).
// A data directory with a key file is a sealed vault: its password is checked
// by the key file, its own form is the sealed one, and the digit documents a
// conversion has not reached yet still open. Any other is a vault of the
// digit form, checked by its verifier.
class VaultService {
public:
    explicit VaultService(State &state, QString settingsFile = kSettingsFile);
    ~VaultService();
    VaultService(const VaultService &) = delete;
    VaultService &operator=(const VaultService &) = delete;

    const QString &settingsFile() const { return m_settingsFile; }
    State &state() { return m_state; }
    // The data directory as last located, ending with the separator.
    const QString &dataPath() const { return m_state.DataPath; }
    // The sound the user may keep in the data directory.
    QString soundFile() const;

    // --- Finding the vault ---

    // The start-up decision: ok when the settings file names a data directory
    // that holds a vault (a verifier or a key file), which leads to the
    // login; otherwise the setup (NoSettings, WrongPath or NoVault), with an
    // unexpected failure beside it when the directory is there but the
    // system will not let it be read. Sets DataPath. Silent.
    Outcome startupDecision();
    // SettingsUnreadable when the settings file is there and cannot be read
    // (the program ends then, and init without --force writes nothing: it
    // names a vault all the same); ok when it can be, or when there is none.
    Outcome settingsReadable() const;
    // The login's finding of the vault: the data directory the settings file
    // names, when a login may be attempted there (it ends with the separator,
    // is long enough, holds entries and a verifier or a key file); sets
    // DataPath. NoSettings, WrongPath (why: the settings file's name) or
    // NoVault otherwise, with an unexpected failure when a listing failed.
    Result<QString> locate();
    // The data directory of a vault the settings file names now, or "".
    QString vaultNamedBySettings() const;

    // --- Unlocking ---

    // The password check of every login: the settings file is read again,
    // the verifier deciphered and compared, or a sealed vault's key file
    // opened. On success the password (and a sealed vault's key, in locked
    // memory) is kept until lock(); a refused attempt leaves what was kept.
    Outcome unlock(const QString &password);
    // unlock() in two halves, for a front end that keeps its windows painted
    // while a sealed vault's key is derived. checkPassword() does the slow
    // part and changes nothing of the service, so it may run on another
    // thread while the service goes on; acceptPassword() then keeps what it
    // found, as unlock() would have, on the service's own thread.
    PasswordChecked checkPassword(const QString &password) const;
    Outcome acceptPassword(PasswordChecked checked);
    // Whether a failed unlock (or locate) leaves no vault to log in to, so
    // that the setup window is what follows.
    static bool setupNeeded(const Outcome &outcome);
    // Why the last unlock left the data directory open to others, when it
    // is not the vault's own folder (the root, a mount point, a system
    // directory, another account's): for the user to be told. "" otherwise.
    const QString &folderLeftOpen() const { return m_folderLeftOpen; }
    // Forgets the password and the keys (freeze mode, exit): from then on
    // every document operation gives Locked.
    void lock();
    bool isUnlocked() const;
    // Whether `password` is the vault's password now: its key file or its
    // verifier opens with it. Nothing is kept. As unlock's faults.
    Outcome confirmPassword(const QString &password) const;

    // --- The vault as a whole ---

    // What the data directory holds now, for what a front end offers.
    VaultKind kind() const;
    // Whether sealing has work to do: a vault of the old kind, or one whose
    // sealing was cut short (a key file and a verifier both there).
    bool maySeal() const;
    // Seals the unlocked vault under its password: the key file first (a
    // verifier the password does not open refuses it: WrongPassword), then
    // every document of the old kind rewritten sealed, the same text, each
    // atomically, and the verifier removed last. Interrupted anywhere, the
    // vault opens with that password and another call finishes the work. A
    // document that cannot be read is left as it was, and with it the
    // verifier (DocumentsLeft, why: which and why). The vault stays
    // unlocked, now by its key file. The caller holds the vault's lock.
    Result<SealReport> seal(const SealProgress &progress = nullptr,
                            const sealed::ArgonLimits &limits = sealed::DefaultLimits());
    // Whether the password may change now: NotSealed for a vault of the old
    // kind, SealUnfinished while documents of the old kind are left (they
    // open with the old password alone), ReadFailed when that cannot be told.
    Outcome passwordChangeAllowed() const;
    // Wraps the vault key under `newPassword`: one atomic write of the key
    // file, no document touched, so after a crash one of the two passwords
    // opens everything. The checks of passwordChangeAllowed first; then
    // `oldPassword` as confirmPassword. An unlocked vault keeps the new
    // password. The caller holds the vault's lock.
    Outcome changePassword(const QString &oldPassword, const QString &newPassword,
                           const sealed::ArgonLimits &limits = sealed::DefaultLimits());

    // --- Setting a vault up ---

    // The setup's checks of its fields, in the setup's order; `path` as
    // typed. A sealed vault keys every character of the password as it is.
    static Outcome checkSetupFields(const QString &password, const QString &confirmation,
                                    const QString &path, VaultKind kind = VaultKind::Digit);
    // The checks of a sealed vault's new password, in the setup's order
    // (blank, confirmation, length).
    static Outcome checkNewPassword(const QString &password, const QString &confirmation);
    // `path` with the separator at its end.
    static QString withSeparator(const QString &path);
    // Why no vault of `kind` may be made at `path` (ending with the
    // separator) under `password`, checked in full before anything is made:
    // VaultThere (a vault the new one would lock away), SetupRefused (the
    // place or the password cannot hold one; why: the text), InUse (why: the
    // program's message), PathMissing (the front end may offer to make it).
    Outcome checkNewVault(const QString &path, const QString &password,
                          VaultKind kind = VaultKind::Digit) const;
    // Makes the one directory `path`, readable by its owner alone; its parent
    // must exist. DirectoryFailed with the reason.
    static Outcome makeDirectory(const QString &path);
    // Makes the vault after the checks of checkNewVault: the settings file
    // naming `path`, and the verifier (one the password opens already is
    // kept as it is) or the key file; the folder is closed to others at once.
    // CipherFailed or WriteFailed; a failed verifier puts the settings file
    // back as it was. A settings file that is there but cannot be read is
    // not written over (SettingsUnreadable) unless `overUnreadableSettings`.
    // Sets DataPath.
    Outcome create(const QString &path, const QString &password, VaultKind kind = VaultKind::Digit,
                   const sealed::ArgonLimits &limits = sealed::DefaultLimits(),
                   bool overUnreadableSettings = false);
    // The same with the default limits of the password check.
    Outcome create(const QString &path, const QString &password, VaultKind kind,
                   bool overUnreadableSettings) {
        return create(path, password, kind, sealed::DefaultLimits(), overUnreadableSettings);
    }

    // --- Documents, by name ---

    // The documents' names, and apart the links with a document's name,
    // which are none (never read or written through), for vornak-cli to say
    // so. ReadFailed.
    Result<DocumentNames> list(ListOrder order = ListOrder::AsListed) const;
    // The documents and the copies sync engines left beside them, each copy
    // right after its document in the list's order; links as list() leaves
    // them out. ReadFailed.
    Result<std::vector<ListedDocument>> documents(ListOrder order = ListOrder::AsListed,
                                                  QStringList *linksLeftOut = nullptr) const;
    // The entry `name` has in that list: a document, or whose copy it is.
    ListedDocument describe(const QString &name) const;
    // Follows the data directory for documents that come, go and change by
    // other programs' hands.
    std::unique_ptr<DocumentsWatch> watchDocuments() const;
    // Whether a listed name reaches its document: a file name that is not
    // valid in the system's encoding is listed with "\uFFFD" for its bad
    // bytes and cannot be opened by that name.
    bool reachable(const QString &name) const;
    // A new document's name from what the user typed (".vnk" appended unless
    // it ends in exactly ".vnk"), checked against the name rules. NameRefused.
    static Result<QString> createdName(const QString &given);
    // A name as an existing document may have it (".vnk" appended as a new
    // name gets it); only the data directory's bounds are checked, so that
    // every listed name passes. NameRefused.
    static Result<QString> listedName(const QString &given);
    // The same, checked also against what stands there (a link, a device).
    Result<QString> newName(const QString &given) const;
    // A new name for a document (".vnk" appended unless it ends in ".vnk" in
    // any letter case). NameRefused.
    Result<QString> renamedName(const QString &given) const;
    // The document a name given on the command line denotes: the name as a
    // new document would get it, else the name as it is (a listed name).
    // NameRefused or NotFound (why: the name looked for).
    Result<QString> existingName(const QString &given) const;
    // Whether a document of that name is there (ReadFailed when that cannot
    // be told).
    Result<bool> exists(const QString &name) const;
    // Where the document is, as a message names it (never to be opened).
    QString shownPath(const QString &name) const { return pathOf(name); }
    // Whether anything stands under that name, a hidden entry or a link
    // included, so that nothing is replaced unasked.
    bool occupied(const QString &name) const;
    // The size of the stored document, 0 when it cannot be told.
    qint64 storedSize(const QString &name) const;
    // The document's file as it is now, and whether it changed since `seen`
    // (another program wrote or replaced it) and could be written.
    FileStamp stamp(const QString &name) const;
    bool changedOnDisk(const QString &name, const FileStamp &seen) const;

    // Whether a save may go ahead now, asked before questions about the
    // document: Locked, or VaultChanged when the vault was sealed or its
    // password changed since the login (every write checks it again).
    Outcome writable() const { return stillAsUnlocked(true); }

    // One empty line, the form of a document created and never saved.
    Outcome createEmpty(const QString &name);
    // The text of a document. Locked, Undecipherable, Damaged or ReadFailed.
    Result<OpenedDocument> open(const QString &name) const;
    // The same a piece at a time in `encoding`, for a text of any size: the
    // code page's bytes of every character (those it lacks as "?"), or UTF-8.
    Outcome read(const QString &name, const PieceSink &sink, TextEncoding encoding) const;
    // Every line of the document that holds what `query` asks, with its
    // number and where the match is; `found` false stops the search.
    // `threads` as DecipherOptions takes it; `cancelled`, when given, is
    // asked between pieces.
    Outcome search(const QString &name, const LineQuery &query, const FoundLine &found,
                   int threads = 0, const std::function<bool()> &cancelled = nullptr) const;
    // Replaces the document with `text` in the vault's form.
    Outcome save(const QString &name, const QString &text) const;
    // Replaces the document with the text `source` gives in `encoding`, as a
    // whole once the text has ended, in the vault's form. A text given in
    // UTF-8 that is not (NotUtf8; why: the character that would replace its
    // bad bytes) or that holds characters the vault's form cannot keep
    // (Unsavable; why: them, as shown) is refused unless `replace` lets
    // those become that character. A source that fails has said why:
    // ReadFailed without a reason. With IfExists::Keep a document (or
    // anything else) that stands under the name, or comes there meanwhile,
    // stays as it is: Exists.
    Outcome write(const QString &name, const TextSource &source, TextEncoding encoding,
                  bool replace = false, IfExists ifExists = IfExists::Replace) const;
    // The document's text into the file `target` outside the vault, as an
    // export writes it (exportText); WriteFailed (why) when the target
    // cannot be written, the document's own faults when it cannot be read.
    Outcome exportDocument(const QString &name, const QString &target) const;
    // Renames; a new name that denotes the document itself replaces nothing.
    Outcome rename(const QString &from, const QString &to);
    // Whether `to` would replace another document than `from`.
    bool wouldReplace(const QString &from, const QString &to) const;
    Outcome remove(const QString &name);
    // The stored lines of a document, as they are printed; a sealed
    // document's bytes as Base64 lines. ReadFailed.
    Result<QString> storedForm(const QString &name) const;

    // --- Texts outside the vault ---

    // `plain` (UTF-8, every character kept) enciphered in the vault's own
    // form into the file `path` outside the data directory, replacing it as
    // a whole, readable by its owner alone: a recovery copy of unsaved text.
    // Locked or WriteFailed.
    Outcome keepAside(const QString &path, QByteArrayView plain) const;
    // What keepAside wrote at `path`. Locked, Undecipherable, Damaged or
    // ReadFailed.
    Result<SecretBytes> readAside(const QString &path) const;

    // Writes `text` to the file `target` outside the vault as this vault
    // exports: the code page for a vault of the digit form, UTF-8 for a
    // sealed one. WriteFailed with the reason.
    Outcome exportText(const QString &text, const QString &target) const;
    // The same in the encoding the user chose.
    Outcome exportText(const QString &text, const QString &target, TextEncoding encoding) const;
    // The characters of `text` the vault's form cannot keep, each once.
    QString unsavable(const QString &text) const;
    // The characters of `text` that `encoding` cannot spell, each once.
    static QString unsavable(const QString &text, TextEncoding encoding);
    // Such characters as a message lists them: ten at most, then "…".
    static QString unsavableShown(const QString &characters);

private:
    void useForms(bool sealedVault);
    void keepPassword(const QString &password);
    // The document's file: the name as it stands on disk, in whichever form
    // of its characters (NFC, NFD) an entry of that name is there, so a name
    // in one form reaches a document whose file name is in another, and no
    // second document that looks the same is made beside it.
    QString pathOf(const QString &name) const;
    // The form of the document at `path`, from its first bytes; nullptr when
    // no form knows them (ReadFailed in `failure` when they cannot be read).
    const DocumentFormat *formatOf(const QString &path, Outcome *failure = nullptr) const;
    const DocumentFormat &digitForm() const { return *m_formats.back(); }
    // The form of a document about to be read, or why it cannot be: Locked
    // first, then the reasons of formatOf.
    Result<const DocumentFormat *> readable(const QString &path) const;
    bool namesVault(const QString &path) const;
    // Whether the vault is still what it was at the login: of the same kind,
    // its verifier or key file opened by the same password to the same key
    // (another computer may have sealed it, or changed its password, through
    // a shared folder). Locked or VaultChanged otherwise. `forWriting`: the
    // password is checked too, not only the kind.
    Outcome stillAsUnlocked(bool forWriting) const;
    void rememberCredential();
    Outcome checkNewSealedVault(const QString &path) const;
    Outcome createDigitVault(const QString &path, const QString &password);
    Outcome createSealedVault(const QString &path, const QString &password,
                              const sealed::ArgonLimits &limits);
    Result<QStringList> documentsOfTheOldKind(QStringList *failures) const;

    State &m_state;
    std::unique_ptr<sealed::SealedVault> m_sealed; // its key while a sealed vault is unlocked
    QString m_settingsFile;
    std::vector<std::unique_ptr<DocumentFormat>> m_formats; // in the order they are asked
    const DocumentFormat *m_own = nullptr;                  // new documents and saves
    // The verifier's or the key file's bytes as the password last opened
    // them, and whether the vault turned out changed since.
    mutable QByteArray m_credential;
    mutable bool m_changedElsewhere = false;
    QString m_folderLeftOpen;
};

} // namespace vornak
