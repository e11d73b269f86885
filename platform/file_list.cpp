// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_list.h"

#include "core/report/messages.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSet>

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
// A re-read that finds more changes than this fills the list anew instead of
// changing it entry by entry.
constexpr qsizetype kChangesInPlace = 1000;

// The roles of an entry's data: the name every operation takes, and for a
// copy the document it copies.
constexpr int kNameRole = Qt::UserRole;
// Left unset for a document, so it reads back as "" and tells documents from copies.
constexpr int kCopyOfRole = Qt::UserRole + 1;

// The sort key of a listed entry. entryAt() must build the same key from a row's data, or rowFor()
// would search by a different order than the list was filled in.
NameOrder::Entry EntryOf(const ListedDocument &listed) {
    return listed.isCopy() ? NameOrder::copyEntry(listed.name, listed.copyOf)
                           : NameOrder::entry(listed.name);
}

} // namespace

FileList::FileList(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // keeps a list of thousands of names quick to lay out
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item)
            emit fileDoubleClicked(item->data(kNameRole).toString());
    });
    // With an interval of 0 the timer fires once the event loop has handled what was waiting, so
    // batches alternate with the user's input.
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &FileList::addBatch);
}

FileList::~FileList() {
    stopFilling();
}

void FileList::setSource(EntrySource source) {
    m_source = std::move(source);
    refresh();
}

// Wraps each name as an entry with an empty copyOf, so both kinds of source go through the same
// refresh(). The wrapper is kept and asks `source` again at every later read.
void FileList::setSource(NameSource source) {
    setSource(EntrySource([source = std::move(source)] {
        std::vector<ListedDocument> entries;
        for (const QString &name : source())
            entries.push_back({name, QString(), {}});
        return entries;
    }));
}

QString FileList::fileName() const {
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(kNameRole).toString();
}

ListedDocument FileList::selectedEntry() const {
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    const QListWidgetItem *item = selected.first();
    ListedDocument entry{item->data(kNameRole).toString(), item->data(kCopyOfRole).toString(), {}};
    // An item does not store the mark, only the name and copyOf, so the describer is asked for it
    // again.
    if (entry.isCopy() && m_describe)
        entry.mark = m_describe(entry.name).mark;
    return entry;
}

QStringList FileList::copiesOf(const QString &name) const {
    QStringList copies;
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(kCopyOfRole).toString() == name)
            copies << item(row)->data(kNameRole).toString();
    return copies;
}

QStringList FileList::names() const {
    QStringList all;
    all.reserve(count());
    for (int row = 0; row < count(); ++row)
        all << item(row)->data(kNameRole).toString();
    return all;
}

// For a copy the text shown differs from the name, which is why the other methods read kNameRole
// and not the item's text. The caller owns the item until it puts it into the list.
QListWidgetItem *FileList::makeItem(const ListedDocument &entry) const {
    if (!entry.isCopy()) {
        auto *item = new QListWidgetItem(entry.name);
        item->setData(kNameRole, entry.name);
        return item;
    }
    auto *item = new QListWidgetItem(text::CopyInList(entry.copyOf, CopyMarkShown(entry.mark)));
    item->setData(kNameRole, entry.name);
    item->setData(kCopyOfRole, entry.copyOf);
    item->setToolTip(entry.name);
    QFont font = this->font();
    font.setItalic(true);
    item->setFont(font);
    item->setForeground(QColor(0x80, 0x00, 0x00));
    return item;
}

NameOrder::Entry FileList::entryAt(int row) const {
    const QListWidgetItem *at = item(row);
    const QString copyOf = at->data(kCopyOfRole).toString();
    const QString name = at->data(kNameRole).toString();
    return copyOf.isEmpty() ? NameOrder::entry(name) : NameOrder::copyEntry(name, copyOf);
}

