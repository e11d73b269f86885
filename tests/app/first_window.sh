#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# first_window.sh VORNAK VORNAK_CLI
#
# The real program comes up and, asked to by VORNAK_EXIT_AFTER_FIRST_WINDOW,
# ends with status 0 once its first window is on screen: the setup window in
# a directory without a vault, the login screen in one with a vault. Runs on
# whatever platform the environment names (offscreen from CTest).
set -euo pipefail
vornak=$(realpath "$1")
cli=$(realpath "$2")
work=$(mktemp -d /tmp/vornak-first-window.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Prints the program's output; fails unless it ended with 0 and named WINDOW.
expect_first_window() {
    local window=$1 out rc=0
    out=$(VORNAK_EXIT_AFTER_FIRST_WINDOW=1 timeout 60 "$vornak" 2>"$work/stderr") || rc=$?
    echo "$out"
    ((rc == 0)) || { echo "vornak ended with status $rc; stderr:"; cat "$work/stderr"; return 1; }
    [[ $out == "vornak: $window is up;"* ]] || { echo "expected $window first"; return 1; }
}

expect_first_window frmWelcome
# Showing the setup window writes nothing.
[[ -z $(ls -A "$work" | grep -v '^stderr$') ]] || { echo "setup left files: $(ls -A)"; exit 1; }

printf 'Пароль 1\nПароль 1\n' | "$cli" init "$work/data" --mkdir >/dev/null
expect_first_window frmMain
