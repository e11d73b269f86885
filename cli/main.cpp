// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli: the vault from the command line, for backups, scripts and
// recovery. It reads and writes exactly the files the program does.

#include "cli/arguments.h"
#include "cli/command_table.h"
#include "cli/console.h"
#include "cli/help.h"
#include "core/files/file_io.h"
#include "core/report/messages.h"
#include "core/system/secret.h"

#include <QStringList>

#include <unistd.h>

using namespace vornak;
using namespace vornak::cli;

int main(int argc, char **argv) {
    MakeProcessUndumpable();            // the password passes through this process's memory
    TreatFileSizeLimitAsWriteFailure(); // a write past ulimit -f fails with its reason
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);

    ConsoleDialogs dialogs;
    ScopedDialogService useConsole(&dialogs);

    const ParsedArguments parsed = ParseArguments(words);
    if (!parsed.ok) {
        Report(parsed.error);
        Report(text::CliHelpHint(parsed.named));
        return Code(Exit::Usage);
    }
    const Arguments &arguments = parsed.arguments;
    if (arguments.help || !arguments.command->run) {
        const QString help = arguments.command ? CommandHelp(*arguments.command) : ToolHelp();
        return WriteAll(STDOUT_FILENO, help.toUtf8()) ? Code(Exit::Done) : Code(Exit::FileError);
    }
    return Code(arguments.command->run(arguments));
}
