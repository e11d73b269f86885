// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/search.h"
#include "search_runner.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace vornak {

class SearchResults;
class VaultService;

// "Поиск по всем материалам": a text looked for in every document of the
// vault while it is typed, with the find bar's "Аа" and "ё = е". The lines
// found fill the list as the documents are searched, each as "document:
// line" with the match marked, and a count below. Enter in the box opens
// the first line found, Enter or a double click in the list the one chosen.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(const VaultService &vault);
    ~frmSearch() override;
    Q_DISABLE_COPY(frmSearch)

    // Shows the window with the keyboard in its box.
    void open();
    // Stops the search, forgets what was looked for and found, and hides
    // the window (a freeze; the vault changes).
    void forget();
    bool searching() const { return m_runner.running(); }
    SearchOptions options() const;

    QLineEdit *txtSearch = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QCheckBox *chkYoAsYe = nullptr;
    QListView *lstFound = nullptr;
    QLabel *lblSearchCount = nullptr;
    QPushButton *cmdOpenFound = nullptr;
    QPushButton *cmdCloseSearch = nullptr;

signals:
    // The user chose a line: open its document with the match selected.
    void openRequested(const vornak::SearchResult &result, const QString &needle,
                       vornak::SearchOptions options);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void restart();
    void onFound(const QList<SearchResult> &batch);
    void onFinished(int lines, int documents, const QStringList &unreadable);
    void openRow(int row);

    const VaultService &m_vault;
    SearchRunner m_runner;
    SearchResults *m_results = nullptr;
    int m_lines = 0;
    bool m_complete = true; // the last search ran to its end
};

} // namespace vornak
