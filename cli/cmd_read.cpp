// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that read the vault: ls, show, export, check.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/codepage.h"
#include "core/doclist.h"
#include "core/docname.h"
#include "core/docstream.h"
#include "core/fileio.h"
#include "core/messagebox.h"
#include "core/messages.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vornak::cli {
namespace {

// The document `given` names, the password asked once the name and the file
// have passed.
struct Document {
    Exit status = Exit::Done;
    std::unique_ptr<Vault> vault;
    QString path;
};

Document FindDocument(const Arguments &arguments, const QString &given) {
    Document document;
    if (const DocumentName name = ExistingDocumentName(given); !name.ok) {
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
    document.path = document.vault->service->pathOf(found.value);
    document.status = UnlockVault(*document.vault);
    return document;
}

// Deciphers the document onto `sink`, its pieces in UTF-8 unless `raw`; a
// failure of the sink is the caller's to report.
Exit Decipher(const Document &document, const PieceSink &sink, bool raw = true) {
    TextEncoding encoding = TextEncoding::CodePage;
    PieceTransform transform;
    if (!raw)
        transform = [&encoding](QByteArrayView plain, QByteArray &out) {
            if (encoding == TextEncoding::CodePage)
                AppendUtf8(plain, out);
            else
                out.append(plain);
        };
    const Outcome read = document.vault->service->read(document.path, sink, transform, &encoding);
    switch (read.fault) {
    case Fault::None:
        return Exit::Done;
    case Fault::Undecipherable:
        Report(DecodeFileText());
        return Exit::FileError;
    case Fault::Damaged:
        Report(read.why);
        return Exit::FileError;
    default:
        Report(ReadFailureText(read.why));
        return Exit::FileError;
    }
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
    const Result<QStringList> list = vault->service->list(&links);
    if (!list.ok()) {
        Report(list.why);
        return Exit::FileError;
    }
    QByteArray out;
    for (const QString &name : list.value) {
        out += name.toUtf8() + '\n';
        if (!vault->service->reachable(name))
            Report(text::UnreachableName(name));
    }
    // The list window leaves them out as well; said so, as they are there.
    for (const QString &link : links)
        Report(text::LinkNotListed(link));
    return WriteToStandardOutput(out);
}

Exit RunShow(const Arguments &arguments) {
    const bool raw = arguments.flags.contains(QStringLiteral("--raw"));
    const Document document = FindDocument(arguments, arguments.positional[0]);
    if (document.status != Exit::Done)
        return document.status;
    StandardOutput out;
    bool refused = false;
    const Exit status = Decipher(
        document,
        [&](QByteArrayView piece) {
            refused = !out.write(piece);
            return !refused;
        },
        raw);
    if (status == Exit::Done && (refused || !out.finish())) {
        Report(StandardOutput::failureText());
        return Exit::FileError;
    }
    return status;
}

Exit RunExport(const Arguments &arguments) {
    const Document document = FindDocument(arguments, arguments.positional[0]);
    if (document.status != Exit::Done)
        return document.status;
    // Opened with the first piece, so a document that fails at once is
    // reported as such whatever the target.
    AtomicFileWriter writer;
    bool opened = false;
    auto open = [&] {
        opened = true;
        return writer.open(arguments.positional[1], WriteKind::Export).ok;
    };
    bool refused = false;
    const Exit status = Decipher(document, [&](QByteArrayView piece) {
        refused = !(opened || open()) || !writer.write(piece);
        return !refused;
    });
    if (status != Exit::Done)
        return status;
    if (refused || !(opened || open()) || !writer.commit().ok) {
        Report(text::kWriteFailed + text::CRLF2 + writer.error());
        return Exit::FileError;
    }
    return Exit::Done;
}

Exit RunCheck(const Arguments &arguments) {
    const std::unique_ptr<Vault> vault = OpenVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return vault->status;
    return WriteToStandardOutput(text::kPasswordRight.toUtf8());
}

} // namespace vornak::cli
