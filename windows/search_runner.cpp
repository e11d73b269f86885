// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_runner.h"

#include "core/system/secret.h"

#include <QElapsedTimer>
#include <QMetaObject>

namespace vornak {
namespace {

// A long line is shown from a little before its match.
constexpr qsizetype kBeforeMatch = 40;
constexpr qsizetype kExcerptLength = 240;
// Batches leave at least this often while lines come in.
constexpr qint64 kBatchMs = 40;

// Cuts the excerpt and moves the match's place along with it. A match at 100 in a line of 500
// gives from = 60, characters 60 to 299 and a match at 40, then 41 behind the leading ellipsis;
// 300 is below 500, so one follows as well. A match at 10 gives from = 0 and no leading ellipsis.
SearchResult ResultOf(const QString &name, const LineFound &line) {
    SearchResult result;
    result.name = name;
    result.line = line.number;
    result.matchStart = line.matchStart;
    result.matchLength = line.matchLength;
    const qsizetype from = std::max<qsizetype>(0, line.matchStart - kBeforeMatch);
    // A copy of its own: the line is wiped once it is handed on.
    result.excerpt = QStringView(line.text).mid(from, kExcerptLength).toString();
    result.excerptMatch = line.matchStart - from;
    if (from > 0) {
        result.excerpt.prepend(QStringLiteral("…"));
        ++result.excerptMatch;
    }
    if (from + kExcerptLength < line.text.size())
        result.excerpt.append(QStringLiteral("…"));
    return result;
}

} // namespace

// Shared by the two threads: stop asks the search to end, ended says that its thread is finished.
// Each run is allocated by itself, so the thread's pointer to it stays valid while m_runs grows or
// shrinks.
struct SearchRunner::Run {
    std::atomic_bool stop = false;
    std::atomic_bool ended = false;
    std::thread thread;
};

SearchRunner::SearchRunner(const VaultService &vault, QObject *parent)
    : QObject(parent), m_vault(vault) {}

SearchRunner::~SearchRunner() {
    // The threads use this object and the vault reference, so they must be joined before the
    // members go.
    stop();
}

// A std::thread destroyed while joinable ends the program, so a run is erased only after its join.
// Without waitForAll only ended runs are joined, which hardly waits.
void SearchRunner::reap(bool waitForAll) {
    for (auto run = m_runs.begin(); run != m_runs.end();) {
        if (waitForAll || (*run)->ended) {
            (*run)->stop = true;
            (*run)->thread.join();
            run = m_runs.erase(run);
        } else {
            ++run;
        }
    }
}

void SearchRunner::stop() {
    // Results already queued carry the old number and are dropped when they arrive.
    ++m_generation;
    m_running = false;
    for (const auto &run : m_runs)
        run->stop = true;
    reap(true);
}

void SearchRunner::start(const QStringList &names, const LineQuery &query) {
    // The search before ends by itself at its next piece; nobody waits.
    for (const auto &run : m_runs)
        run->stop = true;
    reap(false);
    const int generation = ++m_generation;
    m_running = true;
    auto run = std::make_unique<Run>();
    Run *self = run.get();
    // The names and the query are copied in, since the thread outlives this call.
    run->thread = std::thread([this, self, names, query, generation] {
        QList<SearchResult> batch;
        int lines = 0, shown = 0;
        QStringList documents, unreadable;
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        auto post = [&] {
            if (batch.isEmpty())
                return;
            // Hands the batch to this object's thread, where the generation is compared too, so
            // m_generation needs no lock.
            QMetaObject::invokeMethod(
                this,
                [this, generation, batch = std::move(batch)] {
                    if (generation == m_generation)
                        emit found(batch);
                },
                Qt::QueuedConnection);
            batch.clear();
            sinceBatch.restart();
        };
        SearchDocuments(
            m_vault, names, query,
            [&](DocumentFound &document) {
                for (LineFound &line : document.lines) {
                    ++lines;
                    // Lines beyond the limit are still counted, so finished reports the full
                    // number though fewer are shown.
                    if (shown < kMostShown) {
                        ++shown;
                        batch.append(ResultOf(document.name, line));
                    }
                    WipeString(line.text);
                }
                // A document can come in several pieces; the check counts it once.
                if (!document.lines.empty() && !documents.contains(document.name))
                    documents << document.name;
                if (document.done && !document.failure.ok())
                    unreadable << document.name;
                // The first lines go at once, the rest in batches.
                if (shown == int(batch.size()) || sinceBatch.elapsed() >= kBatchMs)
                    post();
                return true;
            },
            &self->stop);
        // Sends the lines still waiting for their batch time, queued ahead of finished.
        post();
        if (!self->stop)
            QMetaObject::invokeMethod(
                this,
                [this, generation, lines, count = int(documents.size()), unreadable] {
                    if (generation != m_generation)
                        return;
                    m_running = false;
                    emit finished(lines, count, unreadable);
                },
                Qt::QueuedConnection);
        // Set last, because reap takes it to mean that joining will not hold up the caller.
        self->ended = true;
    });
    m_runs.push_back(std::move(run));
}

} // namespace vornak
