// The commands that read the vault: ls, show, export, check.

#include "commands.h"

#include "console.h"
#include "sealed_access.h"
#include "vaultaccess.h"

#include "core/codepage.h"
#include "core/doclist.h"
#include "core/docname.h"
#include "core/docstream.h"
#include "core/fileio.h"
#include "core/messagebox.h"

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
    QString path;
    QByteArray key;
    bool neverSaved = false; // one empty line: an empty text
    bool sealedForm = false; // its header says sealed: opened with the vault key
    sealed::SealedVault keys;
};

Document FindDocument(const Arguments &arguments, const QString &given) {
    Document document;
    const DocumentName name = ExistingDocumentName(given);
    if (!name.ok) {
        Report(QStringLiteral("Недопустимое имя материала «%1»: %2").arg(given, name.why));
        document.status = Exit::Refused;
        return document;
    }
    Vault vault = LocateVault(arguments.settingsFile);
    if (vault.status != Exit::Done) {
        document.status = vault.status;
        return document;
    }
    document.path = vault.dataPath + name.fileName;
    const QFileInfo info(document.path);
    if (!info.isFile()) {
        Report(QStringLiteral("Материал %1 не найден.").arg(name.fileName));
        document.status = Exit::FileError;
        return document;
    }
    if (UnlockVault(vault) != Exit::Done) {
        document.status = vault.status;
        return document;
    }
    document.key = ToCodePage(vault.password);
    document.sealedForm = IsSealedDocument(document.path);
    document.keys = std::move(vault.sealedVault);
    if (info.size() == 2) {
        const ReadResult read = ReadWholeFile(document.path);
        document.neverSaved = read.ok && read.bytes == QByteArrayView("\r\n");
    }
    return document;
}

// Deciphers the document onto `sink`; a failure of the sink is the caller's
// to report.
Exit Decipher(const Document &document, const PieceSink &sink,
              const PieceTransform &transform = nullptr) {
    if (document.neverSaved)
        return Exit::Done;
    if (document.sealedForm)
        return ReadSealedDocument(document.path, document.keys, sink);
    DecipherOptions options;
    options.transform = transform;
    const StreamResult result = DecipherFile(document.path, document.key, sink, options);
    switch (result.outcome) {
    case StreamResult::Outcome::Done:
    case StreamResult::Outcome::Stopped:
        return Exit::Done;
    case StreamResult::Outcome::BadLine:
        Report(kDecodeFileText);
        return Exit::FileError;
    case StreamResult::Outcome::ReadFailed:
    case StreamResult::Outcome::WriteFailed:
        Report(ReadFailureText(result.error));
        return Exit::FileError;
    }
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
    Vault vault = OpenVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return vault.status;
    const DocumentList list = ListDocuments(vault.dataPath);
    if (!list.ok) {
        Report(list.error);
        return Exit::FileError;
    }
    QByteArray out;
    for (const QString &name : list.names)
        out += name.toUtf8() + '\n';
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
        raw ? PieceTransform() : PieceTransform(AppendUtf8));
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
        Report(QStringLiteral(
                   "Ошибка при записи файла. Возможно, имя неверное или текст слишком большой.") +
               CRLF2 + writer.error());
        return Exit::FileError;
    }
    return Exit::Done;
}

Exit RunCheck(const Arguments &arguments) {
    const Vault vault = OpenVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return vault.status;
    return WriteToStandardOutput(QStringLiteral("Пароль верен.\n").toUtf8());
}

} // namespace vornak::cli
