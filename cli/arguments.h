// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace vornak::cli {

// The options of the commands; the command table says which command takes
// which, how each is spelt and what it does. A new option is a name here,
// its spelling in ParserName (command_table.cpp) and a CommandOption in the
// row of each command that takes it, with its help in the catalogue; the
// parser, the help, the bash completion and the manual page's check follow.
enum class Switch {
    Raw,
    Utf8,
    Replace,
    Force,
    IgnoreCase,
    NamesOnly,
    Expression,
    Sealed,
    MakeDirectory,
    TakeLock,
};

struct Command;

// A command line that names a command, with what it gives it.
struct Arguments {
    QString settingsFile;     // "vornak.ini" unless --ini names another
    const Command *command{}; // null when none was given (help alone)
    QStringList positional;   // the command's arguments
    bool help = false;        // --help or -h, or the command "help"

    bool has(Switch option) const { return m_switches & Bit(option); }
    void set(Switch option) { m_switches |= Bit(option); }

private:
    static unsigned Bit(Switch option) { return 1u << unsigned(option); }
    unsigned m_switches = 0;
};

struct ParsedArguments {
    bool ok = false;
    Arguments arguments;
    QString error; // a sentence for the user when !ok
    QString named; // the command the line names, for the hint under the error
};

// `argv` without the program's name. Options may stand before or after the
// command and among its arguments; "--" ends them, so a name may start with
// "-". "help COMMAND" is the same as "COMMAND --help", and help wins over
// whatever else is wrong with the command's line.
ParsedArguments ParseArguments(const QStringList &argv);

} // namespace vornak::cli
