// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's texts: every message, title, name and caption of a control
// the program and vornak-cli show, each once, named for what it says. Texts
// made of parts are functions of those parts; texts of one shape (a file
// that could not be read, opened or made) are one function of what differs.
// scripts/check-texts.sh fails on a Russian text anywhere else in the
// program's code, and on one this file holds twice.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vornak::text {

// Inline variables: all source files that include this header share one object, and here they are
// initialized in the order they stand. A constant built from others, such as kIsADirectory, must
// stay below the ones it reads, or it would read them before they are constructed.
inline const QString CRLF = QStringLiteral("\r\n");
// The first pair ends the line and the second leaves an empty one, so what follows reads as a
// paragraph of its own.
inline const QString CRLF2 = QStringLiteral("\r\n\r\n");

// Names.
inline const QString kDocumentExtension = QStringLiteral(".vnk");
// Repeats the extension of kDocumentExtension as a file name pattern. The two literals do not
// refer to each other, so a change of one has to be made in both, and in the help texts that spell
// out ".vnk".
inline const QString kDocumentPattern = QStringLiteral("*.vnk");
inline const QString kProductName = QStringLiteral("Vornak");

// The buttons of boxes and dialogs.
inline const QString kOkButton = QStringLiteral("ОК");
inline const QString kCancelButton = QStringLiteral("Отмена");
inline const QString kRetryButton = QStringLiteral("Повтор");
inline const QString kYesButton = QStringLiteral("Да");
inline const QString kNoButton = QStringLiteral("Нет");

// Titles of boxes.
inline const QString kAppTitle = QStringLiteral("V O R N A K");
inline const QString kListTitle = QStringLiteral("Vornak");
inline const QString kEditorTitle = QStringLiteral("Vornak Editor");
inline const QString kCreateTitle = QStringLiteral("Создание нового файла");
inline const QString kDeleteTitle = QStringLiteral("Удаление");
inline const QString kRenameTitle = QStringLiteral("Переименовывание");
inline const QString kAboutTitle = QStringLiteral("О программе");
// The words mean "Security service"; nothing in them says that work is unsaved, so the text under
// this title has to say it.
inline const QString kUnsavedTitle = QStringLiteral("Служба безопасности");
inline const QString kEditorPrintTitle = QStringLiteral("Печать Vornak");
inline const QString kWriteFileTitle = QStringLiteral("Запись файла");
inline const QString kReadFileTitle = QStringLiteral("Чтение файла");
// Speaks of exporting only; a dialog for importing has kImportTitle.
inline const QString kFileDialogTitle = QStringLiteral("Экспорт файла");

// Start-up and login.
inline const QString kStartupFailed =
    QStringLiteral("Ошибка при запуске программы! Продолжение не возможно.");
// Ends with a colon and a space because UnexpectedError puts the number directly behind it.
inline const QString kUnexpectedError = QStringLiteral("Неожиданная ошибка: ");
// Number 13 with the description "x" gives "Неожиданная ошибка: 13", an empty line, then "x". The
// description is joined with +, so percent signs in it are not taken for placeholders.
inline QString UnexpectedError(int number, const QString &description) {
    return kUnexpectedError + QString::number(number) + CRLF2 + description;
}
// Ends with a period and a space, so another sentence can be appended as it is.
inline QString WrongPath(const QString &settingsFile) {
    return QStringLiteral("Указан неверный путь в файле ") + settingsFile + QStringLiteral(". ");
}
inline const QString kPasswordUndecodable =
    QStringLiteral("Ошибка при декодировании пароля. Убедитесь, что введенный пароль корректен!");
inline const QString kWrongPassword = QStringLiteral("Указан неверный пароль!");
// The file name general.ps is part of the literal, as in several help texts below, while
// DocumentsWithoutVerifier takes the name as a parameter. Renaming the file means editing each
// literal that spells it.
inline const QString kEmptyVerifier =
    QStringLiteral("Недопустимый аргумент: файл general.ps пуст.");
// The guillemets make a character visible that would otherwise be lost in the sentence: a space is
// shown as « ».
inline QString BadPasswordCharacter(const QString &character) {
    return QStringLiteral("Пароль содержит символ «%1», который нельзя использовать.")
        .arg(character);
}

// Both values go into one arg() call, which fills %1 and %2 in a single pass: a file name that
// itself holds "%2" is not mistaken for the place of the reason. The second paragraph promises
// that no new vault is made over the existing one, so code that shows this text must not go on to
// the setup.
inline QString SettingsUnreadable(const QString &settingsFile, const QString &reason) {
    return QStringLiteral("Файл настроек %1 не удается прочитать: %2").arg(settingsFile, reason) +
           CRLF2 +
           QStringLiteral("В нем записано, где лежит ваше хранилище, поэтому программа не "
                          "создаст новое хранилище поверх него. Исправьте файл или права "
                          "доступа к нему и запустите программу снова.");
}

// Setup.
inline const QString kNoPassword = QStringLiteral("Надо указать пароль.");
inline const QString kConfirmationDiffers =
    QStringLiteral("Вы ошиблись при наборе подтверждения пароля. Повторите ввод");
// Gives no least length. The number stands in kInitAbout ("longer than three characters"), so a
// changed limit has to be changed there.
inline const QString kPasswordTooShort =
    QStringLiteral("Вы ввели слишком короткий пароль. Для повышения безопасности всегда "
                   "используйте достаточно длинный пароль.");
inline const QString kPathTooShort =
    QStringLiteral("Требуется указать путь для хранения ваших данных.");
// A question for someone who can answer it; vornak-cli's counterpart, kPathMissingUseMkdir, names
// the option --mkdir instead.
inline const QString kCreatePathQuestion =
    QStringLiteral("Указанный путь отсутствует. Попытаться его создать?");
inline const QString kDirectoryFailed = QStringLiteral("Ошибка при создании директории!");
// Why the one directory of a new vault could not be made.
inline const QString kBadDirectoryName = QStringLiteral("Недопустимое имя каталога.");
// The path stands last with no period after it, so it can be copied from the message without a
// stray dot.
inline QString FileStandsThere(const QString &path) {
    return QStringLiteral("Под этим именем уже есть файл: %1").arg(path);
}
inline QString PathNotFound(const QString &path) {
    return QStringLiteral("Путь не найден: %1").arg(path);
}
// The path opens the sentence and keeps its own first letter; compare NotAFile, which has to raise
// its first letter itself.
inline QString NotADirectory(const QString &path) {
    return QStringLiteral("%1 не является каталогом.").arg(path);
}
inline QString DirectoryNotWritable(const QString &path) {
    return QStringLiteral("Нет доступа на запись в каталог %1.").arg(path);
}
inline QString DirectoryNotMade(const QString &path) {
    return QStringLiteral("Не удалось создать каталог %1.").arg(path);
}
inline const QString kConfigurationNotSaved = QStringLiteral("Не удалось сохранить конфигурацию!");
// Also the first paragraph of WriteFailed(), which adds the reason after an empty line.
inline const QString kSetupWriteFailed = QStringLiteral("Ошибка при записи необходимых данных.");

// Takes the offending characters and not the path, so the user sees what to replace.
inline QString PathOutsideCodePage(const QString &characters) {
    return QStringLiteral("В пути есть знаки, которых нет в кодировке Windows-1251: %1")
        .arg(characters);
}
// A middle piece. "Их" refers to the documents named by the sentence before it, so it makes no
// sense alone, and after its colon the text goes on in lower case, as both functions below do.
inline const QString kNewPasswordWontOpen = QStringLiteral("Новый пароль их не откроет: ");
// Two literals carry a %1 of their own. The arg() calls bind tighter than +, so each fills only
// the literal it follows, and the shared piece in between takes no part.
inline QString DocumentsWithoutVerifier(const QString &verifier) {
    return QStringLiteral("В этой папке уже есть материалы, но нет файла %1, которым "
                          "проверяется их пароль. ")
               .arg(verifier) +
           kNewPasswordWontOpen +
           QStringLiteral("верните %1 на место или выберите другую папку.").arg(verifier);
}
// Here the verifier exists but cannot be read, so the advice is to give access to it and not to
// put it back. The reason stands in parentheses and should bring no final period.
inline QString DocumentsWithUnreadableVerifier(const QString &verifier, const QString &reason) {
    return QStringLiteral("В этой папке уже есть материалы, но их файл %1 не удается "
                          "прочитать (%2). ")
               .arg(verifier, reason) +
           kNewPasswordWontOpen +
           QStringLiteral("откройте к нему доступ или выберите другую папку.");
}
// Unlike the two texts above, this one offers to enter the documents' own password, which makes
// sense only where the verifier is there and can be read.
inline const QString kDocumentsUnderAnotherPassword =
    QStringLiteral("В этой папке уже есть материалы, защищённые другим паролем. Введите их "
                   "пароль или выберите другую папку.");
// Folders that are not the vault's own: their access is never changed.
inline const QString kRootFolder = QStringLiteral("это корневой каталог системы");
// Like its neighbours, a clause for `why` in FolderNotVaultsOwn and FolderLeftOpen: lower case and
// no period, because those texts set a period right after it.
inline const QString kMountPointFolder =
    QStringLiteral("это точка монтирования, корень отдельной файловой системы");
inline const QString kSystemFolder = QStringLiteral("это системный каталог");
inline const QString kSharedFolder =
    QStringLiteral("это общий каталог, в который может писать любой пользователь");
// The same kind of clause, with the account's name already filled in, so the outer text receives a
// finished reason.
inline QString OtherAccountsFolder(const QString &account) {
    return QStringLiteral("этот каталог принадлежит другой учетной записи (%1)").arg(account);
}
// `path` has to end with the separator, because the suggested folder is written directly behind
// it: "/srv/data/" gives the example "/srv/data/vornak/", while "/srv/data" would give
// "/srv/datavornak/". A single arg() call fills both places of %1.
inline QString FolderNotVaultsOwn(const QString &path, const QString &why) {
    return QStringLiteral("Каталог %1 не может быть каталогом данных: %2. Программа закрывает "
                          "каталог данных от других пользователей, а этот каталог нужен не "
                          "только хранилищу. Создайте для хранилища отдельный каталог, "
                          "например %1vornak/.")
        .arg(path, why);
}
// A warning where FolderNotVaultsOwn is a refusal: it says that the access rights were left as
// they are. `mode` comes as ready text, so "755" is shown as "(права 755)".
inline QString FolderLeftOpen(const QString &path, const QString &why, const QString &mode) {
    return QStringLiteral("Права доступа к каталогу данных %1 не изменены: %2. Другие "
                          "пользователи могут видеть в нем ваши файлы (права %3). Перенесите "
                          "хранилище в отдельный каталог.")
        .arg(path, why, mode);
}
// The reason ends the text without a period of its own, as in VerifierDenied below.
inline QString DataDirectoryDenied(const QString &path, const QString &reason) {
    return QStringLiteral("Нет доступа к каталогу данных %1: %2").arg(path, reason);
}
inline QString VerifierDenied(const QString &path, const QString &reason) {
    return QStringLiteral("Нет доступа к файлу %1: %2").arg(path, reason);
}

// The cipher.
inline const QString kEncipherFailed = QStringLiteral("Ошибка при шифровании файла!");
// Also the first paragraph of DecipherUnreadable, so a rewording shows up there too.
inline const QString kDecipherFailed = QStringLiteral("Ошибка при декодировании файла!");
inline const QString kCheckPassword = QStringLiteral("Убедитесь в правильности пароля.");
inline const QString kNoKey = QStringLiteral("Пароль не задан: шифровать нечем.");
// For writing a document; kNoDocumentKey is the counterpart for reading. Neither has a final
// period.
inline const QString kNoVaultKey = QStringLiteral("Нет ключа хранилища для записи документа");
// A document asked for while the vault's keys are forgotten (freeze mode).
inline const QString kVaultLocked =
    QStringLiteral("Хранилище заперто: пароль не введен. Войдите снова.");
