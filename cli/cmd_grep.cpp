// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// grep: a text searched for in every document (or the ones named), printed
// as "name:line:text". Documents are deciphered in memory a piece at a time,
// several at once; nothing of their text goes anywhere but standard output.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/codepage.h"
#include "core/doclist.h"
#include "core/docname.h"
#include "core/docstream.h"
#include "core/fileio.h"
#include "core/linematch.h"
#include "core/messages.h"
#include "core/secret.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vornak::cli {
namespace {

// Documents from this stored size are deciphered one at a time on every
// processor (as show does); smaller ones one a thread, several at once.
constexpr qint64 kAloneFrom = qint64(8) << 20;

struct Options {
    QString pattern;
    bool expression = false;
    bool ignoreCase = false;
    bool namesOnly = false;
};

struct Job {
    QString name; // as the list shows it
    QString path;
    qint64 size = 0;
    const VaultService *sealedIn = nullptr; // a sealed document, opened by this vault's key
};

// What searching one document gave.
struct Found {
    bool any = false;
    bool failed = false;
    bool outputRefused = false;
    QByteArray out;  // the lines to print (or the name with -l)
    QString message; // why it failed
};

// Searches one document, handing what it prints to `handOn` (false when
// standard output refused it).
class DocumentSearch {
public:
    DocumentSearch(const Options &options, const Job &job, QByteArrayView key,
                   std::function<bool(QByteArray &)> handOn, int threads)
        : m_options(options), m_job(job), m_key(key), m_handOn(std::move(handOn)),
          m_threads(threads), m_matcher(options.pattern, options.expression, options.ignoreCase),
          m_prefix(job.name.toUtf8() + ':') {}

    Found run() {
        Found found;
        if (m_job.size == 2 && NeverSaved())
            return found;
        if (m_job.sealedIn)
            return runSealed(found);
        const auto onLine = [&](QByteArrayView line, qsizetype number) {
            return this->onLine(line, number, found);
        };
        DecipherOptions decipher;
        decipher.threads = m_threads;
        StreamResult result;
        if (m_threads == 1) {
            LineSplitter lines(onLine, [&](QByteArrayView text, qsizetype from) {
                return m_matcher.find(text, from);
            });
            result = DecipherFile(
                m_job.path, m_key,
                [&](QByteArrayView piece) { return lines.feed(piece) && flush(); }, decipher);
            if (result.outcome == StreamResult::Outcome::Done)
                lines.finish();
        } else {
            // The pieces are searched where they are deciphered, on every
            // processor; only the lines cut between them are searched here.
            decipher.transform = [&](QByteArrayView plain, QByteArray &notes) {
                SearchPiece(m_options.pattern, m_options.expression, m_options.ignoreCase, plain,
                            notes);
            };
            PieceJoiner joiner(m_matcher, onLine);
            result = DecipherFile(
                m_job.path, m_key,
                [&](QByteArrayView notes) { return joiner.feed(notes) && flush(); }, decipher);
            if (result.outcome == StreamResult::Outcome::Done)
                joiner.finish();
        }
        if (!m_refused)
            flush();
        switch (result.outcome) {
        case StreamResult::Outcome::Done:
            break;
        case StreamResult::Outcome::Stopped: // -l found it, or the output refused
            break;
        case StreamResult::Outcome::BadLine:
            found.failed = true;
            found.message = m_job.name + QStringLiteral(": ") + DecodeFileText();
            break;
        case StreamResult::Outcome::ReadFailed:
        case StreamResult::Outcome::WriteFailed:
            found.failed = true;
            found.message = m_job.name + QStringLiteral(": ") + ReadFailureText(result.error);
            break;
        }
        if (m_refused) {
            found.failed = found.outputRefused = true;
            found.message = StandardOutput::failureText();
        }
        return found;
    }

private:
    // A sealed document opens whole, in UTF-8, every character kept: its
    // lines are matched as text, with the same line ends and options.
    Found runSealed(Found &found) {
        QByteArray utf8;
        const Outcome read = m_job.sealedIn->read(
            m_job.path,
            [&](QByteArrayView piece) {
                utf8.append(piece);
                return true;
            },
            nullptr);
        if (!read.ok()) {
            found.failed = true;
            found.message = m_job.name + QStringLiteral(": ") +
                            (read.fault == Fault::Damaged ? read.why : ReadFailureText(read.why));
            return found;
        }
        QString text = QString::fromUtf8(utf8);
        WipeBytes(utf8);
        const Qt::CaseSensitivity cs =
            m_options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        QRegularExpression expression;
        if (m_options.expression)
            expression = QRegularExpression(m_options.pattern,
                                            QRegularExpression::UseUnicodePropertiesOption |
                                                (m_options.ignoreCase
                                                     ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption));
        qsizetype number = 0, from = 0;
        while (from < text.size()) {
            qsizetype end = from;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            const QStringView line = QStringView(text).mid(from, end - from);
            ++number;
            const bool match = m_options.expression ? expression.match(line).hasMatch()
                                                    : line.contains(m_options.pattern, cs);
            if (match) {
                found.any = true;
                if (m_options.namesOnly) {
                    m_out += m_job.name.toUtf8() + '\n';
                    break;
                }
                m_out += m_prefix + QByteArray::number(number) + ':' + line.toUtf8() + '\n';
            }
            if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
                text[end + 1] == u'\n')
                ++end;
            from = end + 1;
        }
        WipeString(text);
        if (!flush()) {
            found.failed = found.outputRefused = true;
            found.message = StandardOutput::failureText();
        }
        return found;
    }