void FileList::refresh() {
    // Comes first, so that no batch of the previous listing is added to the new one.
    stopFilling();
    const std::vector<ListedDocument> listed =
        m_source ? m_source() : std::vector<ListedDocument>();
    // The sort keys are made from the name and copyOf alone. The whole record of each copy is kept
    // here by name, so that makeItem() still gets its mark, in later batches too.
    m_copies.clear();
    std::vector<NameOrder::Entry> entries;
    entries.reserve(listed.size());
    for (const ListedDocument &l : listed) {
        entries.push_back(EntryOf(l));
        if (l.isCopy())
            m_copies.insert(l.name, l);
    }
    auto itemFor = [this](const NameOrder::Entry &entry) {
        const auto copy = m_copies.constFind(entry.name);
        return makeItem(copy != m_copies.cend() ? *copy : ListedDocument{entry.name, {}, {}});
    };
    setUpdatesEnabled(false);
    clear();
    if (qsizetype(entries.size()) <= kFillAtOnce) {
        for (const NameOrder::Entry &entry : SortEntries(std::move(entries)))
            addItem(itemFor(entry));
    } else {
        // The first names are the least of all: picked here, while the
        // whole listing is sorted on other threads.
        auto less = [this](const NameOrder::Entry &a, const NameOrder::Entry &b) {
            return m_order.less(a, b);
        };
        // Works on a duplicate because `entries` itself is moved into the sorting job below.
        // nth_element() brings the least 200 to the front in no particular order, and only those
        // are then sorted. There are more than 5000 entries here, so the 200 exist.
        std::vector<NameOrder::Entry> first = entries;
        std::nth_element(first.begin(), first.begin() + kFirstNames, first.end(), less);
        std::sort(first.begin(), first.begin() + kFirstNames, less);
        for (qsizetype i = 0; i < kFirstNames; ++i)
            addItem(itemFor(first[size_t(i)]));
        // addBatch() goes on from this index in the sorted result. That fits only while m_order
        // and SortEntries() agree on the order; otherwise names would be repeated or left out.
        m_shown = kFirstNames;
        // A refresh meanwhile makes the result stale: start() forgets it.
        m_sorter.start(
            [entries = std::move(entries)]() mutable { return SortEntries(std::move(entries)); },
            [this](std::vector<NameOrder::Entry> sorted) {
                m_sorted = std::make_shared<std::vector<NameOrder::Entry>>(std::move(sorted));
                m_fillTimer.start();
            });
    }
    deselect();
    setUpdatesEnabled(true);
}

// Appends the next part of the sorted result. With 5001 names, 200 are shown at once and the
// batches then end at 2200, 4200 and 5001; the last one stops the timer and frees the result.
void FileList::addBatch() {
    if (!m_sorted) {
        m_fillTimer.stop();
        return;
    }
    const qsizetype end = std::min<qsizetype>(m_shown + kBatch, qsizetype(m_sorted->size()));
    for (qsizetype i = m_shown; i < end; ++i) {
        const NameOrder::Entry &entry = (*m_sorted)[size_t(i)];
        const auto copy = m_copies.constFind(entry.name);
        addItem(makeItem(copy != m_copies.cend() ? *copy : ListedDocument{entry.name, {}, {}}));
    }
    m_shown = end;
    if (m_shown == qsizetype(m_sorted->size())) {
        m_fillTimer.stop();
        m_sorted.reset();
    }
}

// A change to one entry waits for the list to be whole.
void FileList::finishFilling() {
    // The loop relies on the sorter's callback having run by now, since that is what sets m_sorted
    // and starts the timer. The batches are added directly, without going back to the event loop,
    // until the last one stops the timer.
    m_sorter.finish();
    while (m_fillTimer.isActive())
        addBatch();
}

// Leaves m_shown and m_copies as they are: refresh() sets them anew before a batch uses them.
void FileList::stopFilling() {
    m_sorter.forget();
    m_fillTimer.stop();
    m_sorted.reset();
}

// A binary search for the first row not less than `wanted`, so the list must be whole and in
// order. In rows a, c, e a search for d looks at c, then e, and gives row 2 with `present` false:
// the place to insert it. The row equals count() when `wanted` belongs at the end.
int FileList::rowFor(const NameOrder::Entry &wanted, bool &present) const {
    int low = 0, high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_order.less(entryAt(middle), wanted))
            low = middle + 1;
        else
            high = middle;
    }
    present = low < count() && item(low)->data(kNameRole).toString() == wanted.name;
    return low;
}

// An entry whose name already stands at its place is not added twice.
void FileList::addEntry(const ListedDocument &entry) {
    bool present = false;
    const int row = rowFor(EntryOf(entry), present);
    if (!present)
        insertItem(row, makeItem(entry));
}