// The vault was sealed, or its password changed, on another computer (or by
// another program) since the login: nothing is written the old way.
inline const QString kVaultChangedElsewhere =
    QStringLiteral("Хранилище запечатано или пароль изменен на другом компьютере.");
// Built, like the two constants after it, from kVaultChangedElsewhere. That sentence ends at its
// period, so each continuation begins with a space.
inline const QString kVaultChangedLogInAgain =
    kVaultChangedElsewhere + QStringLiteral(" Введите пароль хранилища снова.");
// Promises that nothing was written and that the text is still in the editor, so code that shows
// it must neither save the document nor drop the editor's text.
inline const QString kVaultChangedNotSaved =
    kVaultChangedElsewhere +
    QStringLiteral(" Материал не сохранен: он был бы записан так, как хранилище было устроено до "
                   "этого. Текст остается в редакторе. Введите пароль хранилища снова и "
                   "сохраните материал.");
// "Nothing is written" holds only if the change is noticed before a command's first write.
inline const QString kVaultChangedTryAgain =
    kVaultChangedElsewhere + QStringLiteral(" Ничего не записано: повторите команду.");
// Files.
// What could not be done to a file: "Не удалось прочитать файл …".
inline QString FileNot(const QString &done, const QString &path) {
    // `done` is an infinitive such as kToCreate, since the sentence begins "Не удалось": with
    // "/tmp/a" it reads "Не удалось создать файл /tmp/a". A noun there would break the grammar.
    return QStringLiteral("Не удалось %1 файл %2").arg(done, path);
}
inline const QString kToOpen = QStringLiteral("открыть");
inline const QString kToRead = QStringLiteral("прочитать");
inline const QString kToCreate = QStringLiteral("создать");
// This and the next two functions only choose the verb, so the wording around it is kept in
// FileNot alone.
inline QString FileNotOpened(const QString &path) {
    return FileNot(kToOpen, path);
}
inline QString FileNotRead(const QString &path) {
    return FileNot(kToRead, path);
}
inline QString FileNotCreated(const QString &path) {
    return FileNot(kToCreate, path);
}
// Joined from finished pieces: the general sentence, an empty line, then the file sentence with
// the reason after a colon. The reason is appended after arg() has run, so percent signs in it
// stay as they are.
inline QString DecipherUnreadable(const QString &path, const QString &reason) {
    return kDecipherFailed + CRLF2 + FileNotRead(path) + QStringLiteral(": ") + reason;
}

// What stands where a file should: "это каталог, а не файл", and with the
// path, "Это каталог, а не файл: …".
inline const QString kDirectoryThing = QStringLiteral("каталог");
// These nouns are put into "это %1, а не файл". The sentence does not change with gender, so the
// feminine "символическая ссылка" fits as well as the masculine words.
inline const QString kDeviceThing = QStringLiteral("устройство");
inline const QString kSocketThing = QStringLiteral("сокет");
inline const QString kPipeThing = QStringLiteral("именованный канал");
inline const QString kLinkThing = QStringLiteral("символическая ссылка");
// Begins in lower case and has no period, so it can follow a colon or stand inside another
// sentence; the overload below makes a full sentence of it.
inline QString NotAFile(const QString &thing) {
    return QStringLiteral("это %1, а не файл").arg(thing);
}
inline QString NotAFile(const QString &thing, const QString &path) {
    QString said = NotAFile(thing) + QStringLiteral(": ") + path;
    // The text begins with "это" and so cannot be empty, which makes index 0 valid. Only this
    // letter changes; the path keeps its case.
    said[0] = said[0].toUpper();
    return said;
}
// Calls NotAFile while it is being initialized, and so needs kDirectoryThing constructed above it.
// The result is "это каталог, а не файл.", still in lower case but with a period.
inline const QString kIsADirectory = NotAFile(kDirectoryThing) + QStringLiteral(".");
inline QString BadName(const QString &path) {
    return QStringLiteral("Недопустимое имя: %1").arg(path);
}
inline QString NoAccessToDirectory(const QString &path) {
    return QStringLiteral("Нет доступа к каталогу %1").arg(path);
}
// Extends the sentence of NoAccessToDirectory by a colon and the reason, so the two texts cannot
// drift apart.
inline QString DirectoryDenied(const QString &path, const QString &reason) {
    return NoAccessToDirectory(path) + QStringLiteral(": ") + reason;
}
// Leaves out the word "файл", which FileNotRead has, and so also fits something that is not a
// plain file.
inline QString NotRead(const QString &path) {
    return QStringLiteral("Не удалось прочитать %1").arg(path);
}
inline const QString kStandardInputNotRead =
    QStringLiteral("Не удалось прочитать стандартный ввод");
// Ends with the path and no period, because NotARegularFileNotReplaced continues it with one.
inline QString NotARegularFile(const QString &path) {
    return QStringLiteral("Это не обычный файл: %1").arg(path);
}
// The chained calls fill the lowest-numbered placeholder first. Digits cannot bring in a new one,
// and the path goes in last, when no further call would look at a "%1" inside it. The limit is
// given in megabytes: kMaxTextFileBytes in storage.h would be 64.
inline QString FileTooLarge(qint64 megabytes, const QString &path) {
    return QStringLiteral("Файл больше %1 МБ: %2").arg(megabytes).arg(path);
}
// Why a file was not written.
inline QString NotARegularFileNotReplaced(const QString &path) {
    return NotARegularFile(path) + QStringLiteral(". Он не будет заменен.");
}
// Speaks of a file's name, while BadName leaves open what the name belongs to.
inline QString InvalidFileName(const QString &path) {
    return QStringLiteral("Недопустимое имя файла: %1").arg(path);
}
// The rule for writing; LinkInDataDirectoryNotRead has the one for reading. Both speak of links
// inside the data directory, so neither fits a link met elsewhere.
inline QString LinkInDataDirectoryNotWritten(const QString &path) {
    return QStringLiteral("«%1» - символическая ссылка. Запись через ссылку в каталоге данных "
                          "запрещена: она могла бы изменить файл вне хранилища.")
        .arg(path);
}
inline QString LinkInDataDirectoryNotRead(const QString &path) {
    return QStringLiteral("«%1» - символическая ссылка. Через ссылки в каталоге данных ничего не "
                          "читается: ссылка могла бы вести к файлу вне хранилища.")
        .arg(path);
}
// Promises that the file now standing under the name is neither read nor changed, so the operation
// has to end here.
inline QString FileSwapped(const QString &path) {
    return QStringLiteral("Файл %1 подменен другим, пока его открывали: он не будет ни прочитан, "
                          "ни изменен.")
        .arg(path);
}
// About writing: a named pipe that no process has open for reading has nowhere to put the data.
// ReadingFromPipe covers the other direction, where the wait is for a writer.
inline QString PipeWithoutReader(const QString &path) {
    return QStringLiteral("Именованный канал %1 никто не читает.").arg(path);
}
inline const QString kNotOpenForWriting = QStringLiteral("Файл не открыт для записи.");
inline const QString kWriteFailed =
    QStringLiteral("Ошибка при записи файла. Возможно, имя неверное или текст слишком большой.");
// DocumentUnreadable repeats this wording with a name and a reason added. They are separate
// literals, so a rewording has to be made in both.
inline const QString kReadFailed =
    QStringLiteral("Ошибка при чтении файла. Возможно, он поврежден или слишком большой.");
inline const QString kFileShrank = QStringLiteral("Файл стал короче, пока его читали.");

// The document list.
inline const QString kOneDocumentOpen =
    QStringLiteral("Один материал уже открыт. Чтобы открыть другой материал, сначала закройте "
                   "этот.");
// The user is told to leave the extension out, so ".vnk" has to be added to the answer.
// RenamePrompt and kSaveAsPrompt ask in the same way.
inline const QString kNewNamePrompt = QStringLiteral("Введите имя нового файла (без расширения)");
// The name gets a line to itself: "beta" gives three lines with "beta" as the second. A yes
// replaces a document, the case for which message_box.h has the buttons whose default is "Нет".
inline QString DocumentExistsQuestion(const QString &name) {
    return QStringLiteral("Материал с именем ") + CRLF + name + CRLF +
           QStringLiteral(" уже существует. Перезаписать?");
}
// Ends with a colon and a space; the reason is appended directly.
inline const QString kCreateFailed = QStringLiteral("Ошибка при создании материала: ");
inline const QString kNoFileChosen = QStringLiteral("Файл не выбран.");
inline const QString kChooseFile = QStringLiteral("Надо выбрать файл.");
// Differs from kChooseFile in its last character only, which makes it another text under the rule
// that this file holds none twice.
inline const QString kChooseFileFirst = QStringLiteral("Надо выбрать файл!");
// The space before the question mark keeps the mark from being read as part of the name. The name
// is joined and not passed to arg(), so any percent sign in it stays.
inline QString DeleteQuestion(const QString &name) {
    return QStringLiteral("Вы уверены, что хотите удалить этот материал:  ") + name +
           QStringLiteral(" ?");
}
inline const QString kDeleteFailed = QStringLiteral("Не удается удалить материал!");
// A document the list showed that another program (or a sync engine) has
// deleted meanwhile.
inline QString DocumentGone(const QString &name) {
    // Blames another program or the synchronization, so it must not be shown for a document that
    // this program deleted itself.
    return QStringLiteral("Материал %1 больше не существует: его удалила другая программа или "
                          "синхронизация.")
        .arg(name);
}
inline QString RenamePrompt(const QString &name) {
    return QStringLiteral("Вы переименовываете ") + name +
           QStringLiteral(". Введите новое имя без расширения:");
}
// Asks what DocumentExistsQuestion asks, without the name, which the user has just typed.
inline const QString kRenameExistsQuestion =
    QStringLiteral("Материал с таким именем уже существует. Перезаписать?");
inline const QString kRenameFailed =
    QStringLiteral("Ошибка при попытке переименовать выбранный файл. Возможно, новое имя "
                   "неверное.");
inline QString PrintQuestion(const QString &name) {
    return QStringLiteral("Вы уверены, что хотите вывести на печать файл ") + name +
           QStringLiteral("?");
}
inline const QString kExitQuestion = QStringLiteral("Вы уверены, что хотите выйти из программы?");

// The editor.
inline const QString kUnsavedQuestion =
    QStringLiteral("Текущая работа не сохранена. Сохранить сейчас?");
inline const QString kSaveFailed = QStringLiteral("Ошибка при сохранении файла!");
inline const QString kPrinterReady =
    QStringLiteral("Приведите в готовое состояние принтер и нажмите кнопку OK");
// The shared beginning of UnsavableQuestion and UnsavableUseReplace. Both put the characters right
// behind its colon and space, and a period after them.
inline const QString kUnsavableCharacters =
    QStringLiteral("В тексте есть символы, которые нельзя сохранить: ");
// With `shown` as "日" it reads "…нельзя сохранить: 日. Они будут заменены знаком «?». Сохранить?".
// A yes loses those characters in the saved document, so the question has to come before the
// write.
inline QString UnsavableQuestion(const QString &shown) {
    return kUnsavableCharacters + shown +
           QStringLiteral(". Они будут заменены знаком «?». Сохранить?");
}

