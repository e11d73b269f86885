#include "file_list.h"

#include "core/doclist.h"

#include <QKeyEvent>

namespace vornak {

FileList::FileList(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // keeps a list of thousands of names quick to lay out
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item)
            emit fileDoubleClicked(item->text());
    });
}

void FileList::setPath(const QString &directory) {
    m_path = directory;
    refresh();
}

void FileList::setPattern(const QString &pattern) {
    m_pattern = pattern;
    refresh();
}

void FileList::setSystemFiles(bool listed) {
    m_systemFiles = listed;
    refresh();
}

QString FileList::fileName() const {
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileList::refresh() {
    const QStringList names =
        m_path.isEmpty() ? QStringList() : ListFileNames(m_path, m_pattern, m_systemFiles);
    setUpdatesEnabled(false);
    clear();
    addItems(names);
    setCurrentItem(nullptr);
    clearSelection();
    setUpdatesEnabled(true);
}

void FileList::keyPressEvent(QKeyEvent *event) {
    // With nothing selected the first arrow key picks the name under the
    // cursor (the first one after a fill) instead of stepping past it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && event->modifiers() == Qt::NoModifier && selectedItems().isEmpty() && count() > 0) {
        const int row = currentRow() >= 0 ? currentRow() : 0;
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace vornak
