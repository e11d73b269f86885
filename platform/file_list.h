// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/system/workers.h"
#include "core/vault/document_list.h"
#include "core/vault/listed_document.h"

#include <QHash>
#include <QListWidget>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace vornak {

// Names as a file list box shows them, sorted; where they come from is the
// owner's (for the document list, the vault's names). Nothing is selected
// after the list is filled, so fileName() is "" until the user picks a name.
// A copy that a sync engine left of a document stands right after it,
// marked as such ("    beta.vnk — конфликт синхронизации, 25.12.2026 23:50").
//
// A large list shows its first names at once: they are picked from the
// unsorted names, the whole list is sorted on other threads meanwhile, and
// the rest is added a few thousand names at a time between the user's input
// events.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);
    ~FileList() override;

    // Where the names come from, in any order; the list is read again from
    // it now and at every refresh() and resync().
    using EntrySource = std::function<std::vector<ListedDocument>()>;
    void setSource(EntrySource source);
    // The same for names that are all documents.
    using NameSource = std::function<QStringList()>;
    void setSource(NameSource source);
    // What a name added on its own is: a document, or whose copy (a
    // document unless told).
    using Describer = std::function<ListedDocument(const QString &name)>;
    void setDescriber(Describer describer) { m_describe = std::move(describer); }
    // A wildcard pattern ("*.vnk") a name added on its own must match;
    // letter case is ignored, so "x.VNK" matches.
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    QString pattern() const { return m_pattern; }

    // The selected name, or "" when none is selected.
    QString fileName() const;
    // What the selected entry is (its name "" when none is selected).
    ListedDocument selectedEntry() const;
    // The copies listed with the document `name`, in the list's order.
    QStringList copiesOf(const QString &name) const;
    // The name of every entry, in the list's order.
    QStringList names() const;
    // Reads the names again; nothing is selected afterwards.
    void refresh();
    // Reads the names again and changes only what changed: entries that
    // came are put in their place, those gone taken out, and the selection
    // and the view stay where they were (what was selected and is gone is
    // no longer selected).
    void resync();
    // Whether names are still being added.
    bool filling() const { return m_sorter.pending() || m_sorted != nullptr; }

    // One name changed: the entry is added, taken out or renamed in its place
    // without reading the names again (a name the list would not show is
    // left out). Nothing is selected afterwards.
    void addName(const QString &name);
    void removeName(const QString &name);
    void renameName(const QString &from, const QString &to);
    // Nothing selected, as after a fill.
    void deselect();
    // Selects `name` (the first name for ""); false when it is not listed.
    bool selectName(const QString &name);

signals:
    void fileDoubleClicked(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addBatch();
    void finishFilling();
    void stopFilling();
    int rowFor(const NameOrder::Entry &wanted, bool &present) const;
    NameOrder::Entry entryAt(int row) const;
    QListWidgetItem *makeItem(const ListedDocument &entry) const;
    void addEntry(const ListedDocument &entry);
    // The row of the entry named `name`, or -1.
    int rowNamed(const QString &name) const;

    EntrySource m_source;
    Describer m_describe;
    QString m_pattern = QStringLiteral("*.*");
    NameOrder m_order;

    // Filling a large list: the sorter's result, and how much of it is shown.
    std::shared_ptr<std::vector<NameOrder::Entry>> m_sorted;
    QHash<QString, ListedDocument> m_copies; // of the entries being filled in
    qsizetype m_shown = 0;
    QTimer m_fillTimer;
    BackgroundJob m_sorter{this}; // last: waited for before the rest goes
};

} // namespace vornak
