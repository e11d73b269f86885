// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/document_search.h"

#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/text/codepage.h"
#include "core/text/line_match.h"
#include "core/text/search.h"
#include "core/vault/vault_service.h"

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

QRegularExpression ExpressionOf(const LineQuery &query) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (query.ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(query.pattern, options);
}

// Where in a line the pattern stands: the final word on every line, for a
// line that the quick search over the code-page bytes let through as well as
// for a line of a sealed document's text.
class LineTest {
public:
    explicit LineTest(const LineQuery &query)
        : m_query(query), m_matcher(query.pattern, {!query.ignoreCase, query.yoAsYe}) {
        if (query.expression) {
            m_expression = ExpressionOf(query);
            m_expression.optimize();
        }
    }

    // The first match in `line`: false when there is none.
    bool find(QStringView line, LineFound &found) const {
        if (m_query.expression) {
            const QRegularExpressionMatch match = m_expression.match(line);
            if (!match.hasMatch())
                return false;
            found.matchStart = match.capturedStart(0);
            found.matchLength = match.capturedLength(0);
            return true;
        }
        if (m_query.pattern.isEmpty()) { // every line holds the empty string
            found.matchStart = found.matchLength = 0;
            return true;
        }
        const TextMatch match = m_matcher.find(line, 0, SearchDirection::Forward, false);
        if (!match.found())
            return false;
        found.matchStart = match.position;
        found.matchLength = match.length;
        return true;
    }

private:
    const LineQuery &m_query;
    TextMatcher m_matcher;
    QRegularExpression m_expression;
};

// Hands a line on when it holds the pattern; false once the receiver said
// stop or one line was all that was asked for.
class LineReceiver {
public:
    LineReceiver(const LineQuery &query, const FoundLine &found)
        : m_query(query), m_test(query), m_found(found) {}

    bool line(QStringView text, qsizetype number) {
        LineFound line;
        if (!m_test.find(text, line))
            return true;
        line.number = number;
        // The receiver may keep the line (it shares its characters): it is
        // theirs to wipe.
        line.text = text.toString();
        m_going = m_found(line) && !m_query.firstLineOnly;
        return m_going;
    }
    bool going() const { return m_going; }

private:
    const LineQuery &m_query;
    LineTest m_test;
    const FoundLine &m_found;
    bool m_going = true;
};

Outcome SearchCodePage(const DocumentFormat &format, const QString &path, const LineQuery &query,
                       LineReceiver &receiver, int threads,
                       const std::function<bool()> &cancelled) {
    // The quick search over the bytes finds the lines that may hold the
    // pattern; the receiver's own test has the last word on each.
    LineMatcher matcher(query.pattern, query.expression, query.ignoreCase, query.yoAsYe);
    const auto onLine = [&](QByteArrayView line, qsizetype number) {
        if (!matcher.matches(line))
            return true;
        QString text = FromCodePage(line.toByteArray());
        const bool going = receiver.line(text, number);
        WipeString(text);
        return going;
    };
    const auto goOn = [&] { return receiver.going() && !(cancelled && cancelled()); };
    DecipherOptions options;
    options.threads = threads;
    Outcome read;
    if (threads == 1) {
        LineSplitter lines(
            onLine, [&](QByteArrayView text, qsizetype from) { return matcher.find(text, from); });
        read = format.read(
            path, [&](QByteArrayView piece) { return goOn() && lines.feed(piece); }, options);
        if (read.ok() && goOn())
            lines.finish();
    } else {
        // The pieces are searched where they are deciphered, on every
        // processor; only the lines cut between them are searched here.
        options.transform = [&query](QByteArrayView plain, QByteArray &notes) {
            SearchPiece(query.pattern, query.expression, query.ignoreCase, query.yoAsYe, plain,
                        notes);
        };
        PieceJoiner joiner(matcher, onLine);
        read = format.read(
            path, [&](QByteArrayView notes) { return goOn() && joiner.feed(notes); }, options);
        if (read.ok() && goOn())
            joiner.finish();
    }
    return read;
}

// A sealed document opens whole, every character kept: its lines are matched
// as text, with the same line ends and options.
Outcome SearchText(const DocumentFormat &format, const QString &path, LineReceiver &receiver,
                   const std::function<bool()> &cancelled) {
    Result<QString> opened = format.readText(path);
    if (!opened.ok())
        return opened;
    const QString &text = opened.value;
    qsizetype number = 0, from = 0;
    while (from < text.size() && !(cancelled && cancelled())) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!receiver.line(QStringView(text).mid(from, end - from), ++number))
            break;
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
            text[end + 1] == u'\n')
            ++end;
        from = end + 1;
    }
    WipeString(opened.value);
    return {};
}

bool Stopped(const std::atomic_bool *stop) {
    return stop && stop->load();
}

// A run of small documents, several at once; what they give comes out in
// their order. Each document's lines are held until it is done, and only a
// few documents are searched ahead of the one being handed on. False when
// the sink said stop.
bool SearchSeveral(const VaultService &vault, const QStringList &names, const LineQuery &query,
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
    std::atomic_bool refused = false; // the sink said stop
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
            const auto cancelled = [&] { return refused || Stopped(stop); };
            if (!cancelled())
                found.failure = vault.search(
                    found.name, query,
                    [&](const LineFound &line) {
                        found.lines.push_back(line);
                        return true;
                    },
                    1, cancelled);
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
        refused = true;
    }
    room.notify_all();
    for (std::thread &worker : workers)
        worker.join();
    return going;
}

bool SearchAlone(const VaultService &vault, const QString &name, const LineQuery &query,
                 const FoundSink &sink, const std::atomic_bool *stop) {
    bool going = true;
    DocumentFound batch;
    batch.name = name;
    auto flush = [&] {
        if (!batch.lines.empty() && going)
            going = sink(batch);
        batch.lines.clear();
        return going;
    };
    const Outcome searched = vault.search(
        name, query,
        [&](const LineFound &line) {
            batch.lines.push_back(line);
            return batch.lines.size() < kBatchLines || flush();
        },
        0, [stop] { return Stopped(stop); });
    if (!flush() || Stopped(stop))
        return false;
    batch.done = true;
    batch.failure = searched;
    return sink(batch);
}

} // namespace

Outcome CheckQuery(const LineQuery &query) {
    if (!query.expression)
        return {};
    const QRegularExpression expression = ExpressionOf(query);
    if (expression.isValid())
        return {};
    return Outcome::failed(Fault::QueryRefused,
                           text::BadExpression(query.pattern, expression.errorString()));
}

Outcome SearchDocument(const DocumentFormat &format, const QString &path, const LineQuery &query,
                       const FoundLine &found, int threads,
                       const std::function<bool()> &cancelled) {
    LineReceiver receiver(query, found);
    if (format.encoding() == TextEncoding::CodePage)
        return SearchCodePage(format, path, query, receiver, threads, cancelled);
    return SearchText(format, path, receiver, cancelled);
}

void SearchDocuments(const VaultService &vault, const QStringList &names, const LineQuery &query,
                     const FoundSink &sink, const std::atomic_bool *stop) {
    if (!CheckQuery(query).ok())
        return;
    QStringList run;
    for (const QString &name : names) {
        if (Stopped(stop))
            return;
        if (vault.storedSize(name) < kAloneFrom) {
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
