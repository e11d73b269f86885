#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# command_line.sh VORNAK VERSION SOURCE_DIR
#
# What the program answers on its command line before it needs a display,
# and how it ends without one: one line on standard error and status 1,
# never the toolkit's abort.
set -euo pipefail
vornak=$(realpath "$1")
version=$2
source_dir=$3
work=$(mktemp -d /tmp/vornak-command-line.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# run NAME STATUS CMD...: runs CMD with no display at all unless the
# environment given names one; keeps its output in NAME.out and NAME.err.
run() {
    local name=$1 want=$2 rc=0
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$name.out" 2>"$name.err" || rc=$?
    ((rc == want)) || { echo "$name: status $rc, not $want"; cat "$name.out" "$name.err"; exit 1; }
}
one_line() { # NAME FILE TEXT: FILE holds exactly one line, TEXT
    [[ $(wc -l <"$2") == 1 && $(cat "$2") == "$3" ]] ||
        { echo "$1: expected the one line '$3', got:"; cat "$2"; exit 1; }
}

run help 0 "$vornak" --help
head -1 help.out | grep -qx 'Использование: vornak \[--help | --version\]' ||
    { echo "--help: no usage line"; cat help.out; exit 1; }
grep -q -- '--version' help.out
[[ ! -s help.err ]]

run version 0 "$vornak" --version
[[ $(head -1 version.out) == "vornak $version" ]] ||
    { echo "--version: first line is not 'vornak $version'"; cat version.out; exit 1; }
revision=$(sed -n 's/^Ревизия исходного кода: //p' version.out)
[[ -n $revision ]] || { echo "--version names no source revision"; cat version.out; exit 1; }
if commit=$(git -C "$source_dir" rev-parse --short=12 HEAD 2>/dev/null); then
    [[ $revision == "$commit" || $revision == "$commit+" ]] ||
        { echo "--version names revision $revision, the source is at $commit"; exit 1; }
fi

run no-display 1 "$vornak"
one_line "no display" no-display.err \
    "vornak: нет экрана для окон (не заданы DISPLAY и WAYLAND_DISPLAY); хранилище из терминала - vornak-cli"
[[ ! -s no-display.out ]]

# A display named but not there: the toolkit's own complaint stays unsaid.
run unreachable 1 DISPLAY=:4711 "$vornak"
one_line "unreachable display" unreachable.err \
    "vornak: не удалось открыть экран :4711; хранилище из терминала - vornak-cli"

run unknown 2 QT_QPA_PLATFORM=offscreen "$vornak" --frobnicate
grep -qx 'vornak: неизвестный параметр --frobnicate (vornak --help - справка)' unknown.err ||
    { echo "an unknown option:"; cat unknown.err; exit 1; }
# Nothing was written on the way.
[[ -z $(ls -A | grep -vE '\.(out|err)$') ]] || { echo "left files: $(ls -A)"; exit 1; }
echo "command line ok"
