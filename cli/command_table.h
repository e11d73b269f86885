// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "arguments.h"
#include "exitcode.h"

#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace vornak::cli {

// One option a command takes, with its help.
struct CommandOption {
    Switch option;
    QString help{};                // its lines in the command's help
    std::optional<Switch> needs{}; // another option it only works with
};

// What a shell may complete a command's arguments with.
enum class ArgumentKind { Other, Files, Directories, Commands };

// Everything vornak-cli knows of a command: the parser, the help, the
// completion and the dispatch all read it here.
struct Command {
    QString name{};
    QString arguments{}; // the arguments in its usage line ("ИМЯ [ФАЙЛ]")
    int minArguments = 0;
    int maxArguments = 0;
    QList<CommandOption> options{};
    bool optionsFirst = false; // the usage line shows them before the arguments
    QString summary{};         // its line in the tool's list of commands
    QString about{};           // its help, between the usage line and the options
    QString notes{};           // its help after the options
    ArgumentKind completes = ArgumentKind::Other;
    Exit (*run)(const Arguments &) = nullptr; // null for help, which main answers

    const CommandOption *option(Switch option) const;
};

inline constexpr int kAnyNumber = std::numeric_limits<int>::max();

// The commands, in the order the help lists them.
const QList<Command> &Commands();
const Command *FindCommand(const QString &name);

// How the command line spells an option: "-i", "--raw".
QString Spelling(Switch option);
// The name QCommandLineParser knows it by: "i", "raw".
QString ParserName(Switch option);

} // namespace vornak::cli