// The second paragraph explains three answers, so the box needs Yes, No and Cancel. "Нет" is the
// answer that keeps both texts, which is why message_box.h has YesNoCancelDefaultNo for it. arg()
// fills the first literal only.
inline QString ChangedOnDiskQuestion(const QString &name) {
    return QStringLiteral("Материал %1 изменен на диске после того, как вы его открыли или "
                          "сохранили: его записала другая программа. Заменить его вашим текстом?")
               .arg(name) +
           CRLF2 +
           QStringLiteral("«Да» - заменить, «Нет» - сохранить ваш текст под новым именем и "
                          "оставить оба, «Отмена» - не сохранять.");
}
// There is no text on the disk left to lose here, so saving again only brings the document back.
inline const QString kDeletedOnDiskQuestion =
    QStringLiteral("Материал удален с диска (другой программой или синхронизацией). Сохранить "
                   "его снова?");
inline const QString kSaveAsPrompt =
    QStringLiteral("Введите имя, под которым сохранить ваш текст (без расширения):");
// "beta" becomes "beta (копия)". `base` has to come without its extension, or the mark would land
// behind it: "beta.vnk (копия)".
inline QString CopyName(const QString &base) {
    return base + QStringLiteral(" (копия)");
}
// Starts in lower case because it continues a sentence, for example after the colon in
// BadDocumentName, and brings its own period as the other refusals of a name do.
inline QString NameTakenChooseAnother(const QString &name) {
    return QStringLiteral("материал с именем %1 уже существует. Выберите другое имя.").arg(name);
}
// The short help of both windows (F1).
inline const QString kShortcutsHeading = QStringLiteral("Быстрые клавиши:");
// A line of both help lists, kept once so that they name the same keys.
inline const QString kSearchAllShortcut = QStringLiteral("CTRL+SHIFT+F поиск по всем материалам;");
// One entry is one line, and an empty QString leaves a blank line between groups. The list copies
// kShortcutsHeading and kSearchAllShortcut, so both must stand above it. The keys are only words
// here: nothing in this list binds them, so a changed shortcut needs its line changed as well.
inline const QStringList kEditorHelpLines = {
    QStringLiteral("Для работы с фрагментами текста следует"),
    QStringLiteral("использовать правую кнопку мыши."),
    QString(),
    kShortcutsHeading,
    QStringLiteral("CTRL+S сохранить текущий текст;"),
    QStringLiteral("CTRL+D вставка в начало текста текущей даты и текущего времени;"),
    QStringLiteral("CTRL+P печать текущего текста;"),
    QStringLiteral("F1 показ этой справки;"),
    QStringLiteral("CTRL+C копирование выделенного текста в буфер."),
    QStringLiteral("CTRL+V вставка текста из буфера."),
    QString(),
    QStringLiteral("Другие клавиши:"),
    QStringLiteral("CTRL+X вырезание выделенного текста в буфер;"),
    QStringLiteral("CTRL+A выделение всего текста;"),
    QStringLiteral("CTRL+Z отмена последнего изменения;"),
    QStringLiteral("CTRL+Y и CTRL+SHIFT+Z повтор отмененного изменения;"),
    QStringLiteral("CTRL+E экспорт текста в файл;"),
    QStringLiteral("CTRL+I импорт файла в конец текста;"),
    QStringLiteral("CTRL+F поиск в тексте;"),
    QStringLiteral("F3 и SHIFT+F3 следующее и предыдущее найденное место;"),
    QStringLiteral("CTRL+H замена найденного текста;"),
    QStringLiteral("ESC закрытие панели поиска и замены;"),
    kSearchAllShortcut,
    QStringLiteral("CTRL+PLUS и CTRL+MINUS крупнее и мельче шрифт, CTRL+0 шрифт стандартный;"),
    QStringLiteral("CTRL+SHIFT+L скрыть сейчас."),
};

// The search of all documents: its window's title, and the menu item of
// both windows that opens it.
inline const QString kSearchAllTitle = QStringLiteral("Поиск по всем материалам");
// Three periods mark a menu item that opens a window. kSearching uses the single character "…"
// instead, so a search for one spelling does not find the other.
inline const QString kSearchAllItem = kSearchAllTitle + QStringLiteral("...");
inline const QString kSearching = QStringLiteral("Поиск…");
// The number stands after a colon, so the noun before it need not agree with it: "найдено строк:
// 1" and "найдено строк: 5" are both right, while "1 строк" would not be. The other counts of this
// group use the same form.
inline QString FoundLines(int lines) {
    return QStringLiteral("найдено строк: %1").arg(lines);
}
// Begins with a capital and can open the status, while FoundLines begins in lower case to continue
// one. 12 lines in 3 documents give "Найдено строк: 12, в материалах: 3".
inline QString FoundInDocuments(int lines, int documents) {
    return QStringLiteral("Найдено строк: %1, в материалах: %2").arg(lines).arg(documents);
}
// A tail to append, hence the leading space; NotSearched, another tail, begins with a semicolon.
// Together: "Найдено строк: 1200, в материалах: 3 (показаны первые 1000); не удалось прочитать
// материалов: 2".
inline QString ShownFirst(int shown) {
    return QStringLiteral(" (показаны первые %1)").arg(shown);
}
inline QString NotSearched(int documents) {
    return QStringLiteral("; не удалось прочитать материалов: %1").arg(documents);
}
inline QString FoundLineTip(const QString &name, qsizetype line) {
    return QStringLiteral("%1, строка %2").arg(name).arg(line);
}

// A dialog that a freeze closed, said at the next login.
inline QString CancelledByFreeze(const QString &title) {
    // Says that the work in the window was dropped, so it fits only a dialog whose result was not
    // kept. `title` is that window's own title.
    return QStringLiteral("Режим заморозки закрыл окно «%1»: то, что в нем делалось, отменено. "
                          "Повторите это, если нужно.")
        .arg(title);
}

// The unsaved text a recovery copy kept, offered at the next login.
inline QString RecoveryQuestion(const QString &name, const QString &time) {
    // "Нет" deletes the recovered text and "Отмена" keeps it for the next login, so the two must
    // not be treated alike. UnattendedAnswer gives Cancel to a box with these three buttons, which
    // keeps the text when nobody is there. `time` comes as ready text.
    return QStringLiteral("Найден несохраненный текст материала «%1» от %2: программа была "
                          "закрыта, не сохранив его. Открыть этот текст?")
               .arg(name, time) +
           CRLF2 +
           QStringLiteral("«Да» - открыть его в редакторе, «Нет» - удалить его, «Отмена» - "
                          "спросить при следующем входе.");
}

// The list window's short help (F1).
inline const QStringList kListHelpLines = {
    kShortcutsHeading,
    QStringLiteral("ENTER открыть выбранный материал;"),
    QStringLiteral("CTRL+E открыть выбранный материал;"),
    QStringLiteral("CTRL+C создать новый материал;"),
    QStringLiteral("CTRL+R переименовать выбранный материал;"),
    QStringLiteral("CTRL+D удалить выбранный материал;"),
    QStringLiteral("CTRL+P печать выбранного материала;"),
    QStringLiteral("CTRL+K сравнить материал с его копией синхронизации;"),
    kSearchAllShortcut,
    QStringLiteral("CTRL+L прослушивание мелодии;"),
    QStringLiteral("CTRL+SHIFT+L скрыть сейчас;"),
    QStringLiteral("CTRL+A о программе;"),
    QStringLiteral("CTRL+X выход из программы;"),
    QStringLiteral("F1 показ этой справки."),
};

// The version, as the splash and the about box show it.
inline const QString kVersionWord = QStringLiteral("Версия ");
// The numbers are not padded: 1 and 5 give "Версия 1.5", not "1.05".
inline QString VersionLine(int major, int minor) {
    return kVersionWord + QStringLiteral("%1.%2").arg(major).arg(minor);
}
inline QString RevisionLine(int revision) {
    return QStringLiteral("Ревизия %1").arg(revision);
}

// The desktop program's command line, on its standard output and error.
inline const QString kProgramHelp =
    QStringLiteral("Использование: vornak [--help | --version]\n"
                   "\n"
                   "Vornak хранит личные текстовые материалы зашифрованными под одним паролем.\n"
                   "Файл настроек vornak.ini, который указывает на хранилище, программа ищет\n"
                   "в текущем каталоге: запускайте ее всегда из одного каталога (из меню - из\n"
                   "домашнего).\n"
                   "\n"
                   "  --help     показать эту справку и выйти\n"
                   "  --version  показать версию программы и ревизию исходного кода и выйти\n"
                   "\n"
                   "Параметры Qt (например, -platform offscreen) тоже принимаются.\n"
                   "Хранилище из терминала: vornak-cli. Подробно: man vornak.\n");
// An empty revision is shown as "неизвестна", so the second line is never left without a value.
// The text brings its own final newline, as output for a terminal.
inline QString ProgramVersion(const QString &version, const QString &sourceRevision) {
    return QStringLiteral("vornak %1\nРевизия исходного кода: %2\n")
        .arg(version, sourceRevision.isEmpty() ? QStringLiteral("неизвестна") : sourceRevision);
}
// Begins with the program's name and ends with a newline, since it is printed as it stands and no
// box adds a title. DisplayUnreachable and UnknownProgramOption have the same form.
inline const QString kNoDisplay =
    QStringLiteral("vornak: нет экрана для окон (не заданы DISPLAY и WAYLAND_DISPLAY); "
                   "хранилище из терминала - vornak-cli\n");
inline QString DisplayUnreachable(const QString &display) {
    return QStringLiteral("vornak: не удалось открыть экран %1; хранилище из терминала - "
                          "vornak-cli\n")
        .arg(display);
}
inline QString UnknownProgramOption(const QString &option) {
    return QStringLiteral("vornak: неизвестный параметр %1 (vornak --help - справка)\n")
        .arg(option);
}

// vornak-cli's help: the tool's, and each command's parts (the usage line,
// the option lists and the tool's list of commands are made from its
// command table).
inline QString CliUsage(const QString &arguments) {
    // `arguments` is everything after the options of the tool itself: "init КАТАЛОГ" for one
    // command, or kCliCommandWord where no command is chosen. The newline is included.
    return QStringLiteral("Использование: vornak-cli [--ini ФАЙЛ] %1\n").arg(arguments);
}
inline const QString kCliCommandWord = QStringLiteral("КОМАНДА ...");
inline const QString kCliAbout =
    QStringLiteral("Материалы хранилища Vornak из командной строки: те же файлы, что у программы.\n"
                   "Хранилище ищется так же, как его ищет программа: по файлу настроек vornak.ini\n"
                   "в текущем каталоге или по файлу, указанному в --ini.\n");
inline const QString kCliCommandsHeading = QStringLiteral("Команды:\n");
// Scripts depend on the exit codes listed here, so they must change together with the code that
// returns them. grep is an exception with meanings of its own in kGrepNotes, where 1 is "not
// found" and 2 is any error. The prompt «Пароль: » is quoted from kPasswordPrompt.
inline const QString kCliNotes = QStringLiteral(
    "Пароль спрашивается на терминале без отображения («Пароль: »). Если стандартный\n"
    "ввод не терминал, пароль - его первая строка. В командной строке и в переменных\n"
    "окружения пароль не передается.\n"
    "\n"
    "Код завершения: 0 - готово, 1 - отказ (неверный пароль, материал уже есть,\n"
    "недопустимое имя), 2 - ошибка в командной строке, 3 - файл не удалось\n"
    "прочитать или записать.\n"
    "\n"
    "Команды работают с хранилищами обоих видов: прежнего (general.ps) и\n"
    "запечатанного (vault.key).\n"
    "\n"
    "Справка по команде: vornak-cli КОМАНДА --help\n");