    bool NeverSaved() const {
        QFile file(m_job.path);
        return OpenToRead(file, m_job.path, ReadKind::VaultFile) && file.read(3) == "\r\n";
    }

    bool onLine(QByteArrayView line, qsizetype number, Found &found) {
        if (!m_matcher.matches(line))
            return true;
        found.any = true;
        if (m_options.namesOnly) {
            m_out += m_job.name.toUtf8() + '\n';
            return false; // one line is enough
        }
        m_out += m_prefix;
        m_out += QByteArray::number(number);
        m_out += ':';
        AppendUtf8(line, m_out);
        m_out += '\n';
        return true;
    }

    // Hands on the lines found so far.
    bool flush() {
        if (m_out.isEmpty())
            return true;
        if (!m_handOn(m_out)) {
            m_refused = true;
            return false;
        }
        m_out.resize(0);
        return true;
    }

    const Options &m_options;
    const Job &m_job;
    QByteArrayView m_key;
    std::function<bool(QByteArray &)> m_handOn;
    int m_threads;
    LineMatcher m_matcher;
    QByteArray m_prefix;
    QByteArray m_out;
    bool m_refused = false;
};

bool WriteOut(const QByteArray &bytes) {
    return bytes.isEmpty() || WriteAll(STDOUT_FILENO, bytes);
}

// The outcome over all documents.
struct Totals {
    bool any = false;
    bool failed = false;
    bool outputRefused = false;
};

void Account(Totals &totals, const Found &found) {
    totals.any |= found.any;
    if (found.failed && !totals.outputRefused) {
        totals.failed = true;
        Report(found.message);
    }
}

