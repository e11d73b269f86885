// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSearch.h"

#include "formkit.h"
#include "search_results.h"

#include "core/report/messages.h"
#include "core/vault/vault_service.h"
#include "platform/accessible_roles.h"
#include "platform/toolkit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace vornak {

// Searches every document of a vault for the text being typed and lists the matching lines. An
// edit in the box or a toggled check box calls restart, which drops the old results and gives the
// runner a new query; batches come back through onFound and a closing summary through onFinished.
// m_lines counts the rows put into m_results, and m_complete tells open whether a search was cut
// short and must run again. The runner is stopped before the results are cleared, so that rows for
// the old text do not land in the new list. A chosen row leaves as openRequested.
frmSearch::frmSearch(const VaultService &vault) : m_vault(vault), m_runner(vault) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(text::kSearchAllTitle);
    setWindowIcon(ProgramIcon());
    setFont(DefaultControlFont());
    setModal(false);

    auto *label = new QLabel(text::kFindLabel, this);
    label->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(text::kSearchAllField);
    txtSearch->installEventFilter(this);
    label->setBuddy(txtSearch);
    chkMatchCase = new QCheckBox(text::kMatchCaseBox, this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setToolTip(text::kMatchCaseTip);
    chkMatchCase->setAccessibleName(chkMatchCase->toolTip());
    chkYoAsYe = new QCheckBox(text::kYoAsYeBox, this);
    chkYoAsYe->setObjectName(QStringLiteral("chkYoAsYe"));
    chkYoAsYe->setToolTip(text::kYoAsYeTip);
    chkYoAsYe->setAccessibleName(chkYoAsYe->toolTip());

    m_results = new SearchResults(this);
    lstFound = new QListView(this);
    lstFound->setObjectName(QStringLiteral("lstFound"));
    lstFound->setAccessibleName(text::kFoundLines);
    lstFound->setModel(m_results);
    // The view does not take ownership of its delegate; having lstFound as parent is what deletes
    // it.
    lstFound->setItemDelegate(new SearchResultDelegate(lstFound));
    lstFound->setUniformItemSizes(true); // thousands of rows stay quick
    lstFound->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFound->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFound->installEventFilter(this);

    lblSearchCount = new QLabel(this);
    lblSearchCount->setObjectName(QStringLiteral("lblSearchCount"));
    PresentAsAlert(lblSearchCount);
    cmdOpenFound = new QPushButton(text::kOpen, this);
    cmdOpenFound->setObjectName(QStringLiteral("cmdOpenFound"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them. Enter is left to eventFilter.
    cmdOpenFound->setAutoDefault(false);
    cmdCloseSearch = new QPushButton(text::kClose, this);
    cmdCloseSearch->setObjectName(QStringLiteral("cmdCloseSearch"));
    cmdCloseSearch->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(txtSearch, 1);
    top->addWidget(chkYoAsYe);
    top->addWidget(chkMatchCase);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblSearchCount, 1);
    bottom->addWidget(cmdOpenFound);
    bottom->addWidget(cmdCloseSearch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstFound, 1);
    layout->addLayout(bottom);
    resize(TwipsToPixels(9000), TwipsToPixels(6000));

    // textEdited comes from the user's edits, not from setText, so forget can empty the box
    // without calling restart.
    connect(txtSearch, &QLineEdit::textEdited, this, &frmSearch::restart);
    connect(chkMatchCase, &QCheckBox::toggled, this, &frmSearch::restart);
    connect(chkYoAsYe, &QCheckBox::toggled, this, &frmSearch::restart);
    connect(&m_runner, &SearchRunner::found, this, &frmSearch::onFound);
    connect(&m_runner, &SearchRunner::finished, this, &frmSearch::onFinished);
    connect(lstFound, &QListView::activated, this,
            [this](const QModelIndex &index) { openRow(index.row()); });
    connect(cmdOpenFound, &QPushButton::clicked, this, [this] {
        // With no current row the button falls back to the first one; openRow ignores row 0 when
        // the list is empty.
        openRow(lstFound->currentIndex().isValid() ? lstFound->currentIndex().row() : 0);
    });
    connect(cmdCloseSearch, &QPushButton::clicked, this, &QDialog::close);
}

// The body runs before members and child widgets are destroyed, so the search is stopped while the
// list and label its signals update still exist.
frmSearch::~frmSearch() {
    m_runner.stop();
}

SearchOptions frmSearch::options() const {
    return {chkMatchCase->isChecked(), chkYoAsYe->isChecked()};
}

// A search cut short by hideEvent leaves m_complete false and its text in the box, the pair tested
// here. A finished search is shown again as it was, without another pass over the vault.
void frmSearch::open() {
    if (!isVisible())
        CentreOnScreen(this);
    // Hidden in the middle of a search, it goes on from the start.
    if (!m_complete && !txtSearch->text().isEmpty())
        restart();
    show();
    raise();
    activateWindow();
    txtSearch->setFocus(Qt::ShortcutFocusReason);
    txtSearch->selectAll();
}

// m_complete is left alone: once the box is empty, open starts nothing whatever its value.
void frmSearch::forget() {
    m_runner.stop();
    m_results->clear();
    m_lines = 0;
    txtSearch->setText(QString());
    lblSearchCount->clear();
    hide();
}

void frmSearch::restart() {
    m_runner.stop();
    m_results->clear();
    m_lines = 0;
    const QString needle = txtSearch->text();
    // With nothing to look for, the list stays empty, the count goes blank and the vault is not
    // listed.
    if (needle.isEmpty()) {
        lblSearchCount->clear();
        return;
    }
    const Result<DocumentNames> listed = m_vault.list();
    LineQuery query;
    query.pattern = needle;
    // The box says "match case" and the query "ignore case", hence the negation: unticked gives
    // ignoreCase true.
    query.ignoreCase = !chkMatchCase->isChecked();
    query.yoAsYe = chkYoAsYe->isChecked();
    lblSearchCount->setText(text::kSearching);
    // Set before the runner starts, because onFinished sets it back to true.
    m_complete = false;
    m_runner.start(listed.value.names, query);
}

void frmSearch::onFound(const QList<SearchResult> &batch) {
    // Read before append, after which the list is no longer empty. Only the first batch may set
    // the current row; a later one would pull the user's choice back to the top.
    const bool first = m_results->rowCount() == 0;
    m_results->append(batch);
    m_lines += int(batch.size());
    if (first && lstFound->hasFocus())
        lstFound->setCurrentIndex(m_results->index(0));
    lblSearchCount->setText(text::kSearching + QLatin1Char(' ') + text::FoundLines(m_lines));
}

// lines is the runner's total and can exceed the rows delivered, which m_lines counts. With
// batches of 200 and 150 rows and a total of 500, the label says 500 were found and adds that the
// first 350 are shown.
void frmSearch::onFinished(int lines, int documents, const QStringList &unreadable) {
    m_complete = true;
    QString said = lines == 0 ? text::kFindNotFound : text::FoundInDocuments(lines, documents);
    if (lines > m_lines)
        said += text::ShownFirst(m_lines);
    if (!unreadable.isEmpty())
        said += text::NotSearched(int(unreadable.size()));
    lblSearchCount->setText(said);
    // The label gives only the number of unreadable documents; the tooltip lists them, one to a
    // line.
    lblSearchCount->setToolTip(unreadable.join(QLatin1Char('\n')));
    Announce(lblSearchCount);
}

void frmSearch::openRow(int row) {
    if (row < 0 || row >= m_results->rowCount())
        return;
    emit openRequested(m_results->at(row), txtSearch->text(), options());
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtSearch && enter) {
            openRow(0);
            return true;
        }
        // Down from the box goes to the lines found.
        if (watched == txtSearch && key->key() == Qt::Key_Down && m_results->rowCount() > 0) {
            lstFound->setFocus(Qt::TabFocusReason);
            if (!lstFound->currentIndex().isValid())
                lstFound->setCurrentIndex(m_results->index(0));
            return true;
        }
        if (watched == lstFound && enter && lstFound->currentIndex().isValid()) {
            // The view would emit activated for the same Enter; consuming the key keeps openRow
            // from running twice.
            openRow(lstFound->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSearch::hideEvent(QHideEvent *event) {
    // Out of sight it searches no more; what it found stays for the next
    // opening.
    m_runner.stop();
    QDialog::hideEvent(event);
}

} // namespace vornak
