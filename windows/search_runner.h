// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/document_search.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vornak {

class VaultService;

// One line found, as the search window lists it: a piece of the line around
// the match, and where the match is in the whole line.
struct SearchResult {
    QString name;
    qsizetype line = 0; // from 1
    qsizetype matchStart = 0;
    qsizetype matchLength = 0;
    QString excerpt;            // the line, or the part of a long one around the match
    qsizetype excerptMatch = 0; // where the match starts in the excerpt
};

// Runs the search of all documents on threads of its own, so the window
// goes on taking input, and hands what it finds to the window's thread in
// batches as it comes. A new search replaces the one running; stop() ends
// it and waits until nothing of it reads the vault any more, as a freeze
// must before the password goes.
class SearchRunner : public QObject {
    Q_OBJECT
public:
    explicit SearchRunner(const VaultService &vault, QObject *parent = nullptr);
    ~SearchRunner() override;
    Q_DISABLE_COPY(SearchRunner)

    // The lines handed on at most; the count goes on beyond them.
    static constexpr int kMostShown = 5000;

    void start(const QStringList &names, const LineQuery &query);
    void stop();
    bool running() const { return m_running; }

signals:
    void found(const QList<vornak::SearchResult> &batch);
    // Every document searched: the lines found (all, also those beyond
    // kMostShown), in how many documents, and the documents that could not
    // be read.
    void finished(int lines, int documents, const QStringList &unreadable);

private:
    struct Run;
    void reap(bool waitForAll);

    const VaultService &m_vault;
    std::vector<std::unique_ptr<Run>> m_runs; // the current one last
    int m_generation = 0;
    bool m_running = false;
};

} // namespace vornak