// The summaries are fragments in lower case without a period or newline, to stand beside a
// command's name. The longer descriptions are full sentences, broken into lines by hand and ended
// with a newline.
inline const QString kLsSummary = QStringLiteral("имена материалов, по одному в строке");
// Says that links are left out of the list and reported on the error stream; LinkNotListed is the
// text for that.
inline const QString kLsAbout =
    QStringLiteral("Выводит имена материалов (файлов *.vnk каталога данных, в любом регистре\n"
                   "расширения; скрытые файлы не показываются) по одному в строке, по алфавиту\n"
                   "без учета регистра, как их показывает список программы. Символическая ссылка\n"
                   "материалом не считается и в список не входит: о каждой сказано в потоке\n"
                   "ошибок.\n");

// Words in capitals stand for what the user puts in. The descriptions below refer to them by the
// same spelling, so a renamed argument has to be renamed there too.
inline const QString kDocumentNameArgument = QStringLiteral("ИМЯ");
inline const QString kShowSummary = QStringLiteral("текст материала на стандартный вывод");
inline const QString kShowAbout =
    QStringLiteral("Расшифровывает материал ИМЯ (с \".vnk\" или без) и выводит его текст на\n"
                   "стандартный вывод в UTF-8.\n");
// The option texts may hold a line break but do not end with one, and a continuation line has no
// indent of its own. Aligning it is left to the code that prints the list.
inline const QString kShowRawOption =
    QStringLiteral("вывести байты текста как они есть, в кодировке Windows-1251\n"
                   "(текст запечатанного материала и так в UTF-8)");

inline const QString kExportArguments = QStringLiteral("ИМЯ ФАЙЛ");
inline const QString kExportSummary = QStringLiteral("текст материала в файл, без шифрования");
// Promises that a failed export leaves the former file as it was, so the write has to replace the
// file as a whole, as WriteRaw in storage.h does, and not overwrite it in place.
inline const QString kExportAbout =
    QStringLiteral("Записывает расшифрованный текст материала ИМЯ в ФАЙЛ байт в байт\n"
                   "(Windows-1251, ничего не добавляя; запечатанный материал - в UTF-8, все\n"
                   "символы сохраняются). Прежний ФАЙЛ заменяется целиком:\n"
                   "при сбое он остается прежним.\n");

// Square brackets mark an argument that may be left out; the text is then read from standard
// input, after the line with the password.
inline const QString kImportArguments = QStringLiteral("ИМЯ [ФАЙЛ]");
inline const QString kImportSummary =
    QStringLiteral("текстовый файл (или стандартный ввод) в материал");
// The naming rules given here have their refusals further down, from kNameWithSlash on, so a
// changed rule touches both places. The last sentence means that "й" typed as "и" with a combining
// breve and the single character "й" name one document.
inline const QString kImportAbout =
    QStringLiteral("Шифрует текст из ФАЙЛА (без ФАЙЛА - со стандартного ввода, после строки\n"
                   "пароля) в материал ИМЯ. К имени, которое не оканчивается на \".vnk\",\n"
                   "добавляется \".vnk\". Имя не может содержать \"/\" или \"\\\", управляющие и\n"
                   "невидимые знаки форматирования (U+202E и подобные), начинаться с точки,\n"
                   "быть пустым, \".\" или \"..\". Имена сравниваются в одной форме Юникода\n"
                   "(NFC): \"й\" из двух знаков - то же имя, что \"й\" из одного.\n");
// A character without a place in Windows-1251 is a refusal by default, so nothing is lost unless
// the user also gives --replace.
inline const QString kImportUtf8Option =
    QStringLiteral("текст в UTF-8: перевести в Windows-1251; символы, которых в ней\n"
                   "нет, - отказ");
// Has an effect only beside --utf8; OptionNeedsOption has the wording for an option given without
// the one it needs.
inline const QString kImportReplaceOption =
    QStringLiteral("вместе с --utf8: заменить такие символы знаком \"?\"");
inline const QString kImportForceOption = QStringLiteral("заменить материал, если он уже есть");
// The condition in brackets matters: if the other program is still running, both would write to
// the vault and overwrite each other's text.
inline const QString kTakeLockOption =
    QStringLiteral("писать в хранилище, открытое на другом компьютере\n"
                   "(если программа там уже не работает)");
inline const QString kImportNotes = QStringLiteral(
    "Без --utf8 байты файла берутся как есть (Windows-1251).\n"
    "В запечатанном хранилище материал запечатывается; с --utf8 сохраняются все\n"
    "символы, а байты не в UTF-8 - отказ (с --replace они становятся \"\uFFFD\").\n");

// The dots allow several names and the brackets none at all, which means every document.
inline const QString kGrepArguments = QStringLiteral("ОБРАЗЕЦ [ИМЯ...]");
inline const QString kGrepSummary =
    QStringLiteral("строки материалов с образцом: имя:строка:текст");
// Names the same line ends that LineSplitter applies: "a\rb\r\nc" has three lines, so a hit in "c"
// is reported with the number 3.
inline const QString kGrepAbout =
    QStringLiteral("Ищет ОБРАЗЕЦ во всех материалах (или в названных ИМЕНАХ, с \".vnk\" или без)\n"
                   "и выводит каждую строку с ним как ИМЯ:НОМЕР:ТЕКСТ, в UTF-8, в порядке списка.\n"
                   "Строка кончается на LF, CR LF или одиночный CR, как ее показывает редактор.\n"
                   "Материалы расшифровываются в памяти, по нескольку сразу; расшифрованный\n"
                   "текст не пишется никуда, кроме стандартного вывода.\n");
// Folding case is not the same as joining letters: the table in linematch.cpp takes "Ё" to "ё" but
// leaves "ё" and "е" apart. The editor's search has kYoAsYeBox for that.
inline const QString kGrepIgnoreCaseOption =
    QStringLiteral("без учета регистра, и для русских букв (Ё и ё - одна буква, Е - другая)");
inline const QString kGrepNamesOnlyOption =
    QStringLiteral("только имена материалов, в которых образец есть");
inline const QString kGrepExpressionOption =
    QStringLiteral("ОБРАЗЕЦ - регулярное выражение (синтаксис Perl), а не просто строка");
// Everything after "--" is taken as an argument, which lets a pattern like "-x" through without
// being read as an option. The exit codes here replace the general ones in kCliNotes.
inline const QString kGrepNotes =
    QStringLiteral("Образец, начинающийся с \"-\", ставьте после \"--\".\n"
                   "Код завершения: 0 - найдено, 1 - не найдено, 2 - ошибка (неверный пароль,\n"
                   "материал не найден или не расшифровывается, неверное выражение).\n");

inline const QString kCheckSummary = QStringLiteral("только проверить пароль");
inline const QString kCheckAbout =
    QStringLiteral("Только проверяет пароль: код 0, если он верен, 1, если нет.\n");

inline const QString kInitArguments = QStringLiteral("КАТАЛОГ");
inline const QString kInitSummary = QStringLiteral("создать хранилище в каталоге");
// "Longer than three characters" means that four pass and three do not. The kinds of folder it
// refuses are those named by kRootFolder and the clauses after it, and the quoted prompts are
// kPasswordPrompt and kConfirmationPrompt, so these texts have to change together.
inline const QString kInitAbout =
    QStringLiteral("Создает хранилище, как при первом запуске программы: пароль спрашивается\n"
                   "дважды («Пароль: », «Подтверждение: »; со стандартного ввода - две строки)\n"
                   "и должен быть длиннее трех символов. Пароль хранилища прежнего\n"
                   "вида изменить позже будет нельзя (запечатанного - можно).\n"
                   "Файл настроек пишется в текущий каталог (vornak.ini) или в --ini ФАЙЛ.\n"
                   "Каталог, в котором уже есть хранилище (general.ps), не перезаписывается.\n"
                   "Каталог данных сразу становится доступен только владельцу, поэтому им не\n"
                   "может быть корень, точка монтирования, системный каталог (/etc, /home, /usr\n"
                   "и другие), общий для всех каталог или каталог другой учетной записи.\n"
                   "Все проверки проходят до того, как что-либо создается.\n");
inline const QString kInitSealedOption =
    QStringLiteral("создать запечатанное хранилище (файл ключа vault.key вместо\n"
                   "general.ps) в каталоге без материалов: пароль может содержать\n"
                   "любые символы, и его можно менять командой passwd");
// Makes one directory only: the parent must already be there, so a mistyped path does not leave a
// chain of new folders.
inline const QString kInitMkdirOption =
    QStringLiteral("создать КАТАЛОГ, если его нет (родительский каталог должен быть)");
// Concerns the settings file alone. A directory that already holds a vault is refused by
// VaultAlreadyInDirectory, which offers no option to go on.
inline const QString kInitForceOption =
    QStringLiteral("направить на новое хранилище файл настроек, который уже указывает\n"
                   "на другое, или заменить файл настроек, который не удается прочитать");

inline const QString kSealSummary = QStringLiteral("запечатать хранилище (пароль прежний)");
// The order described is what lets an interrupted run be finished: the key file comes first, then
// the documents one by one, and general.ps goes last. Removed earlier, it would be missing while
// documents of the former kind still need it.
inline const QString kSealAbout =
    QStringLiteral("Запечатывает хранилище под прежним паролем: проверяет пароль, записывает\n"
                   "файл ключа vault.key, переписывает каждый материал в запечатанном виде\n"
                   "(каждый заменяется целиком) и последним удаляет general.ps. Если работа\n"
                   "прервется, хранилище открывается тем же паролем, а повторный seal ее\n"
                   "закончит. На терминале показывает, сколько материалов готово.\n");
inline const QString kSealNotes =
    QStringLiteral("Прежние версии Vornak запечатанное хранилище не откроют. Копии материалов\n"
                   "прежнего вида в резервных копиях и на диске остаются такими, как были.\n");

inline const QString kPasswdSummary = QStringLiteral("изменить пароль запечатанного хранилища");
// Only the key file is rewritten, so the work does not grow with the number of documents. The
// three quoted prompts are those of OldPasswordPrompt, NewPasswordPrompt and
// NewPasswordAgainPrompt, and they are asked in this order; a reworded prompt has to be reworded
// here.
inline const QString kPasswdAbout =
    QStringLiteral("Меняет пароль запечатанного хранилища: спрашивает прежний пароль, затем\n"
                   "новый дважды («Прежний пароль: », «Новый пароль: », «Подтверждение: »;\n"
                   "со стандартного ввода - три строки). Переписывается только файл ключа,\n"
                   "целиком: материалы не меняются, и после сбоя хранилище открывает либо\n"
                   "прежний пароль, либо новый. Пароль хранилища прежнего вида изменить\n"
                   "нельзя: сначала запечатайте его командой seal.\n");

inline const QString kHelpArguments = QStringLiteral("[КОМАНДА]");
inline const QString kHelpSummary = QStringLiteral("эта справка или справка по команде");
inline const QString kHelpAbout =
    QStringLiteral("Выводит справку по vornak-cli, а с КОМАНДОЙ - справку по ней (то же, что\n"
                   "vornak-cli КОМАНДА --help).\n");

