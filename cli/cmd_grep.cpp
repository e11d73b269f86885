// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// grep: a text searched for in every document (or the ones named), printed
// as "name:line:text". Documents are deciphered in memory a piece at a time,
// several at once; nothing of their text goes anywhere but standard output.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/text/line_match.h"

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
    qint64 size = 0;
};

// What searching one document gave.
struct Found {
    bool any = false;
    bool failed = false;
    bool outputRefused = false;
    QByteArray out;  // the lines to print (or the name with -l)
    QString message; // why it failed
};

// Lines are handed on in runs of about this size.
constexpr qsizetype kHandOnFrom = 64 * 1024;

// Searches one document, handing what it prints to `handOn` (false when
// standard output refused it).
Found SearchOne(const VaultService &vault, const Options &options, const Job &job,
                const std::function<bool(QByteArray &)> &handOn, int threads) {
    Found found;
    QByteArray out;
    const QByteArray prefix = job.name.toUtf8() + ':';
    bool refused = false;
    auto flush = [&] {
        if (!out.isEmpty() && !handOn(out))
            refused = true;
        out.resize(0);
        return !refused;
    };
    const LineQuery query{options.pattern, options.expression, options.ignoreCase};
    const Outcome searched = vault.search(
        job.name, query,
        [&](qsizetype number, QByteArrayView line) {
            found.any = true;
            if (options.namesOnly) {
                out += job.name.toUtf8() + '\n';
                return false; // one line is enough
            }
            out += prefix;
            out += QByteArray::number(number);
            out += ':';
            out += line;
            out += '\n';
            return out.size() < kHandOnFrom || flush();
        },
        threads);
    if (!refused)
        flush();
    WipeBytes(out);
    if (searched.fault == Fault::Undecipherable) {
        found.failed = true;
        found.message = job.name + QStringLiteral(": ") + DecodeFileText();
    } else if (searched.fault == Fault::Damaged) {
        found.failed = true;
        found.message = job.name + QStringLiteral(": ") + searched.why;
    } else if (!searched.ok()) {
        found.failed = true;
        found.message = job.name + QStringLiteral(": ") + ReadFailureText(searched.why);
    }
    if (refused) {
        found.failed = found.outputRefused = true;
        found.message = StandardOutput::failureText();
    }
    return found;
}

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
void SearchSeveral(const VaultService &vault, const Options &options, const std::vector<Job> &jobs,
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
            Found found = SearchOne(
                vault, options, jobs[index],
                [&](QByteArray &out) {
                    held += out;
                    return true;
                },
                1);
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

void SearchAlone(const VaultService &vault, const Options &options, const Job &job,
                 Totals &totals) {
    const Found found = SearchOne(
        vault, options, job, [](QByteArray &out) { return WriteOut(out); }, 0);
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
    options.expression = arguments.has(Switch::Expression);
    options.ignoreCase = arguments.has(Switch::IgnoreCase);
    options.namesOnly = arguments.has(Switch::NamesOnly);
    {
        const LineMatcher check(options.pattern, options.expression, options.ignoreCase);
        if (!check.isValid()) {
            Report(text::BadExpression(options.pattern, check.error()));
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
        const Result<DocumentNames> list = vault->service->list();
        if (!list.ok()) {
            Report(list.why);
            return kTrouble;
        }
        names = list.value.names;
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
    for (const QString &name : std::as_const(names))
        jobs.push_back({name, vault->service->storedSize(name)});
    if (UnlockVault(*vault) != Exit::Done)
        return kTrouble;
    const VaultService &service = *vault->service;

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
        SearchSeveral(service, options, run, totals);
        run.clear();
        if (!totals.outputRefused)
            SearchAlone(service, options, job, totals);
    }
    if (!totals.outputRefused && !run.empty())
        SearchSeveral(service, options, run, totals);
    if (totals.failed)
        return kTrouble;
    return totals.any ? kFound : kNotFound;
}

} // namespace vornak::cli
