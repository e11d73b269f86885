// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault service: the documents, by name.
#include "core/vault/vault_service.h"

#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/text/codepage.h"
#include "core/vault/document_list.h"
#include "core/vault/document_names.h"
#include "core/vault/documents_watch.h"
#include "core/vault/text_pieces.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace vornak {
namespace {

// Whether nothing stands at `path` (a link to nowhere is something).
bool Gone(const QString &path) {
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

Outcome NotFound(const QString &path) {
    return Outcome::failed(Fault::NotFound, QFileInfo(path).fileName());
}

std::filesystem::path FsPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Whether anything at all stands at `path`, a link to nowhere included.
bool AnythingAt(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A regular file itself, not a link to one: a link is no document.
bool IsPlainFile(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Pieces in one encoding turned into the other on their way to a sink.
PieceTransform Conversion(TextEncoding from, TextEncoding to) {
    if (from == to)
        return nullptr;
    if (from == TextEncoding::CodePage)
        return [](QByteArrayView plain, QByteArray &out) { AppendUtf8(plain, out); };
    // The whole text of a sealed document comes as one piece.
    return [](QByteArrayView plain, QByteArray &out) {
        QString text = QString::fromUtf8(plain);
        out.append(ToCodePage(text));
        WipeString(text);
    };
}

} // namespace

QString VaultService::pathOf(const QString &name) const {
    const QString exact = m_state.DataPath + name;
    // Most names have one form only: no look at the disk for them.
    const QStringList forms = NameForms(name);
    if (forms.size() == 1 || AnythingAt(exact))
        return exact;
    for (const QString &form : forms)
        if (form != name && AnythingAt(m_state.DataPath + form))
            return m_state.DataPath + form;
    return exact;
}

Result<DocumentNames> VaultService::list(ListOrder order) const {
    if (order == ListOrder::AsStored) {
        DocumentNames listed;
        listed.names =
            ListFileNamesUnsorted(m_state.DataPath, text::kDocumentPattern, true, &listed.links);
        return Result<DocumentNames>(std::move(listed));
    }
    return ListDocuments(m_state.DataPath);
}

ListedDocument VaultService::describe(const QString &name) const {
    ListedDocument listed;
    listed.name = name;
    QString stem, extension;
    if (const std::optional<ConflictMark> mark = ParseConflictName(name, &stem, &extension)) {
        listed.copyOf = stem + extension;
        listed.mark = *mark;
    }
    return listed;
}

Result<std::vector<ListedDocument>> VaultService::documents(ListOrder order,
                                                            QStringList *linksLeftOut) const {
    Result<DocumentNames> names = list(order);
    if (!names.ok())
        return Outcome(names);
    if (linksLeftOut)
        *linksLeftOut = std::move(names.value.links);
    std::vector<ListedDocument> listed;
    listed.reserve(size_t(names.value.names.size()));
    bool copies = false;
    for (const QString &name : std::as_const(names.value.names)) {
        listed.push_back(describe(name));
        copies = copies || listed.back().isCopy();
    }
    // Without copies the names are in the list's order already.
    if (order == ListOrder::AsStored || !copies)
        return Result<std::vector<ListedDocument>>(std::move(listed));
    std::vector<NameOrder::Entry> entries;
    entries.reserve(listed.size());
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < qsizetype(listed.size()); ++i) {
        const ListedDocument &l = listed[size_t(i)];
        entries.push_back(l.isCopy() ? NameOrder::copyEntry(l.name, l.copyOf)
                                     : NameOrder::entry(l.name));
        at.insert(l.name, i);
    }
    std::vector<ListedDocument> sorted;
    sorted.reserve(listed.size());
    for (const NameOrder::Entry &entry : SortEntries(std::move(entries)))
        sorted.push_back(std::move(listed[size_t(at.value(entry.name))]));
    return Result<std::vector<ListedDocument>>(std::move(sorted));
}

std::unique_ptr<DocumentsWatch> VaultService::watchDocuments() const {
    return std::make_unique<DocumentsWatch>(m_state.DataPath);
}

bool VaultService::reachable(const QString &name) const {
    const QFileInfo info(pathOf(name));
    return info.exists() || info.isSymLink();
}

bool VaultService::occupied(const QString &name) const {
    return reachable(name);
}

qint64 VaultService::storedSize(const QString &name) const {
    return QFileInfo(pathOf(name)).size();
}

FileStamp VaultService::stamp(const QString &name) const {
    return StampOf(pathOf(name));
}

bool VaultService::changedOnDisk(const QString &name, const FileStamp &seen) const {
    const FileStamp now = stamp(name);
    // A missing document is written anew; a link is refused by the save.
    return now.exists && now != seen && CheckWriteTarget(pathOf(name), WriteKind::VaultFile).ok();
}

Result<QString> VaultService::createdName(const QString &given) {
    return CreatedDocumentName(given);
}

Result<QString> VaultService::listedName(const QString &given) {
    return ExistingDocumentName(given);
}

Result<QString> VaultService::newName(const QString &given) const {
    const Result<QString> name = createdName(given);
    if (!name.ok())
        return name;
    // A link or a device of that name is never written through or replaced.
    if (const Outcome refused = CheckWriteTarget(pathOf(name.value), WriteKind::VaultFile);
        !refused.ok())
        return Outcome::failed(Fault::NameRefused, refused.why);
    return name;
}

Result<QString> VaultService::renamedName(const QString &given) const {
    return RenamedDocumentName(given);
}

Result<QString> VaultService::existingName(const QString &given) const {
    const Result<QString> name = listedName(given);
    if (!name.ok())
        return name;
    // What Create (and import) made of the same words comes first, so that a
    // name finds the document it created; then the name as given, in the
    // forms a name may have on disk. A link is no document.
    const Result<QString> created = createdName(given);
    if (created.ok() && IsPlainFile(pathOf(created.value)))
        return created;
    if (IsPlainFile(pathOf(name.value)))
        return name;
    for (const QString &raw : {given, given + text::kDocumentExtension})
        if (!raw.contains(QLatin1Char('/')) && IsPlainFile(m_state.DataPath + raw))
            return Result<QString>(raw);
    return Outcome::failed(Fault::NotFound, created.ok() ? created.value : name.value);
}

Result<bool> VaultService::exists(const QString &name) const {
    return ListEntries(pathOf(name), false);
}

Outcome VaultService::createEmpty(const QString &name) {
    if (isUnlocked())
        if (const Outcome still = stillAsUnlocked(true); !still.ok())
            return still;
    return WriteFileAtomically(pathOf(name), QByteArrayLiteral("\r\n"));
}

const DocumentFormat *VaultService::formatOf(const QString &path, Outcome *failure) const {
    QFile file(path);
    QByteArray first;
    if (OpenToRead(file, path, ReadKind::VaultFile).ok()) {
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
    for (const auto &format : m_formats)
        if (format->recognises(first))
            return format.get();
    return nullptr;
}

Result<const DocumentFormat *> VaultService::readable(const QString &path) const {
    // A vault sealed since the login opens with its key, not the password.
    if (const Outcome still = stillAsUnlocked(false); !still.ok())
        return still;
    // Deleted meanwhile (another program, a sync engine): gone, not damaged.
    if (Gone(path))
        return NotFound(path);
    Outcome failure;
    const DocumentFormat *format = formatOf(path, &failure);
    if (!format)
        return failure.ok() ? Outcome::failed(Fault::Undecipherable) : failure;
    return Result<const DocumentFormat *>(format);
}

Result<OpenedDocument> VaultService::open(const QString &name) const {
    const QString path = pathOf(name);
    OpenedDocument document;
    // As it is read: a save asks before replacing what another program wrote.
    document.onDisk = StampOf(path);
    const Result<const DocumentFormat *> format = readable(path);
    if (!format.ok())
        return Outcome(format);
    document.kind = format.value->encoding();
    if (!NeverSaved(path)) {
        Result<QString> text = format.value->readText(path);
        if (!text.ok())
            return Outcome(text);
        document.text = SecretText(std::move(text.value));
    }
    return Result<OpenedDocument>(std::move(document));
}

Outcome VaultService::read(const QString &name, const PieceSink &sink,
                           TextEncoding encoding) const {
    const QString path = pathOf(name);
    const Result<const DocumentFormat *> format = readable(path);
    if (!format.ok())
        return format;
    if (NeverSaved(path))
        return {};
    DecipherOptions options;
    options.transform = Conversion(format.value->encoding(), encoding);
    return format.value->read(path, sink, options);
}

Outcome VaultService::search(const QString &name, const LineQuery &query, const FoundLine &found,
                             int threads, const std::function<bool()> &cancelled) const {
    const QString path = pathOf(name);
    const Result<const DocumentFormat *> format = readable(path);
    if (!format.ok())
        return format;
    if (NeverSaved(path))
        return {};
    return SearchDocument(*format.value, path, query, found, threads, cancelled);
}

Outcome VaultService::save(const QString &name, const QString &text) const {
    // Never the old form into a vault sealed meanwhile, never a retired key.
    if (const Outcome still = stillAsUnlocked(true); !still.ok())
        return still;
    QByteArray bytes = m_own->encode(text);
    const Outcome written = m_own->write(pathOf(name), OnePiece(bytes));
    WipeBytes(bytes);
    return written;
}

Outcome VaultService::write(const QString &name, const TextSource &source, TextEncoding encoding,
                            bool replace, IfExists ifExists) const {
    if (const Outcome still = stillAsUnlocked(true); !still.ok())
        return still;
    ConvertedSource converted(source, encoding, m_own->encoding(), replace);
    const Outcome written = m_own->write(pathOf(name), std::ref(converted), ifExists);
    if (!converted.refusal().ok())
        return converted.refusal();
    return written;
}

Outcome VaultService::exportDocument(const QString &name, const QString &target) const {
    // Opened with the first piece, so a document that fails at once is
    // reported as such whatever the target.
    AtomicFileWriter writer;
    bool opened = false;
    bool refused = false;
    auto open = [&] {
        opened = true;
        return writer.open(target, WriteKind::Export).ok();
    };
    const Outcome read = this->read(
        name,
        [&](QByteArrayView piece) {
            refused = !(opened || open()) || !writer.write(piece);
            return !refused;
        },
        m_own->encoding());
    if (!read.ok())
        return read;
    if (refused || !(opened || open()) || !writer.commit().ok())
        return Outcome::failed(Fault::WriteFailed, writer.error());
    return {};
}

bool VaultService::wouldReplace(const QString &from, const QString &to) const {
    // A new name that denotes the selected document itself (the same name,
    // or one differing in case on a file system that ignores it) replaces
    // nothing.
    std::error_code error;
    return !std::filesystem::equivalent(FsPath(pathOf(from)), FsPath(pathOf(to)), error);
}

Outcome VaultService::rename(const QString &from, const QString &to) {
    // One rename replaces the old document at once, so no moment is without
    // one of them.
    if (Gone(pathOf(from)))
        return NotFound(pathOf(from));
    std::error_code error;
    std::filesystem::rename(FsPath(pathOf(from)), FsPath(pathOf(to)), error);
    if (error)
        return Outcome::failed(Fault::RenameFailed, QString::fromStdString(error.message()));
    return {};
}

Outcome VaultService::remove(const QString &name) {
    if (Gone(pathOf(name)))
        return NotFound(pathOf(name));
    QFile file(pathOf(name));
    if (!file.remove())
        return Outcome::failed(Fault::DeleteFailed, file.errorString());
    return {};
}

Result<QString> VaultService::storedForm(const QString &name) const {
    const QString path = pathOf(name);
    if (Gone(path))
        return NotFound(path);
    // A sealed document's bytes are no text: they are printed as Base64 lines.
    if (const DocumentFormat *format = formatOf(path);
        format && format->encoding() == TextEncoding::Utf8 && QFileInfo(path).isFile()) {
        if (QFileInfo(path).size() > kMaxTextFileBytes)
            return Outcome::failed(Fault::ReadFailed,
                                   text::FileTooLarge(kMaxTextFileBytes / (1024 * 1024), path));
        const Result<QByteArray> read = ReadWholeFile(path);
        if (!read.ok())
            return Outcome(read);
        const QByteArray encoded = read.value.toBase64();
        QString lines;
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            lines += QString::fromLatin1(encoded.mid(at, 76)) + text::CRLF;
        return Result<QString>(lines);
    }
    return ReadTextFile(path);
}

Outcome VaultService::exportText(const QString &text, const QString &target) const {
    QByteArray bytes = m_own->encode(text);
    const Outcome written = WriteFileAtomically(target, bytes, WriteKind::Export);
    WipeBytes(bytes);
    return written;
}

Outcome VaultService::keepAside(const QString &path, QByteArrayView plain) const {
    if (!isUnlocked())
        return Outcome::failed(Fault::Locked, text::kVaultLocked);
    return m_own->write(path, OnePiece(plain));
}

Result<SecretBytes> VaultService::readAside(const QString &path) const {
    const Result<const DocumentFormat *> format = readable(path);
    if (!format.ok())
        return Outcome(format);
    return ReadWhole(*format.value, path);
}

Outcome VaultService::exportText(const QString &text, const QString &target,
                                 TextEncoding encoding) const {
    QByteArray bytes = encoding == TextEncoding::Utf8 ? text.toUtf8() : ToCodePage(text);
    const Outcome written = WriteFileAtomically(target, bytes, WriteKind::Export);
    WipeBytes(bytes);
    return written;
}

QString VaultService::unsavable(const QString &text) const {
    return m_own->unsavable(text);
}

QString VaultService::unsavable(const QString &text, TextEncoding encoding) {
    QString lost;
    if (encoding == TextEncoding::CodePage)
        ToCodePage(text, &lost);
    return lost;
}

QString VaultService::unsavableShown(const QString &characters) {
    // At most ten characters, counting a surrogate pair as one.
    QString shown;
    int count = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (count == 10)
            return shown + QStringLiteral("…");
        shown += characters[i];
        if (characters[i].isHighSurrogate() && i + 1 < characters.size())
            shown += characters[++i];
        ++count;
    }
    return shown;
}

} // namespace vornak