// vornak-cli's command line, when it is wrong; the hint goes under it.
inline QString CliHelpHint(const QString &command) {
    // An empty `command` means that none was recognized and gives the general hint; "ls" gives
    // "Справка: vornak-cli ls --help". No newline is included.
    return command.isEmpty() ? QStringLiteral("Справка: vornak-cli --help")
                             : QStringLiteral("Справка: vornak-cli %1 --help").arg(command);
}
inline const QString kNoCommand = QStringLiteral("Не указана команда.");
inline QString UnknownCommand(const QString &command) {
    return QStringLiteral("Неизвестная команда: %1").arg(command);
}
inline QString UnknownCommandOption(const QString &command, const QString &option) {
    return QStringLiteral("Неизвестный параметр команды %1: %2").arg(command, option);
}
// The number of a placeholder decides what goes in, not its place in the sentence: the option is
// %2 although it comes first. "import" and "--utf8" give "Параметр --utf8 команды import не
// принимает значения."
inline QString OptionTakesNoValue(const QString &command, const QString &option) {
    return QStringLiteral("Параметр %2 команды %1 не принимает значения.").arg(command, option);
}
inline QString TooFewArguments(const QString &command) {
    return QStringLiteral("Команде %1 не хватает аргументов.").arg(command);
}
inline QString TooManyArguments(const QString &command, const QString &extra) {
    return QStringLiteral("Лишние аргументы команды %1: %2").arg(command, extra);
}
// "--replace" and "--utf8" give "--replace действует только вместе с --utf8."
inline QString OptionNeedsOption(const QString &option, const QString &needed) {
    return QStringLiteral("%1 действует только вместе с %2.").arg(option, needed);
}
// For --ini as the last word of the command line; kSettingsFileNameEmpty is for a name that was
// given but has no characters.
inline const QString kSettingsFileNameMissing =
    QStringLiteral("После --ini нужно имя файла настроек.");
inline const QString kSettingsFileNameEmpty = QStringLiteral("Имя файла настроек пустое.");

// vornak-cli.
inline const QString kPasswordPrompt = QStringLiteral("Пароль: ");
// Ends with a colon and a space because the answer is typed on the same line. The windows' labels,
// kPasswordLabel and kConfirmationLabel, have no space at the end.
inline const QString kConfirmationPrompt = QStringLiteral("Подтверждение: ");
// Has to be printed before the pipe is read: reading waits until a writer appears, and without
// this line the tool would seem to hang.
inline QString ReadingFromPipe(const QString &path) {
    return QStringLiteral("%1 - именованный канал: текст будет прочитан из него, когда в канал "
                          "начнут писать.")
        .arg(path);
}
// The place matters: in the middle of a line Ctrl+D only hands over what has been typed so far,
// and at the start of a line it ends the input.
inline const QString kTypeTextNow =
    QStringLiteral("Введите текст; в конце - Ctrl+D в начале строки.");
inline QString SettingsFileMissing(const QString &settingsFile) {
    return QStringLiteral("Файл настроек %1 не найден. Создайте хранилище командой "
                          "«vornak-cli init КАТАЛОГ» или укажите файл: --ini ФАЙЛ.")
        .arg(settingsFile);
}
inline QString NoVaultThere(const QString &dataPath, const QString &verifier) {
    return QStringLiteral("В каталоге %1 нет файла %2: хранилище не создано. Создайте его "
                          "командой «vornak-cli init КАТАЛОГ».")
        .arg(dataPath, verifier);
}
// File names on Linux are bytes. One that is not valid UTF-8 does not survive the way through a
// QString and back, so the name shown may differ from the one on the disk and cannot be used to
// open the file.
inline QString UnreachableName(const QString &name) {
    return QStringLiteral("Имя файла %1 не в кодировке UTF-8: по этому имени материал не открыть. "
                          "Переименуйте файл средствами системы.")
        .arg(name);
}
// The counterpart in the list to LinkInDataDirectoryNotRead: the link is named once here instead
// of failing later when it is opened.
inline QString LinkNotListed(const QString &name) {
    return QStringLiteral("%1 - символическая ссылка, а не материал: через ссылки в каталоге "
                          "данных ничего не читается и не пишется, поэтому в списке ее нет. "
                          "Положите на ее место сам файл.")
        .arg(name);
}
inline const QString kNoPasswordTyped = QStringLiteral("Пароль не введен.");
// `why` is one of the refusals from kNameWithSlash on, or NameTakenChooseAnother. They begin in
// lower case and bring their own period, so none is added here.
inline QString BadDocumentName(const QString &given, const QString &why) {
    return QStringLiteral("Недопустимое имя материала «%1»: %2").arg(given, why);
}
// The pattern is the user's own and may well hold "%2"; filling both places in one pass leaves it
// as typed. LineMatcher::error() is the kind of reason meant here.
inline QString BadExpression(const QString &pattern, const QString &why) {
    return QStringLiteral("Неверное регулярное выражение «%1»: %2").arg(pattern, why);
}
inline QString DocumentNotFound(const QString &name) {
    return QStringLiteral("Материал %1 не найден.").arg(name);
}
// The tool cannot ask as DocumentExistsQuestion does, so it refuses and names the option that
// repeats the command with a yes.
inline QString DocumentExistsUseForce(const QString &name) {
    return QStringLiteral("Материал с именем %1 уже существует. Чтобы перезаписать его, "
                          "добавьте --force.")
        .arg(name);
}
inline QString SettingsPointElsewhere(const QString &settingsFile, const QString &current) {
    return QStringLiteral("Файл настроек %1 уже указывает на хранилище %2. Чтобы направить "
                          "его на новое хранилище, добавьте --force.")
        .arg(settingsFile, current);
}
// One program at a time on a vault: the program's message when another has
// it, and vornak-cli's when it must not write.
// Sealing a vault and changing its password, from the list.
inline const QString kSealTitle = QStringLiteral("Запечатывание хранилища");
// The line breaks are written into the literal instead of being joined from CRLF2, so the whole
// question is one piece. It names what cannot be taken back, namely that older copies of the
// program no longer open the vault, and so has to be asked before anything is written.
inline const QString kSealQuestion = QStringLiteral(
    "Хранилище будет запечатано: каждый материал перепишется под современным шифром, с тем же "
    "паролем, и пароль потом можно будет изменить. Символы вне Windows-1251 будут сохраняться."
    "\r\n\r\n"
    "Старые копии Vornak не смогут открыть запечатанное хранилище. Имена и размеры материалов "
    "останутся видны; незапечатанные копии материалов в резервных копиях и на других дисках "
    "останутся как были.\r\n\r\nЗапечатать хранилище?");
inline const QString kCloseDocumentFirst = QStringLiteral("Сначала закройте открытый материал.");
inline const QString kPasswordTitle = QStringLiteral("Изменение пароля");
// `file` is the file that shows a vault is there, general.ps or vault.key. No option is offered,
// because a new key would leave the documents already there unreadable.
inline QString VaultAlreadyInDirectory(const QString &path, const QString &file) {
    return QStringLiteral("В каталоге %1 уже есть хранилище (файл %2). Новое хранилище "
                          "сделало бы его материалы нечитаемыми: выберите другой каталог.")
        .arg(path, file);
}
// "Его" means the settings file, so this sentence has to follow one that names it, as
// SettingsUnreadable does.
inline const QString kUnreadableSettingsUseForce =
    QStringLiteral("Чтобы заменить его файлом нового хранилища, добавьте --force.");
inline const QString kPathMissingUseMkdir =
    QStringLiteral("Указанный путь отсутствует. Чтобы создать каталог, добавьте --mkdir.");
// A result for standard output, with its newline; the refusals around it have none.
inline QString VaultCreated(const QString &path, const QString &settingsFile) {
    return QStringLiteral("Хранилище создано: %1 (настройки: %2)\n").arg(path, settingsFile);
}
inline const QString kPasswordRight = QStringLiteral("Пароль верен.\n");
inline QString StandardOutputFailed(const QString &reason) {
    return QStringLiteral("Ошибка при записи на стандартный вывод: ") + reason;
}
// Names the encoding but neither the password nor the bytes that failed, so no part of the
// password appears on the screen.
inline QString PasswordOutsideTerminalEncoding(const QString &encoding) {
    return QStringLiteral("Пароль содержит байты, которых нет в кодировке терминала (%1). "
                          "Наберите его в этой кодировке.")
        .arg(encoding);
}
// `replacement`: the character the bad bytes would become ("?", or U+FFFD in
// a sealed vault).
inline QString NotUtf8UseReplace(const QString &replacement) {
    return QStringLiteral("Текст не в кодировке UTF-8. Чтобы заменить недопустимые байты знаком "
                          "«%1», добавьте --replace.")
        .arg(replacement);
}
inline QString UnsavableUseReplace(const QString &shown) {
    // Starts with the same words as UnsavableQuestion but ends in an option instead of a question.
    return kUnsavableCharacters + shown +
           QStringLiteral(". Чтобы заменить их знаком «?», добавьте --replace.");
}

// Sealed vaults: their key file, their documents, sealing and the password
// change, for vornak-cli and the windows alike.
inline QString WrongPassword() {
    // Gives the constant's words unchanged, so editing kWrongPassword is enough for both.
    return kWrongPassword;
}
// `why` is a clause such as kKeyFileChecksum, in lower case and without a period, because one
// follows it here. The advice is a backup copy, since the vault's documents cannot be opened
// without this file.
inline QString KeyFileDamaged(const QString &keyFile, const QString &why) {
    return QStringLiteral("Файл ключа %1 поврежден: %2. Без него материалы хранилища не открыть; "
                          "верните его из резервной копии.")
        .arg(keyFile, why);
}
// Why a key file counts as damaged.
inline const QString kKeyFileWithoutMagic =
    QStringLiteral("он не начинается строкой VORNAK-SEALED-KEY");
// The actual size comes first and the right one second: 100 and 120 give "в нём 100 байт вместо
// 120". Exchanged arguments would compile just as well.
inline QString KeyFileSize(qint64 size, qint64 expected) {
    return QStringLiteral("в нём %1 байт вместо %2").arg(size).arg(expected);
}
inline const QString kKeyFileChecksum = QStringLiteral("контрольная сумма не сходится");
// Why a sealed document does not open, as its reader finds it.
inline const QString kNoDocumentKey = QStringLiteral("Нет ключа хранилища для чтения документа");
// This and the reasons that follow begin with a capital, unlike the clauses for KeyFileDamaged, so
// they do not fit into the middle of that sentence.
inline const QString kNoSealedHeader = QStringLiteral("Документ не начинается с заголовка VNKS");
// `version` is what the document says and `known` what this program can read. Both are numbers, so
// the text put in by the first call cannot hold a placeholder for the second.
inline QString DocumentVersion(int version, int known) {
    return QStringLiteral("Документ записан в формате версии %1, а эта программа "
                          "знает только версию %2")
        .arg(version)
        .arg(known);
}
inline const QString kDocumentHeaderDamaged = QStringLiteral("Заголовок документа повреждён");
// A failed authenticity check does not tell what happened to the chunk, so the text lists the
// possible causes together and does not choose one.
inline QString ChunkNotAuthentic(int chunk) {
    return QStringLiteral("Блок %1 документа не прошёл проверку подлинности: он "
                          "изменён, переставлен, обрезан или из другого хранилища")
        .arg(chunk);
}
// For a document that stops cleanly after chunk `after` although none was marked as the last.
// CutInChunk is for one that stops inside a chunk.
inline QString NoLastChunk(int after) {
    return QStringLiteral("Документ обрезан: после блока %1 нет последнего блока").arg(after);
}
// The opposite of NoLastChunk: the last chunk was found, but the file goes on after it.
inline QString DataAfterLastChunk(int chunk) {
    return QStringLiteral("После последнего блока документа (%1) есть ещё данные").arg(chunk);
}
inline const QString kDataAfterEnd = QStringLiteral("Данные после конца документа");
// `size` is what was found and `header` what is needed at the least, so the first number is the
// smaller one.
inline QString ShorterThanHeader(qsizetype size, qsizetype header) {
    return QStringLiteral("Документ обрезан: в нём %1 байт, меньше заголовка (%2 байт)")
        .arg(size)
        .arg(header);
}
inline QString CutInChunk(int chunk) {
    return QStringLiteral("Документ обрезан посреди блока %1").arg(chunk);
}
inline const QString kNoChunkAfterHeader =
    QStringLiteral("Документ обрезан: после заголовка нет ни одного блока");
