// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_results.h"

#include "core/report/messages.h"
#include "core/system/secret.h"

#include <QApplication>
#include <QPainter>

namespace vornak {
namespace {

// Holds the found lines as a flat list model and paints them with the match marked. Batches are
// added at the end by append, and clear wipes the excerpts before it drops the rows. The delegate
// takes the shown text through the display role and the match's place from the row itself. Both
// rest on this prefix: if data() put anything else before the excerpt, the mark would fall on the
// wrong characters.
QString Prefix(const SearchResult &result) {
    return result.name + QStringLiteral(": ");
}

} // namespace

int SearchResults::rowCount(const QModelIndex &parent) const {
    // Rows have no children, so a valid parent must give 0 or the list would look like a tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResults::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchResult &result = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return Prefix(result) + result.excerpt;
    if (role == Qt::ToolTipRole)
        return text::FoundLineTip(result.name, result.line);
    return {};
}

void SearchResults::append(const QList<SearchResult> &batch) {
    if (batch.isEmpty())
        return;
    // The last row is inclusive: 3 lines added to 5 rows are rows 5 to 7. An empty batch would put
    // the last before the first, which is why it returns above.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + batch.size() - 1));
    m_rows.append(batch);
    endInsertRows();
}

void SearchResults::clear() {
    beginResetModel();
    for (SearchResult &row : m_rows)
        WipeString(row.excerpt);
    m_rows.clear();
    endResetModel();
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    // Null for any other model, a proxy included; such rows get the standard painting.
    const auto *model = qobject_cast<const SearchResults *>(index.model());
    if (!model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString shown = item.text;
    // The style then draws only the ground, selection and focus; with the text left in, it would
    // appear twice.
    item.text.clear();
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const SearchResult &result = model->at(index.row());
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget)
                           .adjusted(2, 0, -2, 0);
    const bool selected = item.state & QStyle::State_Selected;
    const QPalette &palette = item.palette;
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // For a document "notes" the prefix takes 7 characters, so a match at 12 in the excerpt begins
    // at 19 in the shown text.
    const qsizetype matchAt = Prefix(result).size() + result.excerptMatch;
    const QString before = shown.left(matchAt);
    const QString match = shown.mid(matchAt, result.matchLength);
    // The size of the piece really cut out, as a match running past the excerpt's end is shorter
    // here than matchLength.
    const QString after = shown.mid(matchAt + match.size());

    painter->save();
    painter->setClipRect(area);
    const QFontMetrics metrics(item.font);
    // drawText takes the baseline, not the top: in an area 20 high, a font of height 16 and ascent
    // 12 gives 2 + 12 = 14 below the top.
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    int x = area.left();
    painter->setPen(text);
    painter->drawText(x, baseline, before);
    x += metrics.horizontalAdvance(before);
    // The match in bold on a marked ground, in either state of the row.
    QFont bold = item.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int matchWidth = boldMetrics.horizontalAdvance(match);
    const QRect marked(x, area.top() + 1, matchWidth, area.height() - 2);
    // A selected row already has the highlight as its ground, so the two colours change places to
    // keep the mark visible.
    painter->fillRect(marked, selected ? palette.color(QPalette::HighlightedText)
                                       : palette.color(QPalette::Highlight));
    painter->setPen(selected ? palette.color(QPalette::Highlight)
                             : palette.color(QPalette::HighlightedText));
    painter->setFont(bold);
    painter->drawText(x, baseline, match);
    x += matchWidth;
    painter->setFont(item.font);
    painter->setPen(text);
    // Only the tail is shortened to the width left over; the parts before it are cut by the clip
    // rectangle.
    painter->drawText(x, baseline, metrics.elidedText(after, Qt::ElideRight, area.right() - x));
    painter->restore();
}

} // namespace vornak
