// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// import: a text file, or standard input, enciphered into a document.

#include "commands.h"

#include "console.h"
#include "password.h"
#include "textinput.h"
#include "vaultaccess.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace vornak::cli {

Exit RunImport(const Arguments &arguments) {
    const QString &given = arguments.positional[0];
    // A link or a device of that name is refused by the write itself.
    const Result<QString> name = VaultService::createdName(given);
    if (!name.ok()) {
        Report(text::kCreateFailed + name.why);
        return Exit::Refused;
    }
    const std::unique_ptr<Vault> vault = LocateVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    const bool force = arguments.has(Switch::Force);

    TextInput input;
    const bool fromFile = arguments.positional.size() > 1;
    if (fromFile) {
        // A device such as /dev/zero never ends: reading it would fill the
        // disk. A named pipe ends with its writer and is read as usual. What
        // is read is the file that was checked, whatever replaces its name.
        const QString &source = arguments.positional[1];
        Result<OpenedForReading> opened = OpenForReading(source, ReadKind::ChosenOrPipe);
        if (!opened.ok()) {
            Report(ReadFailureText(opened.why));
            return Exit::FileError;
        }
        // Opening a pipe waits for its writer: the user must know what for.
        if (opened.value.pipe)
            Report(text::ReadingFromPipe(source));
        if (const Outcome read = input.openFile(opened.value, source); !read.ok()) {
            Report(ReadFailureText(read.why));
            return Exit::FileError;
        }
    }
    if (UnlockVault(*vault) != Exit::Done)
        return vault->status;
    if (!fromFile) {
        if (isatty(STDIN_FILENO))
            Report(text::kTypeTextNow);
        if (const Outcome read = input.openStandardInput(TakeReadAhead()); !read.ok()) {
            Report(ReadFailureText(read.why));
            return Exit::FileError;
        }
    }

    // The program logged in to the vault would save over this text, or this
    // over its own. Held for the write alone, so a login waits a moment at most.
    VaultLock lock(LockProgram::Tool);
    if (const Exit locked = LockVault(lock, vault->dataPath(), arguments); locked != Exit::Done)
        return locked;
    // Asked under the lock, after the password: a document made meanwhile by
    // another program counts. Any entry of that name counts, hidden ones
    // too, so nothing is replaced unasked; the write itself links the new
    // document in only where nothing stands.
    if (!force && vault->service->occupied(name.value)) {
        Report(text::DocumentExistsUseForce(name.value));
        return Exit::Refused;
    }
    // The file's bytes as Windows-1251 unless the user says they are UTF-8.
    const TextEncoding encoding =
        arguments.has(Switch::Utf8) ? TextEncoding::Utf8 : TextEncoding::CodePage;
    const TextSource source = [&input](QByteArrayView &piece) {
        if (input.next(piece))
            return SourceStatus::Piece;
        return input.error().isEmpty() ? SourceStatus::End : SourceStatus::Failed;
    };
    const Outcome written =
        vault->service->write(name.value, source, encoding, arguments.has(Switch::Replace),
                              force ? IfExists::Replace : IfExists::Keep);
    switch (written.fault) {
    case Fault::None:
        return Exit::Done;
    case Fault::Exists:
        Report(text::DocumentExistsUseForce(name.value));
        return Exit::Refused;
    case Fault::VaultChanged:
        Report(text::kVaultChangedTryAgain);
        return Exit::Refused;
    case Fault::NotUtf8:
        Report(text::NotUtf8UseReplace(written.why));
        return Exit::Refused;
    case Fault::Unsavable:
        Report(text::UnsavableUseReplace(written.why));
        return Exit::Refused;
    case Fault::ReadFailed:
        if (written.why.isEmpty()) { // the text could not be read
            Report(ReadFailureText(input.error()));
            return Exit::FileError;
        }
        break;
    default:
        break;
    }
    ShowEncipherFailure(written);
    return Exit::FileError;
}

} // namespace vornak::cli
