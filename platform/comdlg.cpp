// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comdlg.h"

#include "core/report/messages.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>

namespace vornak {
namespace {

// "*.*" means every file here, also names without a dot.
QStringList NameFilters(const QList<FileFilter> &filters) {
    QStringList list;
    for (const FileFilter &filter : filters) {
        const QString pattern =
            filter.pattern == QLatin1String("*.*") ? QStringLiteral("*") : filter.pattern;
        // Qt reads the patterns from the parentheses: a label "Text" with "*.txt" becomes "Text
        // (*.txt)", and one with "*.*" ends in "(*)".
        list << QStringLiteral("%1 (%2)").arg(filter.label, pattern);
    }
    return list;
}

// A default extension made of wildcards ("*.*") is no extension: the name is
// kept as typed.
QString UsableSuffix(const QString &defaultExtension) {
    // ".txt" gives "txt", "txt" stays, and ".*" loses its dot and is then refused for the star. An
    // empty result means that no suffix is added.
    QString suffix = defaultExtension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return QString();
    return suffix;
}

// The dialog's columns in Russian whatever the system's locale is: the file
// model writes sizes and dates in the system's language and calls a folder
// "Folder" in any.
class RussianColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Columns 1 to 3 are the file model's size, type and date. The name column and other
        // roles, such as icons, pass through unchanged.
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy; the file model understands only its own indexes.
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        static const QLocale russian(QLocale::Russian, QLocale::Russia);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : russian.formattedDataSize(info.size());
        case 2:
            if (info.isDir())
                return text::kFolder;
            // A file's type keeps the model's own wording, through the call after the switch.
            break;
        case 3:
            return russian.toString(info.lastModified(), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The last folder a dialog was left in, for this run only.
QString &LastFolder() {
    // Returned by reference so that RunDialog can assign to it; open and save dialogs share the
    // one folder.
    static QString folder;
    return folder;
}

// The dialog keeps its history of folders in the user's settings
// (~/.config/QtProject.conf); this program's folders go into a directory of
// its own that goes with the run.
void KeepDialogHistoryInTheRun() {
    static QTemporaryDir place;
    static bool moved = false;
    // Without a usable temporary directory the settings paths stay as they were, and the dialog
    // still opens.
    if (moved || !place.isValid())
        return;
    moved = true;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, place.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, place.path());
}

// Finds the detailed list by the object name Qt gives it; if there is none, nothing happens.
void FitColumns(QFileDialog &dialog) {
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
            view->resizeColumnToContents(column);
}

// Runs one modal dialog for all three service calls. A cancelled dialog still reports the folder
// it was left in, with an empty path.
SaveChoice RunDialog(QWidget *owner, const SaveRequest &request, QFileDialog::AcceptMode mode) {
    // Comes before the dialog is made, because a new path does not affect QSettings objects that
    // already exist.
    KeepDialogHistoryInTheRun();
    QFileDialog dialog(owner, request.title);
    // The proxy model, the extra grid row and the child widgets looked up below need Qt's own
    // dialog; a native one would not offer them.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new RussianColumns(&dialog));
    dialog.setAcceptMode(mode);
    // The requested folder goes first, then the last one used in this run; with neither, Qt picks
    // the starting folder.
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    else if (!LastFolder().isEmpty())
        dialog.setDirectory(LastFolder());
    dialog.setNameFilters(NameFilters(request.filters));
    dialog.setDefaultSuffix(UsableSuffix(request.defaultExtension));
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    QComboBox *choices = nullptr;
    // The dialog's own grid takes a row of ours under its file type.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
        grid && !request.choiceLabel.isEmpty()) {
        // An access key (Alt and its first letter) reaches the choice.
        QString caption = request.choiceLabel;
        // "Format" becomes "&Format"; a caption that already marks its letter is kept.
        if (!caption.contains(QLatin1Char('&')))
            caption.prepend(QLatin1Char('&'));
        auto *label = new QLabel(caption, &dialog);
        choices = new QComboBox(&dialog);
        choices->setObjectName(QStringLiteral("cboChoice"));
        choices->addItems(request.choices);
        // The buddy is what makes the label's access key move the focus to the list.
        label->setBuddy(choices);
        // Taken once, before anything is added: with rows 0 to 3 in place it is 4. Adding the
        // label makes the count grow, so asking again would put the list a row lower.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(choices, row, 1);
        // Tab goes down the rows: the name, the types, the choice, then Save.
        auto *name = dialog.findChild<QWidget *>(QStringLiteral("fileNameEdit"));
        auto *types = dialog.findChild<QWidget *>(QStringLiteral("fileTypeCombo"));
        auto *buttons = dialog.findChild<QWidget *>(QStringLiteral("buttonBox"));
        // These are Qt's internal object names; if one is not found, the tab order is left alone.
        // Each call places its second widget right after its first, so the chain is built from the
        // top down.
        if (name && types && buttons) {
            QWidget::setTabOrder(name, types);
            QWidget::setTabOrder(types, choices);
            QWidget::setTabOrder(choices, buttons);
        }
    }
    // The dialog asks nothing about replacing an existing file; the path comes back as chosen.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The name need not exist yet. This holds in open mode too, so a returned path may name no
    // file.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Folders load in the background, so the columns are fitted whenever one has finished loading.
    // With the dialog as context, the connection ends with it and the captured reference is not
    // used afterwards.
    if (auto *files = dialog.findChild<QFileSystemModel *>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                         [&dialog] { FitColumns(dialog); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    SaveChoice result;
    // Stored before the check for acceptance, so a cancelled dialog also sets where the next one
    // starts.
    LastFolder() = result.folder = dialog.directory().absolutePath();
    if (!accepted)
        return result;
    const QStringList chosen = dialog.selectedFiles();
    result.path = chosen.isEmpty() ? QString() : chosen.first();
    // An empty list has current index -1, which becomes 0; a dialog without the extra row gives 0
    // as well.
    result.choice = choices ? std::max(0, choices->currentIndex()) : 0;
    return result;
}

// Leaves the folder, suggested name and choice label unset, so the dialog starts in the last
// folder and gets no extra row.
SaveRequest Plain(const QList<FileFilter> &filters, const QString &title,
                  const QString &defaultExtension) {
    SaveRequest request;
    request.filters = filters;
    request.title = title;
    request.defaultExtension = defaultExtension;
    return request;
}

class QtFileDialogs final : public FileDialogService {
public:
    // Only the path is passed on, so the caller sees a cancelled dialog as an empty string.
    QString open(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                 const QString &defaultExtension) override {
        return RunDialog(owner, Plain(filters, title, defaultExtension), QFileDialog::AcceptOpen)
            .path;
    }
    QString save(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                 const QString &defaultExtension) override {
        return RunDialog(owner, Plain(filters, title, defaultExtension), QFileDialog::AcceptSave)
            .path;
    }
    SaveChoice saveAs(QWidget *owner, const SaveRequest &request) override {
        return RunDialog(owner, request, QFileDialog::AcceptSave);
    }
};

QtFileDialogs g_real;
// Null means that the real dialogs are used.
FileDialogService *g_service = nullptr;

FileDialogService &Service() {
    return g_service ? *g_service : g_real;
}

} // namespace

// Only the pointer is kept: the service must outlive its use here, and passing null brings the Qt
// dialogs back.
void SetFileDialogService(FileDialogService *service) {
    g_service = service;
}

QString OpenDialog(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                   const QString &defaultExtension) {
    return Service().open(owner, filters, title, defaultExtension);
}

QString SaveDialog(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                   const QString &defaultExtension) {
    return Service().save(owner, filters, title, defaultExtension);
}

SaveChoice SaveDialog(QWidget *owner, const SaveRequest &request) {
    return Service().saveAs(owner, request);
}

} // namespace vornak
