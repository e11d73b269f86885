// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bash_completion.h"

#include "command_table.h"

#include <QStringList>

namespace vornak::cli {
namespace {

// What completes a word that is no option, after the command.
QString ArgumentWord(ArgumentKind kind) {
    // These words are the labels that "case $arguments in" matches in the script below, so a
    // change to one must be made in both places.
    switch (kind) {
    case ArgumentKind::Files:
        return QStringLiteral("files");
    case ArgumentKind::Directories:
        return QStringLiteral("directories");
    case ArgumentKind::Commands:
        return QStringLiteral("commands");
    // The word stays empty: the command's row then ends in "arguments= ;;", which matches no label
    // in the script, and no argument is offered.
    case ArgumentKind::Other:
        break;
    }
    return QString();
}

} // namespace

QString BashCompletion() {
    QStringList names;
    for (const Command &command : Commands())
        names << command.name;
    // Separated by spaces because compgen -W splits its word list at them.
    const QString commands = names.join(QLatin1Char(' '));

    QString cases;
    for (const Command &command : Commands()) {
        QStringList options;
        for (const CommandOption &o : command.options)
            options << Spelling(o.option);
        // The parser takes these two with every command, outside the command's own options, so
        // they are added to each row by hand.
        options << QStringLiteral("--ini") << QStringLiteral("--help");
        // A command "x" without options of its own that completes files gives: x) options="--ini
        // --help" arguments=files ;;
        cases +=
            QStringLiteral("    %1) options=\"%2\" arguments=%3 ;;\n")
                .arg(command.name, options.join(QLatin1Char(' ')), ArgumentWord(command.completes));
    }

    // Both "%1" become the command names and "%2" the case rows, so a percent sign before a digit
    // anywhere else in the script would be taken for a marker too. The word loop must step over
    // the value of --ini, or a file name would pass for the command: in "--ini = f grep" i goes
    // from 1 to 3 inside the case and the loop moves it to 4, "grep"; in "--ini f grep" it goes to
    // 2, then 3. The break leaves i at the command, where the second loop goes on looking for
    // "--".
    return QStringLiteral(
               "# bash completion for vornak-cli; the build makes it from the tool's "
               "command table.\n"
               "\n"
               "# COMPREPLY from compgen, one word a line, so names with spaces stay whole.\n"
               "_vornak_cli_reply() {\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
               "    [[ $1 == -[fd] ]] && compopt -o filenames 2>/dev/null\n"
               "    mapfile -t COMPREPLY < <(compgen \"$@\" -- \"$cur\")\n"
               "}\n"
               "\n"
               "_vornak_cli() {\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
               "    COMPREPLY=()\n"
               "    # --ini FILE, and --ini=FILE, which bash splits at the \"=\".\n"
               "    if [[ $prev == --ini ]] ||\n"
               "        [[ $prev == = && ${COMP_WORDS[COMP_CWORD-2]} == --ini ]]; then\n"
               "        _vornak_cli_reply -f\n"
               "        return\n"
               "    fi\n"
               "    [[ $cur == = && $prev == --ini ]] && return\n"
               "    # The command is the first word that is no option; after \"--\" every\n"
               "    # word is an argument.\n"
               "    local command= i ended=\n"
               "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
               "        case ${COMP_WORDS[i]} in\n"
               "        --) ended=1 ;;\n"
               "        --ini) [[ ${COMP_WORDS[i+1]} == = ]] && ((i++)); ((i++)) ;;\n"
               "        -*) ;;\n"
               "        *) command=${COMP_WORDS[i]}; break ;;\n"
               "        esac\n"
               "    done\n"
               "    for ((i++; i < COMP_CWORD; i++)); do\n"
               "        [[ ${COMP_WORDS[i]} == -- ]] && ended=1\n"
               "    done\n"
               "    if [[ -z $command ]]; then\n"
               "        if [[ $cur == -* ]]; then _vornak_cli_reply -W \"--ini --help\"\n"
               "        else _vornak_cli_reply -W \"%1\"; fi\n"
               "        return\n"
               "    fi\n"
               "    local options arguments\n"
               "    case $command in\n"
               "%2"
               "    *) return ;;\n"
               "    esac\n"
               "    if [[ $cur == -* && -z $ended ]]; then\n"
               "        _vornak_cli_reply -W \"$options\"\n"
               "        return\n"
               "    fi\n"
               "    case $arguments in\n"
               "    files) _vornak_cli_reply -f ;;\n"
               "    directories) _vornak_cli_reply -d ;;\n"
               "    commands) _vornak_cli_reply -W \"%1\" ;;\n"
               "    esac\n"
               "}\n"
               "complete -F _vornak_cli vornak-cli\n")
        .arg(commands, cases);
}

} // namespace vornak::cli
