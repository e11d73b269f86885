// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_search.h"

#include "codepage.h"
#include "document_format.h"
#include "linematch.h"
#include "secret.h"
#include "text_search.h"
#include "vault_service.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vornak {
namespace {

// Documents from this stored size are deciphered one at a time on every
// processor; smaller ones one a thread, several at once.
constexpr qint64 kAloneFrom = qint64(8) << 20;
// A document searched alone hands on its lines in batches of about this many.
constexpr size_t kBatchLines = 256;

bool Stopped(const std::atomic_bool *stop) {
    return stop && stop->load();
}

QRegularExpression ExpressionOf(const SearchQuery &query) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!query.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(query.pattern, options);
}

// Where in a line the pattern stands: the final word on every line, for a
// line that the quick search over the code-page bytes let through as well as
// for a line of a sealed document's text.
class LineTest {
public:
    explicit LineTest(const SearchQuery &query)
        : m_query(query), m_matcher(query.pattern, {query.matchCase, query.yoAsYe}) {
        if (query.expression) {
            m_expression = ExpressionOf(query);
            m_expression.optimize();
        }
    }

    // The first match in `line`, or nothing.
    bool find(QStringView line, qsizetype &start, qsizetype &length) const {
        if (m_query.expression) {
            const QRegularExpressionMatch match = m_expression.match(line);
            if (!match.hasMatch())
                return false;
            start = match.capturedStart(0);
            length = match.capturedLength(0);
            return true;
        }
        if (m_query.pattern.isEmpty()) { // every line holds the empty string
            start = length = 0;
            return true;
        }
        const TextMatch match = m_matcher.find(line, 0, SearchDirection::Forward, false);
        if (!match.found())
            return false;
        start = match.position;
        length = match.length;
        return true;
    }

private:
    const SearchQuery &m_query;
    TextMatcher m_matcher;
    QRegularExpression m_expression;
};

// Searches one document, handing its lines to `handOn` (false: stop).
class OneDocument {
public:
    using HandOn = std::function<bool(std::vector<FoundLine> &lines)>;

    // `cancelled` is asked between pieces and lines.
    OneDocument(const VaultService &vault, const SearchQuery &query, const QString &name,
                bool alone, std::function<bool()> cancelled, HandOn handOn)
        : m_vault(vault), m_query(query), m_path(vault.pathOf(name)), m_alone(alone),
          m_cancelled(std::move(cancelled)), m_handOn(std::move(handOn)), m_test(query),
          m_quick(query.pattern, query.expression, !query.matchCase, query.yoAsYe) {}

    // Why the document could not be searched to its end, or ok.
    Outcome run() {
        const Outcome read = m_alone ? runAlone() : runOnThisThread();
        if (m_refused)
            return {};
        if (read.ok())
            flush();
        return read;
    }

private:
    bool stopped() const { return m_refused || m_enough || m_cancelled(); }

    // A document in code-page bytes comes a piece at a time: the lines the
    // quick search passes over are only counted. A sealed one comes whole,
    // in UTF-8, every character kept: its lines are matched as text.
    Outcome runOnThisThread() {
        TextEncoding encoding = TextEncoding::CodePage;
        QByteArray utf8;
        LineSplitter lines(
            [this](QByteArrayView line, qsizetype number) { return onBytes(line, number); },
            [this](QByteArrayView text, qsizetype from) { return m_quick.find(text, from); });
        const Outcome read = m_vault.read(
            m_path,
            [&](QByteArrayView piece) {
                if (encoding == TextEncoding::Utf8) {
                    utf8.append(piece);
                    return true;
                }
                return !stopped() && lines.feed(piece);
            },
            nullptr, &encoding);
        if (encoding == TextEncoding::Utf8) {
            if (read.ok())
                searchText(utf8);
            WipeBytes(utf8);
        } else if (read.ok() && !stopped()) {
            lines.finish();
        }
        return read;
    }

    // A large document: its pieces are searched where they are deciphered,
    // on every processor; only the lines cut between them are searched here.
    Outcome runAlone() {
        const DocumentFormat *format = m_vault.formatOf(m_path);
        if (format && format->encoding() == TextEncoding::Utf8) {
            QByteArray utf8;
            const Outcome read = m_vault.read(
                m_path,
                [&](QByteArrayView piece) {
                    utf8.append(piece);
                    return true;
                },
                nullptr);
            if (read.ok())
                searchText(utf8);
            WipeBytes(utf8);
            return read;
        }
        PieceJoiner joiner(m_quick, [this](QByteArrayView line, qsizetype number) {
            return onBytes(line, number);
        });
        const Outcome read = m_vault.read(
            m_path,
            [&](QByteArrayView notes) { return !stopped() && joiner.feed(notes) && flush(); },
            [this](QByteArrayView plain, QByteArray &notes) {
                SearchPiece(m_query.pattern, m_query.expression, !m_query.matchCase, m_query.yoAsYe,
                            plain, notes);
            });
        if (read.ok() && !stopped())
            joiner.finish();
        return read;
    }

