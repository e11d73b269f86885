// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include "command_table.h"

#include "core/report/messages.h"
#include "core/vault/vault_files.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace vornak::cli {
namespace {

// The options every command takes.
struct ToolOptions {
    QCommandLineOption settings{QStringLiteral("ini"), QString(), QStringLiteral("file")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};

    void addTo(QCommandLineParser &parser) const {
        parser.addOption(settings);
        parser.addOption(help);
    }
};

// Keeps the command, so the hint under the error names its help.
ParsedArguments Fail(const QString &error, const QString &named = QString()) {
    return {false, Arguments(), error, named};
}

// How a name QCommandLineParser did not know was typed: "-x" or "--xyz".
QString Typed(const QString &name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The option of the line that has a value although it takes none
// ("--raw=1"), as typed before its "=".
QString OptionWithValue(const QStringList &argv) {
    for (const QString &word : argv) {
        if (word == QLatin1String("--"))
            break;
        if (word.startsWith(QLatin1String("--")) && word.contains(QLatin1Char('=')) &&
            !word.startsWith(QLatin1String("--ini=")))
            return word.left(word.indexOf(QLatin1Char('=')));
    }
    return QString();
}

} // namespace

ParsedArguments ParseArguments(const QStringList &argv) {
    const QStringList line = QStringList{QStringLiteral("vornak-cli")} + argv;
    const ToolOptions tool;

    // First the tool's own options and the words: which command, with what.
    QCommandLineParser words;
    tool.addTo(words);
    words.parse(line);
    if (words.optionNames().count(QStringLiteral("ini")) > words.values(tool.settings).size())
        return Fail(text::kSettingsFileNameMissing);
    Arguments a;
    a.settingsFile = words.isSet(tool.settings) ? words.value(tool.settings) : kSettingsFile;
    if (a.settingsFile.isEmpty())
        return Fail(text::kSettingsFileNameEmpty);
    a.help = words.isSet(tool.help);
    QStringList positional = words.positionalArguments();
    QString name = positional.isEmpty() ? QString() : positional.takeFirst();
    // "help --help" is the help of help.
    if (name == QLatin1String("help") && !(a.help && positional.isEmpty())) {
        a.help = true;
        name = positional.isEmpty() ? QString() : positional.takeFirst();
    }
    a.positional = positional;
    if (name.isEmpty()) {
        if (!a.help)
            return Fail(text::kNoCommand);
        return {true, a, QString(), QString()};
    }
    a.command = FindCommand(name);
    if (!a.command)
        return Fail(text::UnknownCommand(name));
    if (a.help)
        return {true, a, QString(), name};

    // Then the line again, with the options of that command.
    const Command &command = *a.command;
    QCommandLineParser parser;
    tool.addTo(parser);
    QList<QCommandLineOption> options;
    for (const CommandOption &o : command.options) {
        options.append(QCommandLineOption(ParserName(o.option)));
        parser.addOption(options.last());
    }
    if (!parser.parse(line)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Fail(text::UnknownCommandOption(name, Typed(unknown.first())), name);
        return Fail(text::OptionTakesNoValue(name, OptionWithValue(argv)), name);
    }
    for (qsizetype i = 0; i < options.size(); ++i)
        if (parser.isSet(options[i]))
            a.set(command.options[i].option);

    if (a.positional.size() < command.minArguments)
        return Fail(text::TooFewArguments(name), name);
    if (a.positional.size() > command.maxArguments)
        return Fail(text::TooManyArguments(name, a.positional.mid(command.maxArguments).join(' ')),
                    name);
    for (const CommandOption &o : command.options)
        if (o.needs && a.has(o.option) && !a.has(*o.needs))
            return Fail(text::OptionNeedsOption(Spelling(o.option), Spelling(*o.needs)), name);
    return {true, a, QString(), name};
}

} // namespace vornak::cli
