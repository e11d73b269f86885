// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that read the vault: ls, show, export, check.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"

#include <unistd.h>

namespace vornak::cli {
namespace {

// The document `given` names, the password asked once the name and the
// document have passed.
struct Document {
    Exit status = Exit::Done;
    std::unique_ptr<Vault> vault;
    QString name;
};

Document FindDocument(const Arguments &arguments, const QString &given) {
    Document document;
    if (const Result<QString> name = VaultService::listedName(given); !name.ok()) {
        Report(text::BadDocumentName(given, name.why));
        document.status = Exit::Refused;
        return document;
    }
    document.vault = LocateVault(arguments.settingsFile);
    if ((document.status = document.vault->status) != Exit::Done)
        return document;
    const Result<QString> found = document.vault->service->existingName(given);
    if (!found.ok()) {
        Report(text::DocumentNotFound(found.why));
        document.status = Exit::FileError;
        return document;
    }
    document.name = found.value;
    document.status = UnlockVault(*document.vault);
    return document;
}

// What a document that could not be read gives the user.
Exit ReportUnread(const Outcome &read) {
    if (read.fault == Fault::Undecipherable)
        Report(DecodeFileText());
    else if (read.fault == Fault::Damaged)
        Report(read.why);
    else if (read.fault == Fault::VaultChanged)
        Report(text::kVaultChangedTryAgain);
    else if (read.fault == Fault::NotFound)
        Report(text::DocumentNotFound(read.why));
    else
        Report(ReadFailureText(read.why));
    return Exit::FileError;
}

Exit WriteToStandardOutput(const QByteArray &bytes) {
    if (!WriteAll(STDOUT_FILENO, bytes)) {
        Report(StandardOutput::failureText());
        return Exit::FileError;
    }
    return Exit::Done;
}

} // namespace

Exit RunLs(const Arguments &arguments) {
    const std::unique_ptr<Vault> vault = OpenVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    QStringList links;
    const Result<std::vector<ListedDocument>> list =
        vault->service->documents(ListOrder::AsListed, &links);
    if (!list.ok()) {
        Report(list.why);
        return Exit::FileError;
    }
    QByteArray out;
    for (const ListedDocument &listed : list.value) {
        // The name stays the first field, as scripts read it; a sync
        // engine's copy is marked after a tab.
        out += listed.name.toUtf8();
        if (listed.isCopy())
            out += '\t' + CopyMarkShown(listed.mark).toUtf8();
        out += '\n';
        if (!vault->service->reachable(listed.name))
            Report(text::UnreachableName(listed.name));
    }
    // The list window leaves them out as well; said so, as they are there.
    for (const QString &link : links)
        Report(text::LinkNotListed(link));
    return WriteToStandardOutput(out);
}

Exit RunShow(const Arguments &arguments) {
    // --raw: the Windows-1251 bytes of the text, as the user asks for them.
    const TextEncoding encoding =
        arguments.has(Switch::Raw) ? TextEncoding::CodePage : TextEncoding::Utf8;
    const Document document = FindDocument(arguments, arguments.positional[0]);
    if (document.status != Exit::Done)
        return document.status;
    StandardOutput out;
    bool refused = false;
    const Outcome read = document.vault->service->read(
        document.name,
        [&](QByteArrayView piece) {
            refused = !out.write(piece);
            return !refused;
        },
        encoding);
    if (!read.ok())
        return ReportUnread(read);
    if (refused || !out.finish()) {
        Report(StandardOutput::failureText());
        return Exit::FileError;
    }
    return Exit::Done;
}

Exit RunExport(const Arguments &arguments) {
    const Document document = FindDocument(arguments, arguments.positional[0]);
    if (document.status != Exit::Done)
        return document.status;
    const Outcome exported =
        document.vault->service->exportDocument(document.name, arguments.positional[1]);
    if (exported.fault == Fault::WriteFailed) {
        Report(text::kWriteFailed + text::CRLF2 + exported.why);
        return Exit::FileError;
    }
    if (!exported.ok())
        return ReportUnread(exported);
    return Exit::Done;
}

Exit RunCheck(const Arguments &arguments) {
    const std::unique_ptr<Vault> vault = OpenVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    return WriteToStandardOutput(text::kPasswordRight.toUtf8());
}

} // namespace vornak::cli
