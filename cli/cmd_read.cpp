// The commands that read the vault: ls, show, export, check.

#include "commands.h"

#include "bigfiles.h"
#include "console.h"
#include "slices.h"
#include "vaultaccess.h"

#include "core/codepage.h"
#include "core/doclist.h"
#include "core/docname.h"
#include "core/fileio.h"
#include "core/messagebox.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vornak::cli {
namespace {

struct Plain {
    Exit status = Exit::Done;
    QList<QByteArray> pieces; // the text in order, deciphered in slices
};

QByteArray ToTerminal(const QByteArray &plain) {
    return FromCodePage(plain).toUtf8();
}

// The plain text of the document `given` names, the password asked once the
// name and the file have passed; each piece through `convert` when given.
Plain ReadDocument(const Arguments &arguments, const QString &given,
                   SliceConversion convert = nullptr) {
    const DocumentName name = ExistingDocumentName(given);
    if (!name.ok) {
        Report(QStringLiteral("Недопустимое имя материала «%1»: %2").arg(given, name.why));
        return {Exit::Refused, {}};
    }
    Vault vault = LocateVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return {vault.status, {}};
    const QString path = vault.dataPath + name.fileName;
    if (!QFileInfo(path).isFile()) {
        Report(QStringLiteral("Материал %1 не найден.").arg(name.fileName));
        return {Exit::FileError, {}};
    }
    if (UnlockVault(vault) != Exit::Done)
        return {vault.status, {}};

    MappedFile stored;
    const IoResult opened = stored.open(path);
    if (!opened.ok) {
        Report(ReadFailureText(opened.error));
        return {Exit::FileError, {}};
    }
    // A document created and never saved holds one empty line: an empty text.
    if (stored.bytes() == QByteArrayView("\r\n"))
        return {Exit::Done, {}};
    std::optional<QList<QByteArray>> plain =
        DecipherInSlices(stored.bytes(), ToCodePage(vault.password), convert);
    if (!plain) {
        Report(kDecodeFileText);
        return {Exit::FileError, {}};
    }
    return {Exit::Done, std::move(*plain)};
}

Exit WriteToStandardOutput(const QList<QByteArray> &pieces) {
    for (const QByteArray &piece : pieces) {
        if (!WriteAll(STDOUT_FILENO, piece)) {
            Report(QStringLiteral("Ошибка при записи на стандартный вывод: ") +
                   QString::fromLocal8Bit(std::strerror(errno)));
            return Exit::FileError;
        }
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
    return WriteToStandardOutput({out});
}

Exit RunShow(const Arguments &arguments) {
    const bool raw = arguments.flags.contains(QStringLiteral("--raw"));
    const Plain plain =
        ReadDocument(arguments, arguments.positional[0], raw ? nullptr : ToTerminal);
    if (plain.status != Exit::Done)
        return plain.status;
    return WriteToStandardOutput(plain.pieces);
}

Exit RunExport(const Arguments &arguments) {
    const Plain plain = ReadDocument(arguments, arguments.positional[0]);
    if (plain.status != Exit::Done)
        return plain.status;
    const IoResult written = WriteFileAtomicallyInPieces(arguments.positional[1],
                                                         PiecesOf(plain.pieces), WriteKind::Export);
    if (!written.ok) {
        Report(QStringLiteral(
                   "Ошибка при записи файла. Возможно, имя неверное или текст слишком большой.") +
               CRLF2 + written.error);
        return Exit::FileError;
    }
    return Exit::Done;
}

Exit RunCheck(const Arguments &arguments) {
    const Vault vault = OpenVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return vault.status;
    return WriteToStandardOutput({QStringLiteral("Пароль верен.\n").toUtf8()});
}

} // namespace vornak::cli