// A reason without a final period; KeyFileUnknownVersion is the message for the user, with the
// advice to update.
inline QString KeyFileVersion(int version, int known) {
    return QStringLiteral("Файл ключа записан в формате версии %1, а эта программа знает только "
                          "версию %2")
        .arg(version)
        .arg(known);
}
inline QString NoKeyFile(const QString &path) {
    return QStringLiteral("Нет файла ключа %1").arg(path);
}
// Why the password's check was not run, or a key could not be held.
inline const QString kNoLockedMemory = QStringLiteral("Не хватило защищённой памяти для ключа");
// The check did not run for lack of memory, so this says nothing about whether the password is
// right and must not be counted as a wrong one.
inline QString NoMemoryForTheCheck(quint64 megabytes) {
    return QStringLiteral("Не хватило памяти для проверки пароля (%1 МБ)").arg(megabytes);
}
inline const QString kLibraryDidNotStart =
    QStringLiteral("Библиотека шифрования libsodium не запустилась");
// Which bound a key file's limits pass.
inline QString MemoryBelowLeast(quint64 bytes, quint64 least) {
    // Given in bytes and not megabytes, because a value just outside the bound must still look
    // different from it: 8191 against 8192 would round to the same number.
    return QStringLiteral("Объём памяти %1 байт меньше наименьшего (%2 байт)")
        .arg(bytes)
        .arg(least);
}
inline QString MemoryAboveMost(quint64 bytes, quint64 most) {
    return QStringLiteral("Объём памяти %1 байт больше допустимого (%2 байт)").arg(bytes).arg(most);
}
// Counts passes where the two texts above count bytes. Both parameters have one type, so the
// compiler does not notice exchanged arguments.
inline QString PassesBelowLeast(quint64 passes, quint64 least) {
    return QStringLiteral("Число проходов %1 меньше %2").arg(passes).arg(least);
}
inline QString PassesAboveMost(quint64 passes, quint64 most) {
    return QStringLiteral("Число проходов %1 больше %2").arg(passes).arg(most);
}
// For the two values taken together: each may lie within its own bounds while passes times bytes
// is still too much work. That is why both factors are named.
inline QString CheckTooCostly(quint64 passes, quint64 bytes) {
    return QStringLiteral("Проверка пароля потребовала бы %1 проходов по %2 байт")
        .arg(passes)
        .arg(bytes);
}
// Says that the check was not run, so the bounds have to be tested before the password is checked:
// the values in the key file decide how much memory and time that check takes. `why` is one of the
// reasons above, set in parentheses.
inline QString KeyFileAbsurd(const QString &keyFile, const QString &why) {
    return QStringLiteral("Файл ключа %1 требует недопустимой проверки пароля (%2): он поврежден "
                          "или подменен, проверка не выполнялась.")
        .arg(keyFile, why);
}
// Asks for an update and not for a backup copy, as KeyFileDamaged does, so an unknown version has
// to be told apart from damage before either is shown.
inline QString KeyFileUnknownVersion(const QString &keyFile) {
    return QStringLiteral("Файл ключа %1 записан более новой версией Vornak: обновите программу.")
        .arg(keyFile);
}
inline QString KeyFileUnreadable(const QString &keyFile, const QString &why) {
    return QStringLiteral("Не удается прочитать файл ключа %1: %2").arg(keyFile, why);
}
// Takes reasons such as kLibraryDidNotStart or kNoLockedMemory, which have no final period; none
// is added here either.
inline QString LibraryFailed(const QString &why) {
    return QStringLiteral("Не удалось подготовить шифрование: %1").arg(why);
}
inline QString WriteFailed(const QString &why) {
    return kSetupWriteFailed + CRLF2 + why;
}
// Documents alone are enough for this refusal, even with no verifier or key file beside them: a
// new vault's key would not open them.
inline QString VaultAlreadyThere(const QString &dataPath) {
    return QStringLiteral("В каталоге %1 уже есть хранилище или материалы: запечатанное хранилище "
                          "создается в каталоге без них. Чтобы запечатать существующее "
                          "хранилище, используйте «vornak-cli seal».")
        .arg(dataPath);
}
inline QString NotSealed() {
    return QStringLiteral("Пароль хранилища этого вида изменить нельзя. Чтобы его можно было "
                          "менять, запечатайте хранилище: «vornak-cli seal».");
}
inline QString NoDigitVault(const QString &dataPath) {
    return QStringLiteral("В каталоге %1 нет ни файла general.ps, ни файла ключа: хранилище не "
                          "создано.")
        .arg(dataPath);
}
// Changing the password rewrites only the key file. Documents not yet sealed would go on needing
// the present password, so the sealing has to be finished first.
inline QString ConversionUnfinished() {
    return QStringLiteral("Хранилище запечатано не до конца: в нем еще есть материалы прежнего "
                          "вида, которые открывает только нынешний пароль. Сначала закончите "
                          "работу командой «vornak-cli seal».");
}
// Each entry is one finished line with the name and its reason. Entries are joined by newlines and
// none follows the last; an empty list would leave the heading alone, so there has to be at least
// one entry.
inline QString DocumentsNotConverted(const QStringList &namesAndReasons) {
    return QStringLiteral("Эти материалы не удалось запечатать, они остались прежними (файл "
                          "general.ps оставлен, пока они есть):\n") +
           namesAndReasons.join(QLatin1Char('\n'));
}
// A partial success: the documents are sealed and only the removal of the old verifier failed, so
// it must not be reported as a failed sealing.
inline QString VerifierNotRemoved(const QString &why) {
    return QStringLiteral("Материалы запечатаны, но файл general.ps удалить не удалось: %1")
        .arg(why);
}

inline const QString kDocumentNotUtf8 = QStringLiteral("Текст документа не в кодировке UTF-8");
inline QString DocumentDamaged(const QString &name) {
    return QStringLiteral("Материал %1 поврежден: файл изменен, обрезан или взят из другого "
                          "хранилища. Он не открывается.")
        .arg(name);
}
// Points to the password, while DocumentDamaged points to the file itself and says nothing of the
// password.
inline QString DocumentUndecipherable(const QString &name) {
    return QStringLiteral("Ошибка при декодировании файла %1! Убедитесь в правильности пароля.")
        .arg(name);
}
inline QString DocumentUnknownVersion(const QString &name) {
    return QStringLiteral("Материал %1 записан более новой версией Vornak: обновите программу.")
        .arg(name);
}
// The reason goes below an empty line that is part of the literal, and both values are filled in
// one pass.
inline QString DocumentUnreadable(const QString &name, const QString &why) {
    return QStringLiteral("Ошибка при чтении файла %1. Возможно, он поврежден или слишком "
                          "большой.\r\n\r\n%2")
        .arg(name, why);
}
// The document is not damaged: it belongs to a vault with a key, and the present one has none.
// Hence no advice to restore a copy.
inline QString DocumentNeedsVaultKey(const QString &name) {
    return QStringLiteral("Материал %1 запечатан, а хранилище нет: такой материал открывается "
                          "только в запечатанном хранилище.")
        .arg(name);
}
// The limit comes in bytes and is shown in whole megabytes, with any fraction dropped by the
// integer division: 67108864 gives 64, and 1572864, which is one and a half, gives 1.
inline QString TextTooLarge(qint64 limitBytes) {
    return QStringLiteral("Текст больше %1 МБ: такой материал не открыть.")
        .arg(limitBytes / (1024 * 1024));
}

inline QString OldPasswordPrompt() {
    return QStringLiteral("Прежний пароль: ");
}
inline QString NewPasswordPrompt() {
    return QStringLiteral("Новый пароль: ");
}
inline QString NewPasswordAgainPrompt() {
    // The same words as when a vault is created, so the help of init and of passwd can quote one
    // prompt.
    return kConfirmationPrompt;
}
inline QString PasswordChanged() {
    return QStringLiteral("Пароль изменен.\n");
}
// 3 and 10 give "Запечатано 3 из 10". Without a newline, the caller decides whether the next count
// replaces this one or goes below it.
inline QString SealProgress(int done, int total) {
    return QStringLiteral("Запечатано %1 из %2").arg(done).arg(total);
}
inline QString Sealed(const QString &dataPath, int converted) {
    return QStringLiteral("Хранилище %1 запечатано (материалов переписано: %2).\n")
        .arg(dataPath)
        .arg(converted);
}
// A result like Sealed, with its newline: sealing a vault that is already sealed is not an error.
inline QString NothingToSeal(const QString &dataPath) {
    return QStringLiteral("Хранилище %1 уже запечатано.\n").arg(dataPath);
}
inline QString SealedVaultCreated(const QString &dataPath, const QString &settingsFile) {
    return QStringLiteral("Запечатанное хранилище создано: %1 (настройки: %2)\n")
        .arg(dataPath, settingsFile);
}

// The list window's menu that sets how long the program may go without input.
inline const QString kIdleMenu = QStringLiteral("Заморозка при бездействии");
inline const QString kIdleNever = QStringLiteral("Никогда");
// "Через 5 минут" and so on.
inline QString IdleAfter(int minutes) {
    // "Минут" is right after 5 to 20 and after larger round tens such as 30 and 60; 1 would need
    // "минуту" and 2 "минуты". A new choice in the menu has to be a number that fits this form.
    return QStringLiteral("Через %1 минут").arg(minutes);
}
inline const QString kIdleWriteFailed =
    QStringLiteral("Не удалось записать настройку в файл vornak.ini.");
inline QString FontSizeRefused(int points) {
    return QStringLiteral("Недопустимый размер шрифта: %1.").arg(points);
}
// The abbreviation "мин." does not change with the number, so it also fits the values that
// IdleAfter could not word.
inline QString IdleTimeRefused(int minutes) {
    return QStringLiteral("Недопустимое время ожидания: %1 мин.").arg(minutes);
}
inline QString PermissionsNotChanged(const QString &path) {
    return QStringLiteral("Не удалось изменить права доступа к файлу %1").arg(path);
}

