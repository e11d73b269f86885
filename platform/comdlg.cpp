#include "comdlg.h"

#include <QFileDialog>
#include <QStringList>

namespace vornak {
namespace {

// "*.*" means every file here, also names without a dot.
QStringList NameFilters(const QList<FileFilter> &filters) {
    QStringList list;
    for (const FileFilter &filter : filters) {
        const QString pattern =
            filter.pattern == QLatin1String("*.*") ? QStringLiteral("*") : filter.pattern;
        list << QStringLiteral("%1 (%2)").arg(filter.label, pattern);
    }
    return list;
}

// A default extension made of wildcards ("*.*") is no extension: the name is
// kept as typed.
QString UsableSuffix(const QString &defaultExtension) {
    QString suffix = defaultExtension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return QString();
    return suffix;
}

QString RunDialog(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                  const QString &defaultExtension, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(NameFilters(filters));
    dialog.setDefaultSuffix(UsableSuffix(defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

class QtFileDialogs final : public FileDialogService {
public:
    QString open(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                 const QString &defaultExtension) override {
        return RunDialog(owner, filters, title, defaultExtension, QFileDialog::AcceptOpen);
    }
    QString save(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                 const QString &defaultExtension) override {
        return RunDialog(owner, filters, title, defaultExtension, QFileDialog::AcceptSave);
    }
};

QtFileDialogs g_real;
FileDialogService *g_service = nullptr;

FileDialogService &Service() {
    return g_service ? *g_service : g_real;
}

} // namespace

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

} // namespace vornak