// A run of small documents, several at once; what they print comes out in
// their order. Each document's lines are held until it is done, and only a
// few documents are searched ahead of the one being printed.
void SearchSeveral(const Options &options, const std::vector<Job> &jobs, QByteArrayView key,
                   Totals &totals) {
    if (jobs.empty())
        return;
    const int threads = std::max(1, std::min<int>(QThread::idealThreadCount(), int(jobs.size())));
    const size_t ahead = size_t(threads) * 2;
    std::vector<std::optional<Found>> results(jobs.size());
    std::mutex mutex;
    std::condition_variable done, room;
    size_t next = 0, printed = 0;
    bool stop = false;
    auto work = [&] {
        for (;;) {
            size_t index;
            {
                std::unique_lock lock(mutex);
                room.wait(lock,
                          [&] { return stop || next >= jobs.size() || next < printed + ahead; });
                if (stop || next >= jobs.size())
                    return;
                index = next++;
            }
            QByteArray held;
            DocumentSearch search(
                options, jobs[index], key,
                [&](QByteArray &out) {
                    held += out;
                    return true;
                },
                1);
            Found found = search.run();
            found.out = std::move(held);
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
    for (size_t i = 0; i < jobs.size(); ++i) {
        Found found;
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return results[i].has_value(); });
            found = std::move(*results[i]);
            results[i].reset();
            printed = i + 1;
        }
        room.notify_all();
        if (!WriteOut(found.out)) {
            totals.outputRefused = true;
            totals.failed = true;
            Report(StandardOutput::failureText());
            std::lock_guard lock(mutex);
            stop = true;
            room.notify_all();
            break;
        }
        Account(totals, found);
    }
    for (std::thread &worker : workers)
        worker.join();
}

void SearchAlone(const Options &options, const Job &job, QByteArrayView key, Totals &totals) {
    DocumentSearch search(
        options, job, key, [](QByteArray &out) { return WriteOut(out); }, 0);
    const Found found = search.run();
    totals.outputRefused |= found.outputRefused;
    Account(totals, found);
}

// grep's exit status: 0 found, 1 not found, 2 any trouble (a wrong
// password included).
constexpr Exit kFound = Exit::Done;
constexpr Exit kNotFound = Exit::Refused;
constexpr Exit kTrouble = Exit::Usage;

} // namespace

Exit RunGrep(const Arguments &arguments) {
    Options options;
    options.pattern = arguments.positional[0];
    options.expression = arguments.flags.contains(QStringLiteral("-E"));
    options.ignoreCase = arguments.flags.contains(QStringLiteral("-i"));
    options.namesOnly = arguments.flags.contains(QStringLiteral("-l"));
    {
        const LineMatcher check(options.pattern, options.expression, options.ignoreCase);
        if (!check.isValid()) {
            Report(QStringLiteral("Неверное регулярное выражение «%1»: %2")
                       .arg(options.pattern, check.error()));
            return kTrouble;
        }
    }

    const std::unique_ptr<Vault> vault = LocateVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return kTrouble;
    std::vector<Job> jobs;
    bool missing = false;
    const QStringList given = arguments.positional.mid(1);
    QStringList names;
    if (given.isEmpty()) {
        const Result<QStringList> list = vault->service->list();
        if (!list.ok()) {
            Report(list.why);
            return kTrouble;
        }
        names = list.value;
    } else {
        for (const QString &g : given) {
            const Result<QString> found = vault->service->existingName(g);
            if (!found.ok()) {
                Report(text::DocumentNotFound(found.why));
                missing = true;
            } else {
                names << found.value;
            }
        }
        if (names.isEmpty())
            return kTrouble;
    }
    for (const QString &name : std::as_const(names)) {
        const QString path = vault->service->pathOf(name);
        jobs.push_back({name, path, QFileInfo(path).size()});
    }
    if (UnlockVault(*vault) != Exit::Done)
        return kTrouble;
    for (Job &job : jobs)
        if (const DocumentFormat *format = vault->service->formatOf(job.path);
            format && format->encoding() == TextEncoding::Utf8)
            job.sealedIn = vault->service.get();
    const QByteArray key = ToCodePage(vault->state.Password);

    Totals totals;
    totals.failed = missing;
    std::vector<Job> run;
    for (const Job &job : jobs) {
        if (totals.outputRefused)
            break;
        if (job.size < kAloneFrom) {
            run.push_back(job);
            continue;
        }
        SearchSeveral(options, run, key, totals);
        run.clear();
        if (!totals.outputRefused)
            SearchAlone(options, job, key, totals);
    }
    if (!totals.outputRefused && !run.empty())
        SearchSeveral(options, run, key, totals);
    if (totals.failed)
        return kTrouble;
    return totals.any ? kFound : kNotFound;
}

} // namespace vornak::cli
