// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help.h"

#include "command_table.h"

#include "core/report/messages.h"

#include <algorithm>

namespace vornak::cli {
namespace {

// The tool's list gives each command's usage and summary side by side; a
// usage too long for its column has the summary on the next line.
constexpr qsizetype kSummaryColumn = 26;

// "[--utf8 [--replace]] [--force]": an option that works only with another
// stands inside that one's brackets.
QString OptionsOfUsage(const Command &command, const std::optional<Switch> &within) {
    QStringList shown;
    for (const CommandOption &o : command.options) {
        if (o.needs != within)
            continue;
        const QString inner = OptionsOfUsage(command, o.option);
        shown << QLatin1Char('[') + Spelling(o.option) +
                     (inner.isEmpty() ? QString() : QLatin1Char(' ') + inner) + QLatin1Char(']');
    }
    return shown.join(QLatin1Char(' '));
}

QString Indented(const QString &lines, qsizetype column) {
    QString out = lines;
    out.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(column, QLatin1Char(' ')));
    return out;
}

// "  --utf8     ...": the help of every option in one column.
QString OptionList(const Command &command) {
    qsizetype widest = 0;
    for (const CommandOption &o : command.options)
        widest = std::max(widest, Spelling(o.option).size());
    const qsizetype column = 2 + widest + 2;
    QString out;
    for (const CommandOption &o : command.options)
        out += QStringLiteral("  ") + Spelling(o.option).leftJustified(widest + 2) +
               Indented(o.help, column) + QLatin1Char('\n');
    return out;
}

} // namespace

QString UsageArguments(const Command &command) {
    QStringList parts{command.name};
    const QString options = OptionsOfUsage(command, std::nullopt);
    if (command.optionsFirst && !options.isEmpty())
        parts << options;
    if (!command.arguments.isEmpty())
        parts << command.arguments;
    if (!command.optionsFirst && !options.isEmpty())
        parts << options;
    return parts.join(QLatin1Char(' '));
}

QString ToolHelp() {
    QString list;
    for (const Command &command : Commands()) {
        const QString usage = QStringLiteral("  ") + UsageArguments(command);
        if (usage.size() < kSummaryColumn - 1)
            list += usage.leftJustified(kSummaryColumn);
        else
            list += usage + QLatin1Char('\n') + QString(kSummaryColumn, QLatin1Char(' '));
        list += command.summary + QLatin1Char('\n');
    }
    return text::CliUsage(text::kCliCommandWord) + QLatin1Char('\n') + text::kCliAbout +
           QLatin1Char('\n') + text::kCliCommandsHeading + list + QLatin1Char('\n') +
           text::kCliNotes;
}

QString CommandHelp(const Command &command) {
    QString out = text::CliUsage(UsageArguments(command));
    for (const QString &part :
         {command.about, command.options.isEmpty() ? QString() : OptionList(command),
          command.notes})
        if (!part.isEmpty())
            out += QLatin1Char('\n') + part;
    return out;
}

} // namespace vornak::cli