    void searchText(const QByteArray &utf8) {
        QString text = QString::fromUtf8(utf8);
        qsizetype number = 0, from = 0;
        while (from < text.size() && !stopped()) {
            qsizetype end = from;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            onLine(QStringView(text).mid(from, end - from), ++number);
            if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
                ++end;
            from = end + 1;
        }
        WipeString(text);
    }

    bool onBytes(QByteArrayView line, qsizetype number) {
        QString text = FromCodePage(line.toByteArray());
        onLine(text, number);
        WipeString(text);
        return !stopped();
    }

    void onLine(QStringView line, qsizetype number) {
        FoundLine found;
        if (!m_test.find(line, found.matchStart, found.matchLength))
            return;
        found.number = number;
        found.text = line.toString();
        m_lines.push_back(std::move(found));
        if (m_query.firstLineOnly)
            m_enough = true;
        if (m_alone && m_lines.size() >= kBatchLines)
            flush();
    }

    bool flush() {
        if (m_lines.empty() || m_refused)
            return !m_refused;
        if (!m_handOn(m_lines))
            m_refused = true;
        m_lines.clear();
        return !m_refused;
    }

    const VaultService &m_vault;
    const SearchQuery &m_query;
    const QString m_path;
    const bool m_alone;
    std::function<bool()> m_cancelled;
    HandOn m_handOn;
    LineTest m_test;
    LineMatcher m_quick;
    std::vector<FoundLine> m_lines;
    bool m_refused = false; // the receiver said stop
    bool m_enough = false;  // one line was all that was asked for
};

// A run of small documents, several at once; what they give comes out in
// their order. Each document's lines are held until it is done, and only a
// few documents are searched ahead of the one being handed on. False when
// the sink said stop.
bool SearchSeveral(const VaultService &vault, const QStringList &names, const SearchQuery &query,
                   const FoundSink &sink, const std::atomic_bool *stop) {
    if (names.isEmpty())
        return true;
    const int threads = std::max(1, std::min<int>(QThread::idealThreadCount(), int(names.size())));
    const size_t ahead = size_t(threads) * 2;
    std::vector<std::optional<DocumentFound>> results(size_t(names.size()));
    std::mutex mutex;
    std::condition_variable done, room;
    size_t next = 0, handed = 0;
    bool quit = false;
    std::atomic_bool workersStop = false; // the sink said stop
    auto work = [&] {
        for (;;) {
            size_t index;
            {
                std::unique_lock lock(mutex);
                room.wait(lock,
                          [&] { return quit || next >= results.size() || next < handed + ahead; });
                if (quit || next >= results.size())
                    return;
                index = next++;
            }
            DocumentFound found;
            found.name = names[qsizetype(index)];
            found.done = true;
            const auto cancelled = [&] { return workersStop || Stopped(stop); };
            if (!cancelled()) {
                OneDocument search(
                    vault, query, found.name, false, cancelled, [&](std::vector<FoundLine> &lines) {
                        std::move(lines.begin(), lines.end(), std::back_inserter(found.lines));
                        return true;
                    });
                found.failure = search.run();
            }
            {
                std::lock_guard lock(mutex);
                results[index] = std::move(found);
            }
            done.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);
    bool going = true;
    for (size_t i = 0; i < results.size() && going; ++i) {
        DocumentFound found;
        {
            // Every document a worker took gets a result, also when stopped.
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return results[i].has_value(); });
            found = std::move(*results[i]);
            results[i].reset();
            handed = i + 1;
        }
        room.notify_all();
        going = !Stopped(stop) && sink(found);
    }
    {
        std::lock_guard lock(mutex);
        quit = true;
        workersStop = true;
    }
    room.notify_all();
    for (std::thread &worker : workers)
        worker.join();
    return going;
}

bool SearchAlone(const VaultService &vault, const QString &name, const SearchQuery &query,
                 const FoundSink &sink, const std::atomic_bool *stop) {
    bool going = true;
    OneDocument search(
        vault, query, name, true, [stop] { return Stopped(stop); },
        [&](std::vector<FoundLine> &lines) {
            DocumentFound batch;
            batch.name = name;
            batch.lines = std::move(lines);
            going = sink(batch);
            return going;
        });
    DocumentFound last;
    last.name = name;
    last.done = true;
    last.failure = search.run();
    if (!going || Stopped(stop))
        return false;
    return sink(last);
}

} // namespace

QString QueryError(const SearchQuery &query) {
    if (!query.expression)
        return QString();
    const QRegularExpression expression = ExpressionOf(query);
    return expression.isValid() ? QString() : expression.errorString();
}

void SearchDocuments(const VaultService &vault, const QStringList &names, const SearchQuery &query,
                     const FoundSink &sink, const std::atomic_bool *stop) {
    if (!QueryError(query).isEmpty())
        return;
    QStringList run;
    for (const QString &name : names) {
        if (Stopped(stop))
            return;
        if (QFileInfo(vault.pathOf(name)).size() < kAloneFrom) {
            run << name;
            continue;
        }
        if (!SearchSeveral(vault, run, query, sink, stop))
            return;
        run.clear();
        if (!SearchAlone(vault, name, query, sink, stop))
            return;
    }
    SearchSeveral(vault, run, query, sink, stop);
}

} // namespace vornak
