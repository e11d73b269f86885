#pragma once

#include <QString>

namespace vornak::texts {

// Texts of the freeze on idle, the find keys, importing and exporting, and
// closing while frozen: kept together so that each stands in one place.

// The list window's menu that sets how long the program may go without input.
inline const QString kIdleMenu = QStringLiteral("Заморозка при бездействии");
inline const QString kIdleNever = QStringLiteral("Никогда");
// "Через 5 минут" and so on.
inline QString IdleAfter(int minutes) {
    return QStringLiteral("Через %1 минут").arg(minutes);
}
inline const QString kIdleWriteFailed =
    QStringLiteral("Не удалось записать настройку в файл vornak.ini.");

// The lines the editor's short help adds for finding.
inline const QString kHelpFind = QStringLiteral("CTRL+F поиск в тексте;");
inline const QString kHelpFindNext =
    QStringLiteral("F3 и SHIFT+F3 следующее и предыдущее найденное место;");

inline const QString kImportTitle = QStringLiteral("Импорт файла");
inline QString ExportReplaceQuestion(const QString &fileName) {
    return QStringLiteral("Файл %1 уже существует. Заменить его?").arg(fileName);
}

// Closing while frozen: there is no password to save with.
inline const QString kFrozenNotSaved =
    QStringLiteral("Текст не сохранен: в режиме заморозки пароль не введен. Он остается в "
                   "редакторе и будет сохранен, когда вы войдете и сохраните его.");

// A document name that is nothing but spaces.
inline const QString kBlankName = QStringLiteral("имя не может состоять из одних пробелов.");

// What a screen reader calls the controls that have no label of their own.
inline const QString kDocumentListName = QStringLiteral("Список материалов");
inline const QString kDocumentTextName = QStringLiteral("Текст материала");

// The kind of a folder in the file dialogs' list.
inline const QString kFolder = QStringLiteral("Папка");

// Printing a long text.
inline const QString kPrintingProgress = QStringLiteral("Печать...");
inline const QString kPrintingCancel = QStringLiteral("Отмена");

} // namespace vornak::texts
