// import: a text file, or standard input, enciphered into a document.

#include "commands.h"

#include "bigfiles.h"
#include "console.h"
#include "password.h"
#include "slices.h"
#include "vaultaccess.h"

#include "core/codepage.h"
#include "core/docname.h"
#include "core/fileio.h"
#include "core/messagebox.h"
#include "core/vault_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>
#include <unistd.h>

namespace vornak::cli {
namespace {

// At most ten characters, then "…", as the editor lists them.
QString FirstTen(const QString &characters) {
    const QList<uint> all = characters.toUcs4();
    if (all.size() <= 10)
        return characters;
    const QList<uint> ten = all.mid(0, 10);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ten.constData()), ten.size()) +
           QStringLiteral("…");
}

struct Converted {
    bool ok = false;
    QByteArray bytes;
};

// UTF-8 to the code page. Characters it cannot hold (bytes that are not
// UTF-8 among them) refuse the text unless they may become "?".
Converted FromUtf8(const QByteArray &utf8, bool replace) {
    QStringDecoder decoder(QStringConverter::Utf8); // skips a leading byte order mark
    const QString text = decoder.decode(utf8);
    QString unrepresentable;
    QByteArray bytes = ToCodePage(text, &unrepresentable);
    if (replace)
        return {true, std::move(bytes)};
    if (decoder.hasError()) {
        Report(QStringLiteral("Текст не в кодировке UTF-8. Чтобы заменить недопустимые байты "
                              "знаком «?», добавьте --replace."));
        return {false, {}};
    }
    if (!unrepresentable.isEmpty()) {
        Report(QStringLiteral("В тексте есть символы, которые нельзя сохранить: ") +
               FirstTen(unrepresentable) +
               QStringLiteral(". Чтобы заменить их знаком «?», добавьте --replace."));
        return {false, {}};
    }
    return {true, std::move(bytes)};
}

} // namespace

Exit RunImport(const Arguments &arguments) {
    const QString &given = arguments.positional[0];
    const DocumentName name = CreatedDocumentName(given);
    if (!name.ok) {
        Report(QStringLiteral("Ошибка при создании материала: ") + name.why);
        return Exit::Refused;
    }
    Vault vault = LocateVault(arguments.settingsFile);
    if (vault.status != Exit::Done)
        return vault.status;
    const QString target = vault.dataPath + name.fileName;
    // Any entry of that name counts, hidden ones too, so nothing is replaced unasked.
    const QFileInfo existing(target);
    if ((existing.exists() || existing.isSymLink()) &&
        !arguments.flags.contains(QStringLiteral("--force"))) {
        Report(QStringLiteral("Материал с именем %1 уже существует. Чтобы перезаписать его, "
                              "добавьте --force.")
                   .arg(name.fileName));
        return Exit::Refused;
    }

    ReadResult input;
    const bool fromFile = arguments.positional.size() > 1;
    if (fromFile) {
        // A device such as /dev/zero never ends: reading it would take all
        // memory. A named pipe ends with its writer and is read as usual.
        struct stat status;
        const QByteArray local = QFile::encodeName(arguments.positional[1]);
        if (::stat(local.constData(), &status) == 0 &&
            (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))) {
            Report(ReadFailureText(
                QStringLiteral("Это устройство, а не файл: %1").arg(arguments.positional[1])));
            return Exit::FileError;
        }
        // Opening a pipe waits for its writer: the user must know what for.
        if (::stat(local.constData(), &status) == 0 && S_ISFIFO(status.st_mode))
            Report(QStringLiteral("%1 - именованный канал: текст будет прочитан из него, когда "
                                  "в канал начнут писать.")
                       .arg(arguments.positional[1]));
        input = ReadWholeFile(arguments.positional[1]);
        if (!input.ok) {
            Report(ReadFailureText(input.error));
            return Exit::FileError;
        }
    }
    if (UnlockVault(vault) != Exit::Done)
        return vault.status;
    if (!fromFile) {
        if (isatty(STDIN_FILENO))
            Report(QStringLiteral("Введите текст; в конце - Ctrl+D в начале строки."));
        input = ReadRestOfInput();
        if (!input.ok) {
            Report(ReadFailureText(input.error));
            return Exit::FileError;
        }
    }

    if (arguments.flags.contains(QStringLiteral("--utf8"))) {
        Converted converted =
            FromUtf8(input.bytes, arguments.flags.contains(QStringLiteral("--replace")));
        if (!converted.ok)
            return Exit::Refused;
        input.bytes = std::move(converted.bytes);
    }
    // The program logged in to the vault would save over this text, or this
    // over its own. Held for the write alone, so a login waits a moment at most.
    VaultLock lock;
    if (const VaultLock::Result locked = lock.take(vault.dataPath);
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        Report(VaultInUseForToolText(vault.dataPath, locked.holder));
        return Exit::Refused;
    }
    // As EncipherBytes writes it, in slices on every processor.
    const IoResult written = WriteFileAtomicallyInPieces(
        target, PiecesOf(EncipherInSlices(input.bytes, ToCodePage(vault.password))));
    if (!written.ok) {
        Report(QStringLiteral("Ошибка при шифровании файла!") + CRLF2 + written.error);
        return Exit::FileError;
    }
    return Exit::Done;
}

} // namespace vornak::cli
