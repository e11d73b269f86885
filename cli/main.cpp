// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli: the vault from the command line, for backups, scripts and
// recovery. It reads and writes exactly the files the program does.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/help.h"
#include "core/files/file_io.h"
#include "core/system/secret.h"

#include <QStringList>

#include <unistd.h>

using namespace vornak;
using namespace vornak::cli;

namespace {

Exit Dispatch(const Arguments &arguments) {
    const QString &c = arguments.command;
    if (c == QLatin1String("ls"))
        return RunLs(arguments);
    if (c == QLatin1String("show"))
        return RunShow(arguments);
    if (c == QLatin1String("export"))
        return RunExport(arguments);
    if (c == QLatin1String("import"))
        return RunImport(arguments);
    if (c == QLatin1String("grep"))
        return RunGrep(arguments);
    if (c == QLatin1String("check"))
        return RunCheck(arguments);
    if (c == QLatin1String("seal"))
        return RunSeal(arguments);
    if (c == QLatin1String("passwd"))
        return RunPasswd(arguments);
    return RunInit(arguments); // the parser admits no other command
}

} // namespace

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
        Report(UsageHint(parsed.arguments.command));
        return Code(Exit::Usage);
    }
    const Arguments &arguments = parsed.arguments;
    if (arguments.help) {
        const QString text =
            arguments.command.isEmpty() ? ToolHelp() : CommandHelp(arguments.command);
        return WriteAll(STDOUT_FILENO, text.toUtf8()) ? Code(Exit::Done) : Code(Exit::FileError);
    }
    return Code(Dispatch(arguments));
}