// The vault's lock: another program has the vault, here or on a computer
// that shares its folder.
inline QString VaultInUse(const QString &dataPath, qint64 pid) {
    return QStringLiteral("Хранилище %1 уже открыто в другой копии программы (процесс %2). С "
                          "одним хранилищем может работать только одна программа, иначе "
                          "сохраненный текст одной затрет текст другой. Закройте ту копию и "
                          "запустите программу снова.")
        .arg(dataPath)
        .arg(pid);
}
// The same state as in VaultInUse, told to the user of the tool: the advice is to repeat the
// command, not to start the program again.
inline QString VaultInUseForTool(const QString &dataPath, qint64 pid) {
    return QStringLiteral("Хранилище %1 открыто в программе Vornak (процесс %2). Пока она "
                          "работает, vornak-cli в него не пишет: закройте программу и повторите "
                          "команду.")
        .arg(dataPath)
        .arg(pid);
}
// Here the holder is the tool, which is expected to finish soon. The wait of two seconds is
// written out in words, so a changed waiting time has to be changed here too.
inline QString VaultBeingWrittenByTool(const QString &dataPath, qint64 pid) {
    return QStringLiteral("В хранилище %1 сейчас пишет vornak-cli (процесс %2) и не закончил за "
                          "две секунды. Повторите, когда он закончит.")
        .arg(dataPath)
        .arg(pid);
}
// "программа Vornak" or "vornak-cli"; the time a lock was taken, as shown.
inline QString LockProgramShown(bool tool) {
    return tool ? QStringLiteral("vornak-cli") : QStringLiteral("программа Vornak");
}
inline QString LockTimeShown(const QDateTime &time) {
    // The time is converted to the reader's zone first, since the lock may come from a computer in
    // another one: 10:30 UTC is shown as 13:30 where local time is three hours ahead.
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
// `program` and `since` are ready texts, as LockProgramShown and LockTimeShown give them. The four
// values are filled in one pass, so a "%3" in a host name stays as it is.
inline QString VaultOpenElsewhere(const QString &dataPath, const QString &host,
                                  const QString &program, const QString &since) {
    return QStringLiteral("Хранилище %1 открыто на компьютере «%2» (%3) с %4.")
        .arg(dataPath, host, program, since);
}
// A lock file that cannot be read names neither a host nor a program, so only the path and the
// time of its last change are left to show; `since` is that time, not the time the lock was taken.
inline QString VaultLockUnreadable(const QString &dataPath, const QString &lockFile,
                                   const QString &since) {
    return QStringLiteral("Хранилище %1 занято неизвестной программой: ее файл блокировки %2 "
                          "(изменен %3) не удается прочитать.")
        .arg(dataPath, lockFile, since);
}
// "С ним" means the vault, so this has to follow a text that names it, such as VaultOpenElsewhere
// or VaultLockUnreadable. A yes is right only if the other program has stopped, because two
// programs would overwrite each other's text.
inline const QString kOpenAnywayQuestion = QStringLiteral(
    "Если работать с ним и здесь, сохраненный текст одной программы затрет текст другой. Если "
    "та программа уже не работает (компьютер выключили или она завершилась аварийно), она не "
    "успела снять блокировку, и хранилище можно открыть здесь.\r\n\r\nОткрыть хранилище здесь?");
// The tool's counterpart of the question above. It begins with a space so that it can be appended
// directly to the same texts.
inline const QString kTakeLockHint =
    QStringLiteral(" Пока хранилище занято, vornak-cli в него не пишет. Если та программа уже не "
                   "работает, повторите команду с --take-lock.");
inline QString LockNotWritten(const QString &why) {
    return QStringLiteral("Не удалось записать файл блокировки хранилища: %1. Без него другая "
                          "программа могла бы работать с хранилищем одновременно с этой, и "
                          "сохраненный текст одной затер бы текст другой.")
        .arg(why);
}
// Says that the lock file has been made again, so it may be shown only after that has succeeded;
// LockNotWritten is for the case when it has not.
inline QString LockVanished(const QString &dataPath) {
    return QStringLiteral("Файл блокировки хранилища %1 удален другой программой или "
                          "синхронизацией. Он создан снова, чтобы другие программы видели, что "
                          "хранилище открыто здесь.")
        .arg(dataPath);
}
// Said to a program that already has the vault open, where VaultOpenElsewhere is said before
// opening. Both programs are at work now, so the advice is to close one, and there is no question
// to answer.
inline QString LockReplacedElsewhere(const QString &dataPath, const QString &host,
                                     const QString &program, const QString &since) {
    return QStringLiteral("Хранилище %1 открыто и на компьютере «%2» (%3) с %4: его файл "
                          "блокировки пришел на место файла этой программы (например, при "
                          "синхронизации). Закройте хранилище на одном из компьютеров, иначе "
                          "сохраненный текст одной программы затрет текст другой.")
        .arg(dataPath, host, program, since);
}
// "Он" means the lock file, which VaultLockUnreadable names in its last sentence; the leading
// space lets this go right behind it.
inline const QString kUnreadableLockReplacedOurs =
    QStringLiteral(" Он пришел на место файла блокировки этой программы (например, при "
                   "синхронизации). Закройте хранилище в другой программе, иначе сохраненный "
                   "текст одной затрет текст другой.");
inline QString LockReplacedHere(const QString &dataPath, qint64 pid) {
    return QStringLiteral("Хранилище %1 открыто и в другой программе на этом компьютере (процесс "
                          "%2): ее файл блокировки заменил файл этой программы. Закройте одну из "
                          "них, иначе сохраненный текст одной затрет текст другой.")
        .arg(dataPath)
        .arg(pid);
}
// The five minutes are the age at which other computers count a lock as left behind. They are
// written out in words, so a change of that time has to be made here too.
inline QString LockNotRenewed(const QString &dataPath, const QString &why) {
    return QStringLiteral("Не удалось обновить файл блокировки хранилища %1: %2. Другие "
                          "компьютеры через пять минут сочтут хранилище свободным.")
        .arg(dataPath, why);
}
// Something in the way of the lock file, by which a program tells whether
// another one has the vault.
inline const QString kLockIsNoFile = QStringLiteral("это не обычный файл");
// Like kLockIsNoFile, a clause for `what` in LockInTheWay; "его" refers to the lock file that text
// names first.
inline QString LockUnreadable(const QString &reason) {
    return QStringLiteral("его не удается прочитать (%1)").arg(reason);
}
// Ends without a period in the middle of its last sentence: kStartAgain or kRunAgain has to follow
// and brings the period, as in "удалите … и повторите команду." The file's name is needed twice,
// and one arg() call fills both places.
inline QString LockInTheWay(const QString &lockFile, const QString &what) {
    return QStringLiteral("Файл блокировки %1 не годится: %2. По этому файлу программа узнает, "
                          "не открыто ли хранилище в другой копии. Если Vornak с этим "
                          "хранилищем сейчас нигде не запущен, удалите %1")
        .arg(lockFile, what);
}
inline const QString kStartAgain = QStringLiteral(" и запустите программу снова.");
// For the tool, where kStartAgain is for the program. Both begin with a space and finish the
// sentence that LockInTheWay leaves open.
inline const QString kRunAgain = QStringLiteral(" и повторите команду.");

// A conflict copy a sync engine made, as the list and vornak-cli ls mark it.
inline const QString kConflictCopy = QStringLiteral("конфликт синхронизации");
inline const QString kCopyOfUnknownOrigin = QStringLiteral("копия");
inline QString ConflictCopyMark(bool byEngine, const QDateTime &made, bool dateOnly) {
    // Without a sync engine's mark the origin is unknown, so the time is not shown either, even if
    // a valid one was given.
    if (!byEngine)
        return kCopyOfUnknownOrigin;
    // An invalid QDateTime turns into an empty string, which would leave the mark ending in a
    // comma and a space.
    if (!made.isValid())
        return kConflictCopy;
    // With `dateOnly` the time of day is left out; otherwise a time that is not known would be
    // shown as if it were. Day 5 and month 3 are written with zeros, as "05.03.".
    return kConflictCopy + QStringLiteral(", ") +
           made.toString(dateOnly ? QStringLiteral("dd.MM.yyyy")
                                  : QStringLiteral("dd.MM.yyyy HH:mm"));
}
// A copy in the list, under its document: "beta.vnk — конфликт синхронизации, …".
inline QString CopyInList(const QString &document, const QString &mark) {
    // The four spaces indent the copy below its document. They and the mark are part of the text,
    // so a list entry made here is not a file name.
    return QStringLiteral("    %1 — %2").arg(document, mark);
}

// Comparing a conflict copy with its document, and keeping one or both.
inline QString CompareTitle(const QString &document) {
    return QStringLiteral("Сравнение: %1 и его копия").arg(document);
}
inline QString CompareDocumentLabel(const QString &document) {
    return QStringLiteral("Материал %1").arg(document);
}
// Replaces CompareDocumentLabel when only the copy is left, so an empty side of the comparison is
// not taken for an empty document.
inline QString CompareDocumentGoneLabel(const QString &document) {
    return QStringLiteral("Материал %1: его больше нет").arg(document);
}
// `mark` is made by ConflictCopyMark: a copy by a sync engine without a known time gives "Копия
// (конфликт синхронизации)".
inline QString CompareCopyLabel(const QString &mark) {
    return QStringLiteral("Копия (%1)").arg(mark);
}
inline const QString kCompareHint =
    QStringLiteral("Строки, которых нет в другом тексте, выделены цветом.");
// A yes deletes the copy and leaves the document alone; KeepCopyQuestion loses the document's text
// instead. Each names what disappears, because the two buttons are easy to confuse.
inline QString KeepDocumentQuestion(const QString &document) {
    return QStringLiteral("Копия будет удалена, материал %1 останется как есть. Удалить копию?")
        .arg(document);
}
inline QString KeepCopyQuestion(const QString &document) {
    return QStringLiteral("Текст материала %1 будет заменен текстом копии, а копия удалена. "
                          "Заменить?")
        .arg(document);
}
inline const QString kKeepCopyTitle = QStringLiteral("Замена материала");
inline const QString kCopyNamePrompt =
    QStringLiteral("Введите имя, под которым оставить текст копии (без расширения):");
inline const QString kCompareItem = QStringLiteral("Сравнить");
// "&" marks the letter after it as the access key. The five captions of this group use м, к, о, п
// and з, so no two of them share a key; a new caption needs a letter that is still free.
inline const QString kKeepDocumentButton = QStringLiteral("Оставить &материал");
inline const QString kKeepCopyButton = QStringLiteral("Оставить &копию");
inline const QString kKeepBothButton = QStringLiteral("Оставить &оба");
inline const QString kOpenCopyButton = QStringLiteral("Открыть копию для &правки");
inline const QString kCompareCloseButton = QStringLiteral("&Закрыть");
inline const QString kKeepDocumentTip = QStringLiteral("Удалить копию");
inline const QString kKeepCopyTip = QStringLiteral("Текст копии заменит текст материала");
inline const QString kKeepBothTip = QStringLiteral("Копия станет материалом под своим именем");
// Says that the texts are joined by hand: opening the copy neither changes the document nor
// removes the copy.
inline const QString kOpenCopyTip =
    QStringLiteral("Открыть копию в редакторе и объединить тексты вручную");
inline const QString kNoCopyToCompare =
    QStringLiteral("Выберите в списке копию материала, сделанную при синхронизации (она стоит "
                   "под ним), или материал, у которого есть такая копия.");

// The find bar's status.
inline const QString kFindNotFound = QStringLiteral("Не найдено");
// "Заменено: 3".
inline QString ReplacedCount(int count) {
    return QStringLiteral("Заменено: %1").arg(count);
}
// For a search that passed the end and went on from the beginning; kFindWrappedToEnd is for one
// going backwards past the beginning.
inline const QString kFindWrappedToStart = QStringLiteral("С начала");
inline const QString kFindWrappedToEnd = QStringLiteral("С конца");

inline const QString kImportTitle = QStringLiteral("Импорт файла");
inline QString ExportReplaceQuestion(const QString &fileName) {
    return QStringLiteral("Файл %1 уже существует. Заменить его?").arg(fileName);
}

// Closing while frozen: there is no password to save with.
inline const QString kFrozenNotSaved =
    QStringLiteral("Текст не сохранен: в режиме заморозки пароль не введен. Он остается в "
                   "редакторе и будет сохранен, когда вы войдете и сохраните его.");

// Why a document name is refused.
inline const QString kNameWithSlash =
    QStringLiteral("имя не может содержать знаки «/» и «\\»: материал оказался бы вне "
                   "каталога данных.");
// For ".vnk" typed alone: once the extension is taken off, nothing is left of the name.
inline const QString kNameOnlyExtension = QStringLiteral("имя пусто, кроме расширения «.vnk».");
// Both names exist in each directory, where they mean the directory itself and its parent, so they
// cannot name a file.
inline const QString kNameOfADirectory =
    QStringLiteral("имена «.» и «..» обозначают каталоги, а не материалы.");
inline const QString kNameWithControlCharacters =
    QStringLiteral("имя не может содержать управляющие символы (перевод строки, табуляцию и "
                   "подобные).");
// `codePoint` is the written form, such as "U+202E". The character itself would be invisible in
// the message or would even turn the order of the text around it.
inline QString NameWithFormatCharacter(const QString &codePoint) {
    return QStringLiteral("имя не может содержать невидимый знак форматирования %1: такие знаки "
                          "меняют вид имени или не видны вовсе, и одно имя выглядело бы как "
                          "другое.")
        .arg(codePoint);
}
// The listing tests in storage.h read these two characters as wildcards, so a document named "a*"
// would also be found wherever "ab" exists.
inline const QString kNameWithWildcards = QStringLiteral("имя не может содержать знаки «*» и «?».");
// The listing tests in storage.h leave out names that begin with a dot, so the document would be
// stored and then missing from the list.
inline const QString kNameStartsWithDot =
    QStringLiteral("имя не может начинаться с точки: такой материал не был бы виден в списке.");
// A document name that is nothing but spaces.
inline const QString kBlankName = QStringLiteral("имя не может состоять из одних пробелов.");

// What a screen reader calls the controls that have no label of their own.
inline const QString kDocumentListName = QStringLiteral("Список материалов");
inline const QString kDocumentTextName = QStringLiteral("Текст материала");

// The kind of a folder in the file dialogs' list.
inline const QString kFolder = QStringLiteral("Папка");

// The file dialogs' filters and the export's choice of encoding.
inline const QString kTextFiles = QStringLiteral("Текстовые файлы");
inline const QString kAllFiles = QStringLiteral("Все файлы");
inline const QString kEncodingLabel = QStringLiteral("Кодировка:");
inline const QString kPdfFiles = QStringLiteral("Документы PDF");

// Printing on a printer the user chooses, and into a PDF file.
inline const QString kPrint = QStringLiteral("Печать");
inline const QString kPrintToPdfTitle = QStringLiteral("Печать в PDF");

// Printing a long text.
inline const QString kPrintEllipsis = QStringLiteral("Печать...");

// Printing failures.
inline const QString kPrintFailed = QStringLiteral("Ошибка при попытке печати текста.");
// Quotes the button's caption, so it has to match kRetryButton, and the box that shows it needs a
// retry button.
inline const QString kPrintFixAndRetry = QStringLiteral("Устраните неполадку и нажмите 'Повтор'.");
inline const QString kErrorDescription = QStringLiteral("Описание ошибки: ");
// Two lines directly below each other, an empty line, then the description with `why` behind its
// colon. Joining keeps percent signs in a printer's message as they are.
inline QString PrintRetryQuestion(const QString &why) {
    return kPrintFailed + CRLF + kPrintFixAndRetry + CRLF2 + kErrorDescription + why;
}
inline const QString kPrinterRefusedJob = QStringLiteral("Принтер не принял задание.");
inline QString PrinterUnavailable(const QString &printer) {
    return QStringLiteral("Принтер %1 недоступен.").arg(printer);
}
inline QString PrinterNotReady(const QString &printer) {
    return QStringLiteral("Принтер %1 не готов к печати.").arg(printer);
}
inline const QString kNoDefaultPrinter = QStringLiteral("Принтер по умолчанию не установлен.");
inline const QString kNothingToPrint = QStringLiteral("Нет текста для печати.");

// The notice on the splash, the login screen and in the about box: the
// project itself and the year of this release. It names no web address: the
// project has none of its own.
inline const QString kMakerNotice = QStringLiteral("© 2026, разработчики Vornak");

// The about box's word on the licence: free to share and change under the
// GPL, no warranty, and where the licence's text is.
inline const QString kLicenceNotice =
    QStringLiteral("Свободная программа: её можно распространять и изменять\r\n"
                   "на условиях GNU General Public License версии 3 или\r\n"
                   "(по вашему выбору) любой более поздней версии.\r\n"
                   "Программа распространяется БЕЗ КАКИХ-ЛИБО ГАРАНТИЙ.\r\n"
                   "Текст лицензии: файл LICENSE исходных текстов,\r\n"
                   "в пакете - /usr/share/doc/vornak/copyright.");

// Captions of controls: buttons, labels, menus and their items, tips, and
// the names a screen reader gives controls. Those of more than one window
// first.
inline const QString kFindLabel = QStringLiteral("Найти:");
inline const QString kFind = QStringLiteral("Найти");
inline const QString kMatchCaseBox = QStringLiteral("Аа");
inline const QString kMatchCaseTip = QStringLiteral("С учётом регистра");
// The box makes the two letters equal for the search. grep in vornak-cli keeps them apart, as
// kGrepIgnoreCaseOption says, so the two searches can find different lines.
inline const QString kYoAsYeBox = QStringLiteral("ё = е");
inline const QString kYoAsYeTip = QStringLiteral("Искать «е» и «ё» как одну букву");
// The plain captions here have no "&". kOpenButton and its neighbours are separate constants
// because the mark is part of the text and would appear as a character where no access key is
// supported.
inline const QString kOpen = QStringLiteral("Открыть");
inline const QString kClose = QStringLiteral("Закрыть");
inline const QString kCreate = QStringLiteral("Создать");
inline const QString kRename = QStringLiteral("Переименовать");
inline const QString kDelete = QStringLiteral("Удалить");
inline const QString kSound = QStringLiteral("Звук");
inline const QString kPasswordLabel = QStringLiteral("Пароль:");
inline const QString kFileMenu = QStringLiteral("&Файл");
inline const QString kShortHelpItem = QStringLiteral("Кратко");

// The login.
inline const QString kEnterButton = QStringLiteral("Вход");
inline const QString kLoginWelcome =
    QStringLiteral("Добро пожаловать в Службу безопасности Vornak. Введите пароль.");
inline const QString kFrozenLabel = QStringLiteral("Режим Заморозки");

// The splash.
inline const QString kSplashMotto = QStringLiteral("Надёжно и тихо...");

// The setup of a new vault.
inline const QString kSetupWelcome = QStringLiteral("Добро пожаловать в службу Vornak!");
inline const QString kSetupPurpose = QStringLiteral(
    "Она позволит Вам хранить секретные данные, которые вы не хотите показывать другим людям.");
inline const QString kSetupPasswordHint =
    QStringLiteral("Для обеспечения начального уровня безопасности требуется указать пароль, при "
                   "вводе которого вы будете получать доступ к вашим данным.");
inline const QString kConfirmationLabel = QStringLiteral("Подтверждение:");
// True only for a vault of the former kind, as kInitAbout explains; the password of a sealed vault
// can be changed, so this warning does not belong to its setup.
inline const QString kPasswordIsForGood =
    QStringLiteral("Внимание! Изменить пароль позже будет нельзя!");
inline const QString kDataLocationLabel = QStringLiteral("Расположение будущих данных:");
// The user is told to give the file exactly this name, so vornak.wav in the text has to be the
// name the program looks for.
inline const QString kSetupSoundHint =
    QStringLiteral("Если вы хотите, чтобы при каждом запуке программы проигрывался какой-то "
                   "wav-файл, скопируйте его в эту директорию под именем vornak.wav");
inline const QString kReadyButton = QStringLiteral("Готово");
// The words of kCancelButton with an access key, "О".
inline const QString kCancelAccelButton = QStringLiteral("&Отмена");

// The document list.
inline const QString kListHint =
    QStringLiteral("Выберите из списка нужный материал и нажмите \"Открыть\".");
// The object name of the hint above the list, by which tests find it.
inline const QString kListHintName = QStringLiteral("Метка1");
inline const QString kListTip = QStringLiteral("Чтобы открыть файл, дважды кликните на нем");
inline const QString kSoundTip = QStringLiteral("Щелкните для прослушивания мелодии \"Vornak\".");
// kListHint quotes this caption without its "&", so renaming the button means editing the hint.
// The access keys of the five buttons are о, с, п, у and ы, all different.
inline const QString kOpenButton = QStringLiteral("&Открыть");
inline const QString kCreateButton = QStringLiteral("&Создать");
inline const QString kRenameButton = QStringLiteral("&Переименовать");
inline const QString kDeleteButton = QStringLiteral("&Удалить");
inline const QString kExitButton = QStringLiteral("В&ыход");
inline const QString kConcealNowButton = QStringLiteral("Скрыть сейчас!");
inline const QString kConcealProgramTip = QStringLiteral("Нажмите, чтобы скрыть Vornak.");
// The menu item takes "В" as its key, while the button with the same word, kExitButton, takes "ы".
inline const QString kExitItem = QStringLiteral("&Выход");
inline const QString kSpecialMenu = QStringLiteral("Специальный");
inline const QString kChangePasswordItem = QStringLiteral("Изменить пароль...");
inline const QString kSealItem = QStringLiteral("Запечатать хранилище...");
inline const QString kMediaMenu = QStringLiteral("Медиа");
inline const QString kHelpMenu = QStringLiteral("Справка");

// The editor.
inline const QString kConcealNow = QStringLiteral("Скрыть сейчас");
// The words of kConcealNow with the state of the document added in brackets, so the caption itself
// tells that there are changes.
inline const QString kConcealNowChanged = QStringLiteral("Скрыть сейчас (документ изменен)");
inline const QString kConcealTextTip = QStringLiteral("Нажмите, чтобы спрятать текст!");
inline const QString kSaveItem = QStringLiteral("Сохранить");
inline const QString kPrintOnChosenPrinterItem = QStringLiteral("Печать с выбором принтера...");
inline const QString kPrintToPdfItem = QStringLiteral("Печать в PDF...");
inline const QString kExportDocumentItem = QStringLiteral("Экспорт материала...");
inline const QString kImportFileItem = QStringLiteral("Импорт файла...");
inline const QString kInsertMenu = QStringLiteral("&Вставка");
inline const QString kDateAndTimeItem = QStringLiteral("Дата и время");
// The access key is the second letter, "о"; "п" belongs to kEditorHelpMenu. If both took "п", the
// key would be ambiguous in one menu bar.
inline const QString kFindMenu = QStringLiteral("П&оиск");
inline const QString kSettingsMenu = QStringLiteral("&Настройка");
// "Шрифт мелкий (8)" and the other sizes.
inline QString FontItem(const QString &size, int points) {
    // `size` is one of the adjectives below. They are masculine and in lower case to agree with
    // "Шрифт", and hold no percent sign, so the second call still finds %2 for the points.
    return QStringLiteral("Шрифт %1 (%2)").arg(size).arg(points);
}
inline const QString kSmallFont = QStringLiteral("мелкий");
inline const QString kStandardFont = QStringLiteral("стандартный");
inline const QString kLargeFont = QStringLiteral("крупный");
inline const QString kRememberExportFolderItem = QStringLiteral("Запоминать папку экспорта");
inline const QString kEditorHelpMenu = QStringLiteral("С&правка");

// The editor's find and replace bar.
inline const QString kFindNextButton = QStringLiteral("Далее");
// The keys named in this tip and in the ones for the previous hit and for closing also stand in
// kEditorHelpLines; a changed key has to be changed in both places.
inline const QString kFindNextTip = QStringLiteral("Найти следующее (F3)");
inline const QString kFindPreviousButton = QStringLiteral("Назад");
inline const QString kFindPreviousTip = QStringLiteral("Найти предыдущее (Shift+F3)");
inline const QString kCloseFindTip = QStringLiteral("Закрыть (Esc)");
inline const QString kFindItem = QStringLiteral("Найти...");
inline const QString kFindNextItem = QStringLiteral("Найти далее");
inline const QString kFindPreviousItem = QStringLiteral("Найти предыдущее");
inline const QString kReplaceItem = QStringLiteral("Заменить...");
inline const QString kReplaceWithLabel = QStringLiteral("Заменить на:");
// The words of kReplaceWithLabel without the colon, for a name that is read aloud or shown without
// a field beside it.
inline const QString kReplaceWith = QStringLiteral("Заменить на");
inline const QString kReplaceButton = QStringLiteral("Заменить");
inline const QString kReplaceAllButton = QStringLiteral("Заменить все");

// The search of all documents.
inline const QString kSearchAllField = QStringLiteral("Найти во всех материалах");
inline const QString kFoundLines = QStringLiteral("Найденные строки");

} // namespace vornak::text
