// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace vornak::cli {

// What one command accepts.
struct CommandSpec {
    QString name;
    QStringList flags; // e.g. "--raw"
    int minArguments = 0;
    int maxArguments = 0;
};

// The commands, in the order the help lists them.
const QList<CommandSpec> &Commands();
const CommandSpec *FindCommand(const QString &name);

struct Arguments {
    QString settingsFile;   // "vornak.ini" unless --ini names another
    QString command;        // "" when none was given
    QStringList positional; // the command's arguments
    QSet<QString> flags;
    bool help = false; // --help or -h, or the command "help"
};

struct ParsedArguments {
    bool ok = false;
    Arguments arguments;
    QString error; // a sentence for the user when !ok
};

// `argv` without the program's name. Options may stand before or after the
// command and among its arguments; "--" ends them, so a name may start with
// "-". "help COMMAND" is the same as "COMMAND --help".
ParsedArguments ParseArguments(const QStringList &argv);

} // namespace vornak::cli
