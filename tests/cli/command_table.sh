#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# vornak-cli's manual page and its bash completion against its help (all
# three tell of the same command table): every command of the help has its
# synopsis and its entry in the page, with each of its options, and the page
# has no command the tool lacks; the completion offers the commands, each
# command's options, and files or directories where the command takes them.
# Usage: command_table.sh VORNAK_CLI MANUAL_PAGE BASH_COMPLETION
set -euo pipefail
cli=$(realpath "$1")
page=$2
completion=$(realpath "$3")
fail=0
complain() {
    echo "$*"
    fail=1
}

# The commands of the help: the first word of each line under "Команды:".
mapfile -t commands < <("$cli" --help |
    awk '/^Команды:/ {on=1; next} on && /^$/ {exit} on && /^  [^ ]/ {print $1}')
((${#commands[@]} > 2)) || { echo "vornak-cli --help lists no commands"; exit 1; }
# A command's options: the lines of its help that begin with one.
options_of() { "$1" "$2" --help | grep -oE '^  -[-a-zA-Z0-9]+' | tr -d ' ' || true; }

# The page without its font escapes and with plain dashes, cut into
# "SECTION<tab>COMMAND<tab>line" for SYNOPSIS (each ".B vornak-cli" to ".br")
# and COMMANDS (each entry at the outer level, its nested options included).
entries=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page" | awk '
    /^\.SH/ { section = $2; command = ""; depth = 0; head = 0; next }
    section == "SYNOPSIS" {
        if ($0 ~ /^\.br/) { command = ""; next }
        if (command == "" && $1 == ".B" && $2 != "vornak-cli") command = $2
        if (command != "") print section "\t" command "\t" $0
        next
    }
    section == "COMMANDS" {
        if ($1 == ".RS") depth++
        if ($1 == ".RE") depth--
        if ($1 == ".TP" && depth == 0) { head = 1; next }
        if (head) { head = 0; command = ($1 ~ /^\./) ? $2 : $1 }
        if (command != "") print section "\t" command "\t" $0
    }')
entry() { awk -F'\t' -v s="$1" -v c="$2" '$1 == s && $2 == c {print $3}' <<<"$entries"; }

for command in "${commands[@]}"; do
    sections=(COMMANDS)
    [[ $command == help ]] || sections+=(SYNOPSIS)
    for section in "${sections[@]}"; do
        text=$(entry "$section" "$command")
        [[ -n $text ]] || { complain "$page: no $section entry for $command"; continue; }
        for option in $(options_of "$cli" "$command"); do
            grep -qE -- "(^|[^a-zA-Z0-9-])$option([^a-zA-Z0-9-]|\$)" <<<"$text" ||
                complain "$page: the $section entry of $command lacks $option"
        done
    done
done
for command in $(awk -F'\t' '$1 == "COMMANDS" {print $2}' <<<"$entries" | sort -u); do
    printf '%s\n' "${commands[@]}" | grep -qxF -- "$command" ||
        complain "$page: an entry for $command, which vornak-cli does not have"
done

# The completion, in a directory of a file, a folder and a folder with a space.
source "$completion"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir notes "my notes"
touch todo.txt
# What completing the last word gives (it may be ""), sorted, "|" between.
completes() {
    COMP_WORDS=(vornak-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vornak_cli
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|'
}
expect() {
    local wanted=$1
    shift
    local got
    got=$(completes "$@")
    [[ $got == "$wanted" ]] || complain "completing vornak-cli $*: '$got', not '$wanted'"
}
expect "$(printf '%s\n' "${commands[@]}" | LC_ALL=C sort | paste -sd'|')" ""
expect "seal|show" s
expect "--help|--ini" -
expect "seal|show" --ini my.ini s
expect "seal|show" --ini = my.ini s
expect "todo.txt" --ini t
expect "todo.txt" --ini = t
expect "todo.txt" import a t
expect "my notes|notes" init ""
expect "seal|show" help s
expect "" show ""
expect "" grep -- -
expect "" cat -
for command in "${commands[@]}"; do
    expect "$( (options_of "$cli" "$command"; echo --ini; echo --help) | LC_ALL=C sort | paste -sd'|')" \
        "$command" -
done

((fail == 0)) && echo "manual page and bash completion follow the command table"
exit $fail
