// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// grep: a text searched for in every document (or the ones named), printed
// as "name:line:text". The search is the windows' one (document_search.h):
// documents are deciphered in memory a piece at a time, several at once;
// nothing of their text goes anywhere but standard output.

#include "commands.h"

#include "console.h"
#include "vaultaccess.h"

#include "core/report/messages.h"
#include "core/vault/document_search.h"

#include <unistd.h>

namespace vornak::cli {
namespace {

// grep's exit status: 0 found, 1 not found, 2 any trouble (a wrong
// password included).
constexpr Exit kFound = Exit::Done;
constexpr Exit kNotFound = Exit::Refused;
constexpr Exit kTrouble = Exit::Usage;

QString WhyNotSearched(const Outcome &failure) {
    switch (failure.fault) {
    case Fault::Undecipherable:
        return DecodeFileText();
    case Fault::Damaged:
        return failure.why;
    default:
        return ReadFailureText(failure.why);
    }
}

} // namespace

Exit RunGrep(const Arguments &arguments) {
    LineQuery query;
    query.pattern = arguments.positional[0];
    query.expression = arguments.has(Switch::Expression);
    query.ignoreCase = arguments.has(Switch::IgnoreCase);
    query.firstLineOnly = arguments.has(Switch::NamesOnly);
    if (const Outcome checked = CheckQuery(query); !checked.ok()) {
        Report(checked.why);
        return kTrouble;
    }

    const std::unique_ptr<Vault> vault = LocateVault(arguments.settingsFile);
    if (vault->status != Exit::Done)
        return kTrouble;
    bool failed = false;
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
                failed = true;
            } else {
                names << found.value;
            }
        }
        if (names.isEmpty())
            return kTrouble;
    }
    if (UnlockVault(*vault) != Exit::Done)
        return kTrouble;

    bool any = false, outputRefused = false;
    QByteArray out;
    SearchDocuments(*vault->service, names, query, [&](DocumentFound &found) {
        const QByteArray prefix = found.name.toUtf8() + ':';
        if (query.firstLineOnly && !found.lines.empty())
            out += found.name.toUtf8() + '\n';
        else
            for (const LineFound &line : found.lines)
                out += prefix + QByteArray::number(line.number) + ':' + line.text.toUtf8() + '\n';
        any |= !found.lines.empty();
        if (!out.isEmpty() && !WriteAll(STDOUT_FILENO, out)) {
            outputRefused = true;
            return false;
        }
        out.clear();
        if (found.done && !found.failure.ok()) {
            failed = true;
            Report(found.name + QStringLiteral(": ") + WhyNotSearched(found.failure));
        }
        return true;
    });
    if (outputRefused) {
        Report(StandardOutput::failureText());
        return kTrouble;
    }
    if (failed)
        return kTrouble;
    return any ? kFound : kNotFound;
}

} // namespace vornak::cli
