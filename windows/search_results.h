// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search_runner.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace vornak {

// The lines the search found, one row each: "document: line", read so by a
// screen reader too.
class SearchResults : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void append(const QList<SearchResult> &batch);
    void clear();
    const SearchResult &at(int row) const { return m_rows[row]; }

private:
    QList<SearchResult> m_rows;
};

// Draws a row with its match marked in the selection's colours.
class SearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace vornak
