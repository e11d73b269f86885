// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// import: a text file, or standard input, enciphered into a document.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "sealed_access.h"
#include "textinput.h"
#include "vaultaccess.h"

#include "core/codepage.h"
#include "core/docname.h"
#include "core/docstream.h"
#include "core/fileio.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/reports.h"
#include "core/vault_lock.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace vornak::cli {
namespace {

// The text as the document holds it: the input's bytes, or with --utf8 its
// characters in the code page. Characters the code page cannot hold (bytes
// that are not UTF-8 among them) refuse the text unless they may become "?";
// the whole input is read all the same, so the message names the first
// reason as it would for the whole text.
class ImportSource {
public:
    ImportSource(TextInput &input, bool utf8, bool replace)
        : m_input(input), m_utf8(utf8), m_replace(replace) {}

    // Whether the source failed because the text was refused (it said why).
    bool refusedText() const { return m_refusedText; }

    SourceStatus operator()(QByteArrayView &piece) {
        if (m_ended)
            return SourceStatus::End;
        QByteArrayView raw;
        if (!m_input.next(raw)) {
            if (!m_input.error().isEmpty()) {
                Report(ReadFailureText(m_input.error()));
                return SourceStatus::Failed;
            }
            m_ended = true;
            if (!m_utf8)
                return SourceStatus::End;
            m_converted.resize(0);
            m_converter.finish(m_converted);
            if (refused())
                return refuse();
            piece = m_converted;
            return SourceStatus::Piece;
        }
        if (!m_utf8) {
            piece = raw;
            return SourceStatus::Piece;
        }
        m_converted.resize(0);
        m_converter.append(raw, m_converted);
        // A text already refused is only read on, not enciphered.
        piece = refused() ? QByteArrayView() : QByteArrayView(m_converted);
        return SourceStatus::Piece;
    }

private:
    bool refused() const {
        return !m_replace &&
               (m_converter.invalidUtf8() || !m_converter.unrepresentable().isEmpty());
    }
    SourceStatus refuse() {
        if (m_converter.invalidUtf8())
            Report(text::kNotUtf8UseReplace);
        else
            Report(text::UnsavableUseReplace(
                VaultService::unsavableShown(m_converter.unrepresentable())));
        m_refusedText = true;
        return SourceStatus::Failed;
    }

    TextInput &m_input;
    const bool m_utf8;
    const bool m_replace;
    Utf8ToCodePage m_converter;
    QByteArray m_converted;
    bool m_ended = false;
    bool m_refusedText = false;
};

} // namespace

Exit RunImport(const Arguments &arguments) {
    const QString &given = arguments.positional[0];
    // A link or a device of that name is refused by the write itself.
    const DocumentName name = CreatedDocumentName(given);
    if (!name.ok) {
        Report(text::kCreateFailed + name.why);
        return Exit::Refused;
    }
    const std::unique_ptr<Vault> vault = LocateVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    // The name as it stands on disk when a document of that name is there in
    // another form of its characters: one document, not two that look alike.
    const QString fileName = vault->service->onDiskName(name.fileName);
    const QString target = vault->service->pathOf(fileName);
    // Any entry of that name counts, hidden ones too, so nothing is replaced unasked.
    const QFileInfo existing(target);
    if ((existing.exists() || existing.isSymLink()) &&
        !arguments.flags.contains(QStringLiteral("--force"))) {
        Report(text::DocumentExistsUseForce(fileName));
        return Exit::Refused;
    }

    TextInput input;
    const bool fromFile = arguments.positional.size() > 1;
    if (fromFile) {
        // A device such as /dev/zero never ends: reading it would fill the
        // disk. A named pipe ends with its writer and is read as usual. What
        // is read is the file that was checked, whatever replaces its name.
        const QString &source = arguments.positional[1];
        OpenedForReading opened = OpenForReading(source, ReadKind::ChosenOrPipe);
        if (!opened.ok) {
            Report(ReadFailureText(opened.error));
            return Exit::FileError;
        }
        // Opening a pipe waits for its writer: the user must know what for.
        if (opened.pipe)
            Report(text::ReadingFromPipe(source));
        QString error;
        if (!input.openFile(opened, source, error)) {
            Report(ReadFailureText(error));
            return Exit::FileError;
        }
    }
    if (UnlockVault(*vault) != Exit::Done)
        return vault->status;
    if (!fromFile) {
        if (isatty(STDIN_FILENO))
            Report(text::kTypeTextNow);
        QString error;
        if (!input.openStandardInput(TakeReadAhead(), error)) {
            Report(ReadFailureText(error));
            return Exit::FileError;
        }
    }

    // The program logged in to the vault would save over this text, or this
    // over its own. Held for the write alone, so a login waits a moment at most.
    VaultLock lock;
    if (const VaultLock::Result locked = lock.take(vault->dataPath());
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        Report(VaultInUseForToolText(vault->dataPath(), locked.holder));
        return Exit::Refused;
    }
    if (vault->service->isSealed())
        return ImportSealed(*vault, input, target,
                            arguments.flags.contains(QStringLiteral("--utf8")),
                            arguments.flags.contains(QStringLiteral("--replace")));
    // As EncipherBytes writes it, a piece at a time.
    ImportSource source(input, arguments.flags.contains(QStringLiteral("--utf8")),
                        arguments.flags.contains(QStringLiteral("--replace")));
    const Outcome written = vault->service->write(target, std::ref(source));
    if (written.fault == Fault::ReadFailed && written.why.isEmpty())
        return source.refusedText() ? Exit::Refused : Exit::FileError;
    if (!written.ok()) {
        ShowEncipherFailure(written);
        return Exit::FileError;
    }
    return Exit::Done;
}

} // namespace vornak::cli