void FileList::resync() {
    if (!m_source)
        return;
    finishFilling();
    const QString selected = fileName();
    const std::vector<ListedDocument> listed = m_source();
    // Holds pointers into `listed`, which must stay unchanged while this is in use. It starts with
    // everything listed; the loop below takes out what the list already shows, and what remains
    // has to be added.
    QHash<QString, const ListedDocument *> now;
    now.reserve(qsizetype(listed.size()));
    for (const ListedDocument &l : listed)
        now.insert(l.name, &l);
    // Gone, and changed (a document that became a copy, a copy's mark).
    std::vector<int> gone;
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem *at = item(row);
        const auto found = now.find(at->data(kNameRole).toString());
        if (found == now.end() || (*found)->copyOf != at->data(kCopyOfRole).toString())
            gone.push_back(row);
        else
            now.erase(found);
    }
    // A changed entry counts twice, once as gone and once as come: 600 changed entries make 1200
    // and lead to a refresh.
    if (qsizetype(gone.size()) + now.size() > kChangesInPlace) {
        refresh();
        // refresh() has cleared the selection. Selecting by name also completes a large list at
        // once, and if the name is gone nothing stays selected.
        if (!selected.isEmpty())
            selectName(selected);
        return;
    }
    bool selectedGone = false;
    // Noted while the row numbers still hold. A changed entry comes back under the same name, so
    // the test further down looks at names() as well.
    for (int row : gone)
        selectedGone = selectedGone || item(row)->data(kNameRole).toString() == selected;
    // From the bottom up, because taking out a row moves those below it: with rows 2 and 5,
    // removing 2 first would turn 5 into 4. takeItem() hands over the item, so it is deleted here.
    for (auto row = gone.rbegin(); row != gone.rend(); ++row)
        delete takeItem(*row);
    // The hash gives these in no set order, which does no harm as addEntry() searches for each
    // one's place.
    for (const ListedDocument *came : std::as_const(now))
        addEntry(*came);
    // Nothing else is selected in place of what went.
    if (selectedGone && !names().contains(selected))
        deselect();
    else if (!selected.isEmpty() && fileName() != selected)
        selectName(selected);
}

// Goes row by row because a name alone does not give its place: a copy is sorted by its document
// too.
int FileList::rowNamed(const QString &name) const {
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(kNameRole).toString() == name)
            return row;
    return -1;
}

void FileList::addName(const QString &name) {
    finishFilling();
    // Only names added on their own are tested against the pattern; refresh() and resync() show
    // whatever the source gives.
    if (NameIsListed(name, m_pattern))
        addEntry(m_describe ? m_describe(name) : ListedDocument{name, {}, {}});
    deselect();
}

void FileList::removeName(const QString &name) {
    finishFilling();
    bool present = false;
    const int row =
        rowFor(EntryOf(m_describe ? m_describe(name) : ListedDocument{name, {}, {}}), present);
    if (present) {
        delete takeItem(row);
    } else {
        // The describer may now describe the name differently from when it was listed, and the
        // search then ends at another place. The scan finds the entry by name alone.
        for (int at = 0; at < count(); ++at) {
            if (item(at)->data(kNameRole).toString() == name) {
                delete takeItem(at);
                break;
            }
        }
    }
    deselect();
}

// If `to` does not match the pattern, the old entry still goes and no new one appears.
void FileList::renameName(const QString &from, const QString &to) {
    removeName(from);
    addName(to);
}

// The current item and the selection are separate in Qt, so both are cleared. fileName() reads the
// selection, keyPressEvent() the current row.
void FileList::deselect() {
    setCurrentItem(nullptr);
    clearSelection();
}

bool FileList::selectName(const QString &name) {
    int row = 0;
    // The first name is in place even while a large list is filling, so this case need not wait
    // for the rest.
    if (name.isEmpty()) {
        if (count() == 0)
            return false;
    } else {
        finishFilling();
        row = rowNamed(name);
        if (row < 0)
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
        // Without a current row, as after deselect(), Up picks the first name just as Down does.
        const int row = currentRow() >= 0 ? currentRow() : 0;
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace vornak
