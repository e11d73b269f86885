// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include "core/vault/vault_files.h"

#include <limits>

namespace vornak::cli {

const QList<CommandSpec> &Commands() {
    static const QList<CommandSpec> commands = {
        {QStringLiteral("ls"), {}, 0, 0},
        {QStringLiteral("show"), {QStringLiteral("--raw")}, 1, 1},
        {QStringLiteral("export"), {}, 2, 2},
        {QStringLiteral("import"),
         {QStringLiteral("--utf8"), QStringLiteral("--replace"), QStringLiteral("--force"),
          QStringLiteral("--take-lock")},
         1,
         2},
        {QStringLiteral("grep"),
         {QStringLiteral("-i"), QStringLiteral("-l"), QStringLiteral("-E")},
         1,
         std::numeric_limits<int>::max()},
        {QStringLiteral("check"), {}, 0, 0},
        {QStringLiteral("init"),
         {QStringLiteral("--mkdir"), QStringLiteral("--force"), QStringLiteral("--sealed")},
         1,
         1},
        {QStringLiteral("seal"), {QStringLiteral("--take-lock")}, 0, 0},
        {QStringLiteral("passwd"), {QStringLiteral("--take-lock")}, 0, 0},
    };
    return commands;
}

const CommandSpec *FindCommand(const QString &name) {
    for (const CommandSpec &spec : Commands())
        if (spec.name == name)
            return &spec;
    return nullptr;
}

namespace {

// Keeps the command, so the hint under the error names its help.
ParsedArguments Fail(const QString &error, const QString &command = QString()) {
    Arguments a;
    a.command = command;
    return {false, a, error};
}

} // namespace

ParsedArguments ParseArguments(const QStringList &argv) {
    Arguments a;
    a.settingsFile = kSettingsFile;
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QString &arg = argv[i];
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            words << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a.help = true;
        } else if (arg == QLatin1String("--ini")) {
            if (++i >= argv.size())
                return Fail(QStringLiteral("После --ini нужно имя файла настроек."));
            a.settingsFile = argv[i];
        } else if (arg.startsWith(QLatin1String("--ini="))) {
            a.settingsFile = arg.mid(6);
        } else {
            a.flags.insert(arg);
        }
    }
    if (a.settingsFile.isEmpty())
        return Fail(QStringLiteral("Имя файла настроек пустое."));

    if (!words.isEmpty()) {
        a.command = words.takeFirst();
        if (a.command == QLatin1String("help")) {
            a.help = true;
            a.command = words.isEmpty() ? QString() : words.takeFirst();
        }
    }
    a.positional = words;
    if (a.command.isEmpty())
        return {a.help, a, a.help ? QString() : QStringLiteral("Не указана команда.")};

    const CommandSpec *spec = FindCommand(a.command);
    if (!spec)
        return Fail(QStringLiteral("Неизвестная команда: %1").arg(a.command));
    if (a.help)
        return {true, a, QString()};
    for (const QString &flag : std::as_const(a.flags))
        if (!spec->flags.contains(flag))
            return Fail(QStringLiteral("Неизвестный параметр команды %1: %2").arg(a.command, flag),
                        a.command);
    if (a.positional.size() < spec->minArguments)
        return Fail(QStringLiteral("Команде %1 не хватает аргументов.").arg(a.command), a.command);
    if (a.positional.size() > spec->maxArguments)
        return Fail(QStringLiteral("Лишние аргументы команды %1: %2")
                        .arg(a.command, a.positional.mid(spec->maxArguments).join(' ')),
                    a.command);
    if (a.flags.contains(QStringLiteral("--replace")) &&
        !a.flags.contains(QStringLiteral("--utf8")))
        return Fail(QStringLiteral("--replace действует только вместе с --utf8."), a.command);
    return {true, a, QString()};
}

} // namespace vornak::cli
