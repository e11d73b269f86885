// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace vornak {

struct FileFilter {
    QString label;   // "All Files"
    QString pattern; // "*.*" means every file, names without a dot included
};

// The system's open and save dialogs over `owner`: the full path chosen, or ""
// when the user cancels. The save dialog does not ask before replacing a file;
// the open dialog accepts a name that does not exist.
QString OpenDialog(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                   const QString &defaultExtension);
QString SaveDialog(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                   const QString &defaultExtension);

// A save dialog that offers more: a name typed in already, the folder it
// opens in, and a choice below the file name ("Кодировка:"), its first
// item chosen at first.
struct SaveRequest {
    QList<FileFilter> filters;
    QString title;
    QString defaultExtension;
    QString suggestedName; // "" for none
    QString folder;        // "" for the folder the last dialog of the run was left in
    QString choiceLabel;   // "Кодировка:"; no choice without it
    QStringList choices;
};
struct SaveChoice {
    QString path;   // "" when the user cancels
    int choice = 0; // the index of the item chosen in `choices`
    QString folder; // where the dialog was left
};
SaveChoice SaveDialog(QWidget *owner, const SaveRequest &request);

// The seam behind the functions; tests install a scripted one.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString open(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                         const QString &defaultExtension) = 0;
    virtual QString save(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                         const QString &defaultExtension) = 0;
    virtual SaveChoice saveAs(QWidget *owner, const SaveRequest &request) = 0;
};
void SetFileDialogService(FileDialogService *service); // nullptr restores the real one

} // namespace vornak
