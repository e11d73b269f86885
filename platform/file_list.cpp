// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_list.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace vornak {
namespace {

// Up to this many names the list is sorted and filled at once.
constexpr qsizetype kFillAtOnce = 5000;
// A larger list shows this many first names at once...
constexpr qsizetype kFirstNames = 200;
// ...and then takes this many more at each turn of the event loop (about a
// millisecond each).
constexpr qsizetype kBatch = 2000;

} // namespace

FileList::FileList(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // keeps a list of thousands of names quick to lay out
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item)
            emit fileDoubleClicked(item->text());
    });
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &FileList::addBatch);
}

FileList::~FileList() {
    stopFilling();
}

void FileList::setSource(NameSource source) {
    m_source = std::move(source);
    refresh();
}

QString FileList::fileName() const {
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileList::refresh() {
    stopFilling();
    const QStringList names = m_source ? m_source() : QStringList();
    setUpdatesEnabled(false);
    clear();
    if (names.size() <= kFillAtOnce) {
        for (const NameOrder::Entry &entry : SortNames(names))
            addItem(entry.name);
    } else {
        // The first names are the least of all: picked here, while the
        // whole listing is sorted on other threads.
        std::vector<NameOrder::Entry> entries;
        entries.reserve(size_t(names.size()));
        for (const QString &name : names)
            entries.push_back(NameOrder::entry(name));
        auto less = [this](const NameOrder::Entry &a, const NameOrder::Entry &b) {
            return m_order.less(a, b);
        };
        std::nth_element(entries.begin(), entries.begin() + kFirstNames, entries.end(), less);
        std::sort(entries.begin(), entries.begin() + kFirstNames, less);
        for (qsizetype i = 0; i < kFirstNames; ++i)
            addItem(entries[size_t(i)].name);
        m_shown = kFirstNames;
        const int generation = ++m_generation;
        m_sorter = std::thread([this, names, generation] {
            auto sorted = std::make_shared<std::vector<NameOrder::Entry>>(SortNames(names));
            QMetaObject::invokeMethod(
                this,
                [this, sorted, generation] {
                    if (generation != m_generation)
                        return; // a refresh came meanwhile
                    if (m_sorter.joinable())
                        m_sorter.join();
                    m_sorted = sorted;
                    m_fillTimer.start();
                },
                Qt::QueuedConnection);
        });
    }
    deselect();
    setUpdatesEnabled(true);
}

void FileList::addBatch() {
    if (!m_sorted) {
        m_fillTimer.stop();
        return;
    }
    const qsizetype end = std::min<qsizetype>(m_shown + kBatch, qsizetype(m_sorted->size()));
    QStringList batch;
    batch.reserve(end - m_shown);
    for (qsizetype i = m_shown; i < end; ++i)
        batch << (*m_sorted)[size_t(i)].name;
    addItems(batch);
    m_shown = end;
    if (m_shown == qsizetype(m_sorted->size())) {
        m_fillTimer.stop();
        m_sorted.reset();
    }
}

// A change to one entry waits for the list to be whole.
void FileList::finishFilling() {
    if (m_sorter.joinable()) {
        m_sorter.join();
        // The sorter's result is on its way as an event; take it now.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    while (m_fillTimer.isActive())
        addBatch();
}

void FileList::stopFilling() {
    ++m_generation;
    if (m_sorter.joinable())
        m_sorter.join();
    m_fillTimer.stop();
    m_sorted.reset();
}

int FileList::rowFor(const QString &name, bool &present) const {
    const NameOrder::Entry wanted = NameOrder::entry(name);
    int low = 0, high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_order.less(NameOrder::entry(item(middle)->text()), wanted))
            low = middle + 1;
        else
            high = middle;
    }
    present = low < count() && item(low)->text() == name;
    return low;
}

void FileList::addName(const QString &name) {
    finishFilling();
    bool present = false;
    const int row = rowFor(name, present);
    if (!present && NameIsListed(name, m_pattern))
        insertItem(row, name);
    deselect();
}

void FileList::removeName(const QString &name) {
    finishFilling();
    bool present = false;
    const int row = rowFor(name, present);
    if (present)
        delete takeItem(row);
    deselect();
}

void FileList::renameName(const QString &from, const QString &to) {
    removeName(from);
    addName(to);
}

void FileList::deselect() {
    setCurrentItem(nullptr);
    clearSelection();
}

bool FileList::selectName(const QString &name) {
    int row = 0;
    if (name.isEmpty()) {
        if (count() == 0)
            return false;
    } else {
        bool present = false;
        finishFilling();
        row = rowFor(name, present);
        if (!present)
            return false;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
    return true;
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
