// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vault_service.h"

#include "codepage.h"
#include "doclist.h"
#include "docname.h"
#include "fileio.h"
#include "messages.h"
#include "password_rules.h"
#include "privacy.h"
#include "reports.h"
#include "secret.h"
#include "settings.h"
#include "storage.h"
#include "storedform.h"
#include "vault_lock.h"

#include "sealed/sealed_format.h"
#include "sealed/sealed_vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace vornak {
namespace {

// encodeName gives the bytes Qt itself uses for a file name, so the std::filesystem calls reach
// the same file as the QFile ones.
std::filesystem::path FsPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A regular file itself, not a link to one: documents are never read
// through a link.
bool IsPlainFile(const QString &path) {
    struct stat st;
    // lstat describes the link and not its target. A failing call, for lack of access as well as
    // for a missing file, also answers false.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether anything at all stands at `path`, a link to nowhere included.
bool AnythingAt(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Only spaces count, as the password may well hold other blanks.
bool BlankAfterTrimming(const QString &password) {
    // An empty password never enters the loop and counts as blank, so both setup checks answer
    // NoPassword for it. A single tab is not blank.
    for (QChar c : password)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Why the one directory `path` could not be made, in the user's words.
QString WhyNoDirectory(const QString &path) {
    // A name with a null character cannot be handed to the system's file calls, so it is ruled out
    // before any lookup.
    if (path.contains(QChar(0)))
        return QStringLiteral("Недопустимое имя каталога.");
    // cleanPath drops the separator at the end: "/a/b/" becomes "/a/b", whose absolutePath() is
    // "/a". With the separator left on, the parent would come out as "/a/b" itself.
    const QFileInfo info(QDir::cleanPath(path));
    // makeDirectory asks for a reason only after finding that no directory is there, so what
    // exists under the name is something else.
    if (info.exists())
        return QStringLiteral("Под этим именем уже есть файл: %1").arg(info.filePath());
    const QFileInfo parent(info.absolutePath());
    if (!parent.exists())
        return QStringLiteral("Путь не найден: %1").arg(parent.filePath());
    if (!parent.isDir())
        return QStringLiteral("%1 не является каталогом.").arg(parent.filePath());
    if (!parent.isWritable())
        return QStringLiteral("Нет доступа на запись в каталог %1.").arg(parent.filePath());
    return QStringLiteral("Не удалось создать каталог %1.").arg(info.filePath());
}

// A document's whole content, gathered from its pieces.
Outcome ReadWhole(const DocumentFormat &format, const QString &path, QByteArray &plain) {
    // Room is taken at once from the file's size, so that the appends need not keep moving the
    // plain text to larger blocks; squeeze() below gives back what was not used.
    plain.reserve(MaxPlainSize(QFileInfo(path).size()));
    const Outcome read = format.read(path, [&](QByteArrayView piece) {
        plain.append(piece);
        return true;
    });
    // Pieces may have arrived before the read failed. They are dropped, so a caller gets the whole
    // content or nothing.
    if (!read.ok())
        plain.clear();
    plain.squeeze();
    return read;
}

} // namespace

VaultService::VaultService(State &state, QString settingsFile)
    : m_state(state), m_sealed(std::make_unique<sealed::SealedVault>()),
      m_settingsFile(std::move(settingsFile)) {
    // m_sealed must exist by now, as the sealed format is made from it. The digit form is the
    // vault's own until unlock() finds a key file.
    useForms(false);
}

// Rebuilds both formats and picks the one new documents are written in. The order matters twice:
// formatOf() asks the sealed format first, and m_own is taken from the front or the back of the
// list. Another format added at either end would change that choice.
void VaultService::useForms(bool sealedVault) {
    // This destroys the formats m_own points into, so m_own must be set again before anyone uses
    // it. A reference from formatForNewDocuments() or a pointer from formatOf() does not outlive
    // this call.
    m_formats.clear();
    // A sealed document copied into a vault of the digit form still says
    // what it is (and does not open there).
    m_formats.push_back(sealed::MakeSealedFormat(*m_sealed));
    m_formats.push_back(MakeDigitFormat(m_state.Password));
    m_own = sealedVault ? m_formats.front().get() : m_formats.back().get();
}

bool VaultService::isSealedAt(const QString &dataPath) {
    // No path set yet means no sealed vault, and the disk is not looked at.
    return !dataPath.isEmpty() && sealed::KindOfVault(dataPath) == sealed::VaultKind::Sealed;
}

bool VaultService::isSealed() const {
    return isSealedAt(m_state.DataPath);
}

void VaultService::lock() {
    // DataPath, m_formats and m_own stay as they are, so isSealed() answers the same after
    // locking.
    m_sealed->lock();
}

// Defined here, where sealed_vault.h is included: the unique_ptr member needs the complete
// SealedVault type to delete it.
VaultService::~VaultService() = default;

Outcome VaultService::settingsReadable() const {
    const Result<QByteArray> read = ReadSettingsFile(m_settingsFile);
    // Only an unreadable file is a failure here. A missing one (NoSettings) passes, as there is
    // then no vault name to lose.
    if (read.fault == Fault::SettingsUnreadable)
        return read;
    return {};
}

// Finds the vault the settings name and checks that it is there, without trying any password. A
// sealed vault is settled by its key file; another must have its verifier.
Result<QString> VaultService::locate() {
    const Result<QByteArray> settings = ReadSettingsFile(m_settingsFile);
    if (!settings.ok())
        return settings;
    // The path is stored before it is checked, so DataPath keeps the refused value when WrongPath
    // or NoVault is returned.
    m_state.DataPath = SettingIn(settings.value, QStringLiteral("general"), QStringLiteral("path"));
    const QString &path = m_state.DataPath;
    Outcome failure;
    // File names are appended straight to the path: without its last separator, "/data/vault"
    // would lead to files beside the folder, with "vault" at the start of their names.
    if (!EndsWithSeparator(path) || path.size() < kMinDataPathLength)
        return Outcome::failed(Fault::WrongPath, m_settingsFile);
    const ListingResult listing = ListEntries(path, false);
    if (listing.failed)
        failure.unexpected = {listing.errorNumber, listing.error};
    // A folder that is missing and one that could not be looked up give the same fault; in the
    // second case the system's error travels along in `unexpected`. The verifier below is handled
    // the same way, with NoVault.
    if (!listing.found || listing.failed) {
        failure.fault = Fault::WrongPath;
        failure.why = m_settingsFile;
        return failure;
    }
    if (isSealedAt(path)) // a key file, whatever else is there
        return Result<QString>(path);
    const ListingResult verifier = ListEntries(path + kVerifierFile, false);
    if (verifier.failed)
        failure.unexpected = {verifier.errorNumber, verifier.error};
    if (!verifier.found || verifier.failed) {
        failure.fault = Fault::NoVault;
        return failure;
    }
    return Result<QString>(path);
}

// Decides the kind of vault first, as the two check a password differently: a sealed vault by
// unlocking its keys, the other by deciphering the verifier and comparing its text.
Outcome VaultService::unlock(const QString &password) {
    m_folderLeftOpen.clear();
    const Result<QByteArray> settings = ReadSettingsFile(m_settingsFile);
    // A missing settings file is let through here. It is answered as WrongPath further down, after
    // the password's characters have been checked.
    if (settings.fault == Fault::SettingsUnreadable)
        return settings;
    m_state.DataPath = SettingIn(settings.value, QStringLiteral("general"), QStringLiteral("path"));
    // Keys from an earlier unlock go before the new password is tried, so a failed attempt does
    // not leave them in use.
    m_sealed->lock();
    if (EndsWithSeparator(m_state.DataPath) && isSealed()) {
        // Every character of the password is keyed as it is.
        const sealed::VaultResult unlocked = m_sealed->unlock(m_state.DataPath, password);
        if (unlocked.outcome == sealed::VaultOutcome::WrongPassword)
            return Outcome::failed(Fault::KeyRefused, unlocked.description);
        if (!unlocked.ok())
            return Outcome::failed(Fault::KeyFileFailed, unlocked.description);
        // Reached only once the keys are open. From here on new documents are written in the
        // sealed form; after a refused password the formats stay as they were.
        useForms(true);
        // A key file others can read lets them try passwords at leisure.
        m_folderLeftOpen = TightenVaultAccess(m_state.DataPath);
        return {};
    }
    useForms(false);
    // Such a character would be keyed as "?": no password holding one matches.
    if (const QString refused = PasswordCharacterRefusal(password); !refused.isEmpty())
        return Outcome::failed(Fault::BadPasswordCharacter, refused);
    // Reads the settings a second time and sets DataPath again, now with the checks on the folder
    // and the verifier that the first reading left out.
    const Result<QString> located = locate();
    if (!located.ok() && located.fault != Fault::NoSettings)
        return located;
    if (!located.ok()) // read like any missing settings file: no path in it
        return Outcome::failed(Fault::WrongPath, m_settingsFile);

    const QString verifier = m_state.DataPath + kVerifierFile;
    // The given password gets a format of its own. The digit format in m_formats is made from
    // m_state.Password, which this method does not set.
    const auto digits = MakeDigitFormat(password);
    QByteArray plain;
    if (QFileInfo(verifier).isDir())
        return Outcome::failed(Fault::ReadFailed, text::kIsADirectory);
    const Outcome read = ReadWhole(*digits, verifier, plain);
    // Bytes that do not decipher at all are told apart from bytes that decipher to another text,
    // which is WrongPassword below.
    if (read.fault == Fault::Undecipherable)
        return Outcome::failed(Fault::PasswordUndecodable);
    if (!read.ok())
        return read;

    Outcome outcome;
    QString text = SplitLines(plain);
    if (text.size() < 2)
        outcome.unexpected = {EINVAL, text::kEmptyVerifier};
    else
        text.chop(2); // the CR LF that line reading added
    // Returning here leaves the folder's permissions alone: access is tightened only after the
    // password has proved right. A text too short to chop also ends here, as it cannot equal the
    // check text.
    if (text != PasswordCheckText) {
        outcome.fault = Fault::WrongPassword;
        return outcome;
    }
    // A vault others can read gives them the password: it becomes private.
    m_folderLeftOpen = TightenVaultAccess(m_state.DataPath);
    return outcome;
}

// Looks at the fields alone and not at the disk. The first check that fails decides the message,
// so a blank password is reported as such even if the confirmation differs too.
Outcome VaultService::checkSetupFields(const QString &password, const QString &confirmation,
                                       const QString &path) {
    if (BlankAfterTrimming(password))
        return Outcome::failed(Fault::NoPassword);
    if (password != confirmation)
        return Outcome::failed(Fault::ConfirmationDiffers);
    if (password.size() < kMinPasswordLength)
        return Outcome::failed(Fault::PasswordTooShort);
    if (const QString refused = PasswordCharacterRefusal(password); !refused.isEmpty())
        return Outcome::failed(Fault::BadPasswordCharacter, refused);
    if (path.size() < kMinDataPathLength)
        return Outcome::failed(Fault::PathTooShort);
    return {};
}

Outcome VaultService::checkNewPassword(const QString &password, const QString &confirmation) {
    if (BlankAfterTrimming(password))
        return Outcome::failed(Fault::NoPassword);
    if (password != confirmation)
        return Outcome::failed(Fault::ConfirmationDiffers);
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two towards the minimum.
    if (password.size() < kMinPasswordLength)
        return Outcome::failed(Fault::PasswordTooShort);
    return {};
}

QString VaultService::withSeparator(const QString &path) {
    // "/data" gains a separator; a path that has one already comes back unchanged, so a second
    // call adds nothing.
    return EndsWithSeparator(path) ? path : path + Separator();
}

Outcome VaultService::checkNewVault(const QString &path, const QString &password) const {
    if (const QString refused = NewVaultRefusal(path, password); !refused.isEmpty())
        return Outcome::failed(Fault::SetupRefused, refused);
    if (const LockHolder holder = VaultLockHolder(path); holder.held)
        return Outcome::failed(Fault::InUse, VaultInUseText(path, holder));
    // Checked last, so PathMissing tells the caller that nothing else stood against the vault and
    // only the folder has to be made, for which there is makeDirectory().
    if (!PathExists(path))
        return Outcome::failed(Fault::PathMissing);
    return {};
}

Outcome VaultService::makeDirectory(const QString &path) {
    // A folder that is there already is a success, though it was not made private here; create()
    // closes it once the vault is set up.
    if (CreatePrivateDirectory(path).ok || QFileInfo(path).isDir())
        return {};
    return Outcome::failed(Fault::DirectoryFailed, WhyNoDirectory(path));
}

Outcome VaultService::create(const QString &path, const QString &password,
                             bool overUnreadableSettings) {
    const CreateVaultResult created =
        CreateVault(m_state, path, password, m_settingsFile, overUnreadableSettings);
    switch (created.outcome) {
    case CreateVaultOutcome::Ok:
        // A folder that was there already is closed at once, as a new one is.
        TightenVaultAccess(path);
        return {};
    case CreateVaultOutcome::CipherFailed:
        return Outcome::failed(Fault::CipherFailed, created.description);
    case CreateVaultOutcome::WriteFailed:
        return Outcome::failed(Fault::WriteFailed, created.description);
    }
    // Reached only by a value outside the cases above. It is reported as a failure, so that a
    // setup is not taken for done without an Ok.
    return Outcome::failed(Fault::WriteFailed);
}

QString VaultService::vaultNamedBySettings() const {
    return VaultNamedBy(m_settingsFile);
}

Result<QStringList> VaultService::list(QStringList *linksLeftOut) const {
    const DocumentList listed = ListDocuments(m_state.DataPath);
    if (!listed.ok)
        return Outcome::failed(Fault::ReadFailed, listed.error);
    // The links are handed over only when the listing succeeded; after a failure the caller's list
    // keeps its old content. A null pointer means they are not wanted.
    if (linksLeftOut)
        *linksLeftOut = listed.links;
    return Result<QStringList>(listed.names);
}

bool VaultService::reachable(const QString &name) const {
    const QFileInfo info(pathOf(name));
    // A link whose target is gone still counts: exists() alone would answer false, though the name
    // is taken.
    return info.exists() || info.isSymLink();
}

QString VaultService::onDiskName(const QString &fileName) const {
    // The forms are tried in the order NameForms gives and the first one on disk wins. If there is
    // none, the name comes back unchanged, to be used for a new file.
    for (const QString &form : NameForms(fileName))
        if (AnythingAt(pathOf(form)))
            return form;
    return fileName;
}

Result<QString> VaultService::newName(const QString &given) const {
    const DocumentName name = CreatedDocumentName(given);
    if (!name.ok)
        return Outcome::failed(Fault::NameRefused, name.why);
    // If the document stands on disk in another form of the name, that form is used, so no second
    // file appears beside it. Success does not mean the name is free: an existing plain document
    // may be returned.
    const QString fileName = onDiskName(name.fileName);
    // A link or a device of that name is never written through or replaced.
    if (const QString refused = RefusedTarget(pathOf(fileName), WriteKind::VaultFile);
        !refused.isEmpty())
        return Outcome::failed(Fault::NameRefused, refused);
    return Result<QString>(fileName);
}

Result<QString> VaultService::renamedName(const QString &given) const {
    const DocumentName name = RenamedDocumentName(given);
    if (!name.ok)
        return Outcome::failed(Fault::NameRefused, name.why);
    return Result<QString>(onDiskName(name.fileName));
}

Result<QString> VaultService::existingName(const QString &given) const {
    const DocumentName name = ExistingDocumentName(given);
    if (!name.ok)
        return Outcome::failed(Fault::NameRefused, name.why);
    // What Create (and import) made of the same words comes first, so that a
    // name finds the document it created; each in the forms a name may have
    // on disk. A link is no document.
    const DocumentName created = CreatedDocumentName(given);
    // The order of this list is the order of preference, as the loop below takes the first
    // candidate that is a regular file.
    QStringList candidates;
    if (created.ok)
        candidates << NameForms(created.fileName);
    candidates << NameForms(name.fileName) << NameForms(ExistingDocumentName(given).fileName);
    // Last come the words as typed, without and with the extension, for files whose names the
    // rules above would have changed. Words with a slash are left out, as they would lead to
    // another folder.
    for (const QString &raw : {given, given + text::kDocumentExtension})
        if (!raw.contains(QLatin1Char('/')))
            candidates << raw;
    for (const QString &candidate : candidates)
        if (IsPlainFile(pathOf(candidate)))
            return Result<QString>(candidate);
    // The message shows the name creating a document from the same words would have used, if they
    // make a valid name.
    return Outcome::failed(Fault::NotFound, created.ok ? created.fileName : name.fileName);
}

Result<bool> VaultService::exists(const QString &name) const {
    const ListingResult existing = ListEntries(pathOf(name), false);
    // A failed lookup is an error of its own and is not answered as "no such document".
    if (existing.failed)
        return Outcome::failed(Fault::ReadFailed, existing.error);
    return Result<bool>(existing.found);
}

Outcome VaultService::createEmpty(const QString &name) {
    // These two bytes are written as they are, not enciphered, and are the mark neverSaved() looks
    // for. The two must change together, or a new document would be handed to a cipher.
    const IoResult written = WriteFileAtomically(pathOf(name), QByteArrayLiteral("\r\n"));
    if (!written.ok)
        return Outcome::failed(Fault::WriteFailed, written.error);
    return {};
}

bool VaultService::neverSaved(const QString &path) {
    // The size is compared first, so that longer documents are not read just to answer this. A
    // file that cannot be read answers false and is left for the format's own reading to report.
    if (QFileInfo(path).size() != 2)
        return false;
    const ReadResult read = ReadWholeFile(path);
    return read.ok && read.bytes == QByteArrayLiteral("\r\n");
}

const DocumentFormat &VaultService::formatForNewDocuments() const {
    return *m_own;
}

// Chooses a format by the file's first bytes. A null result has two meanings: with `failure` set
// the path is a directory; with `failure` untouched no format knows the bytes, which read() and
// open() turn into Undecipherable.
const DocumentFormat *VaultService::formatOf(const QString &path, Outcome *failure) const {
    QFile file(path);
    QByteArray first;
    if (OpenToRead(file, path, ReadKind::VaultFile)) {
        first = file.read(DocumentFormat::kProbeBytes);
    } else if (QFileInfo(path).isDir()) {
        if (failure)
            *failure = Outcome::failed(Fault::ReadFailed, text::kIsADirectory);
        return nullptr;
    }
    // A file that cannot be opened goes to the vault's own form, whose
    // reading says why.
    if (!file.isOpen())
        return m_own;
    // The sealed format stands first in the list and so is asked before the digit one; the first
    // that recognises the bytes is taken.
    for (const auto &format : m_formats)
        if (format->recognises(first))
            return format.get();
    return nullptr;
}

Outcome VaultService::read(const QString &path, const PieceSink &sink,
                           const PieceTransform &transform, TextEncoding *encoding) const {
    Outcome failure;
    const DocumentFormat *format = formatOf(path, &failure);
    if (!format)
        return failure.ok() ? Outcome::failed(Fault::Undecipherable) : failure;
    // Set before the content is read, so the caller has the encoding for a document never saved as
    // well, and also when the reading then fails.
    if (encoding)
        *encoding = format->encoding();
    // The document is empty to the user: success is returned and the sink gets no piece.
    if (neverSaved(path))
        return {};
    return format->read(path, sink, transform);
}

Result<OpenedDocument> VaultService::open(const QString &name) const {
    const QString path = pathOf(name);
    OpenedDocument document;
    // As it is read: a save asks before replacing what another program wrote.
    document.onDisk = StampOf(path);
    // When this is true, `plain` stays empty and no format reads the file; its two bytes are not
    // enciphered text.
    document.neverSaved = neverSaved(path);
    Outcome failure;
    const DocumentFormat *format = formatOf(path, &failure);
    if (!format)
        return failure.ok() ? Outcome::failed(Fault::Undecipherable) : failure;
    document.encoding = format->encoding();
    if (!document.neverSaved)
        if (const Outcome read = ReadWhole(*format, path, document.plain); !read.ok())
            return read;
    return Result<OpenedDocument>(std::move(document));
}

Outcome VaultService::save(const QString &path, const QString &text) const {
    const QByteArray bytes = formatForNewDocuments().encode(text);
    bool given = false;
    // The source is asked repeatedly: the first call hands over the whole text, the next says End.
    // `piece` is only a view of `bytes`, which therefore has to live until write() returns.
    return write(path, [&](QByteArrayView &piece) {
        if (given)
            return SourceStatus::End;
        piece = bytes;
        given = true;
        return SourceStatus::Piece;
    });
}

Outcome VaultService::write(const QString &path, const TextSource &source) const {
    // The form is the vault's own, whatever form a file already at `path` has.
    return formatForNewDocuments().write(path, source);
}

bool VaultService::wouldReplace(const QString &from, const QString &to) const {
    // A new name that denotes the selected document itself (the same name,
    // or one differing in case on a file system that ignores it) replaces
    // nothing.
    std::error_code error;
    // If the two cannot be compared, for instance because `to` does not exist, equivalent() gives
    // false and the answer here is true. So true alone does not prove that a document stands at
    // `to`.
    return !std::filesystem::equivalent(FsPath(pathOf(from)), FsPath(pathOf(to)), error);
}

Outcome VaultService::rename(const QString &from, const QString &to) {
    // One rename replaces the old document at once, so no moment is without
    // one of them.
    std::error_code error;
    // An existing `to` is replaced without a question, so a caller who wants to ask has to use
    // wouldReplace() first. With the error argument a failure is returned and not thrown.
    std::filesystem::rename(FsPath(pathOf(from)), FsPath(pathOf(to)), error);
    if (error)
        return Outcome::failed(Fault::RenameFailed, QString::fromStdString(error.message()));
    return {};
}

Outcome VaultService::remove(const QString &name) {
    QFile file(pathOf(name));
    if (!file.remove())
        return Outcome::failed(Fault::DeleteFailed, file.errorString());
    return {};
}

Result<QString> VaultService::storedForm(const QString &name) const {
    const QString path = pathOf(name);
    // A sealed document's bytes are no text: they are printed as Base64 lines.
    if (const DocumentFormat *format = formatOf(path);
        format && format->encoding() == TextEncoding::Utf8 && QFileInfo(path).isFile()) {
        // The size is checked before the file is read into memory; the division turns the limit
        // into whole megabytes for the message.
        if (QFileInfo(path).size() > kMaxTextFileBytes)
            return Outcome::failed(Fault::ReadFailed,
                                   text::FileTooLarge(kMaxTextFileBytes / (1024 * 1024), path));
        const ReadResult read = ReadWholeFile(path);
        if (!read.ok)
            return Outcome::failed(Fault::ReadFailed, read.error);
        const QByteArray encoded = read.bytes.toBase64();
        QString lines;
        // Cuts the text into lines of 76 characters, the last one as long as what is left: 100
        // bytes make 136 characters, so one line of 76 and one of 60, each ending in CR LF.
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            lines += QString::fromLatin1(encoded.mid(at, 76)) + text::CRLF;
        return Result<QString>(lines);
    }
    // All else goes this way, also a file no format recognises, since formatOf() then gives null.
    return ReadTextFile(path);
}

QByteArray VaultService::exportBytes(const QString &text) const {
    // The same plain bytes save() hands to write(), before any enciphering.
    return formatForNewDocuments().encode(text);
}

QString VaultService::unsavable(const QString &text) const {
    // The answer depends on the kind of vault, as the vault's own form decides which characters it
    // can hold.
    return formatForNewDocuments().unsavable(text);
}

QString VaultService::unsavableShown(const QString &characters) {
    // At most ten characters, counting a surrogate pair as one.
    QString shown;
    int count = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // Tested before a character is added, so exactly ten are shown without the ellipsis, and
        // an eleventh brings it in.
        if (count == 10)
            return shown + QStringLiteral("…");
        shown += characters[i];
        // The low half is taken in the same step, so a pair is not cut apart: ten pairs are 20
        // units and are all shown. A high half at the very end is added alone, without reading
        // past the string.
        if (characters[i].isHighSurrogate() && i + 1 < characters.size())
            shown += characters[++i];
        ++count;
    }
    return shown;
}

} // namespace vornak
