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

SearchRunner::SearchRunner(const VaultService &vault, QObject *parent)
    : QObject(parent), m_vault(vault) {}

SearchRunner::~SearchRunner() {
    stop();
}

void SearchRunner::stop() {
    m_running = false;
    if (m_stop)
        *m_stop = true;
    m_job.forget();
    m_job.wait();
}

void SearchRunner::start(const QStringList &names, const LineQuery &query) {
    // The search before ends by itself at its next piece; nobody waits.
    if (m_stop)
        *m_stop = true;
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_running = true;
    struct Summary {
        int lines = 0;
        int documents = 0;
        QStringList unreadable;
    };
    m_job.start(
        [this, names, query, stop = m_stop](const BackgroundJob::Progress &progress) {
            QList<SearchResult> batch;
            int lines = 0, shown = 0;
            QStringList documents, unreadable;
            QElapsedTimer sinceBatch;
            sinceBatch.start();
            auto post = [&] {
                if (batch.isEmpty())
                    return;
                progress.post([this, batch = std::move(batch)] { emit found(batch); });
                batch.clear();
                sinceBatch.restart();
            };
            SearchDocuments(
                m_vault, names, query,
                [&](DocumentFound &document) {
                    for (LineFound &line : document.lines) {
                        ++lines;
                        if (shown < kMostShown) {
                            ++shown;
                            batch.append(ResultOf(document.name, line));
                        }
                        WipeString(line.text);
                    }
                    if (!document.lines.empty() && !documents.contains(document.name))
                        documents << document.name;
                    if (document.done && !document.failure.ok())
                        unreadable << document.name;
                    // The first lines go at once, the rest in batches.
                    if (shown == int(batch.size()) || sinceBatch.elapsed() >= kBatchMs)
                        post();
                    return true;
                },
                stop.get());
            post();
            return Summary{lines, int(documents.size()), unreadable};
        },
        [this](const Summary &summary) {
            m_running = false;
            emit finished(summary.lines, summary.documents, summary.unreadable);
        });
}

} // namespace vornak
