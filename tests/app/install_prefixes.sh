#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# install_prefixes.sh BUILD_DIR
#
# Installs the build under each prefix a user or a distribution uses (/usr,
# /usr/local and /opt/vornak through DESTDIR, ~/.local for real) and starts
# the installed program from the home directory of a new user: its setup
# window must offer $XDG_DATA_HOME/vornak/, whether or not the user may write
# to the program's directory. Only a program directory holding the file
# "portable" offers itself.
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d /tmp/vornak-prefixes.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Starts PROGRAM in HOME with the environment given after it; prints the
# data directory its setup window offers.
offered() {
    local program=$1 home=$2 out
    shift 2
    out=$(cd "$home" && env -u XDG_DATA_HOME HOME="$home" "$@" VORNAK_EXIT_AFTER_FIRST_WINDOW=1 \
        timeout 60 "$program") || { echo "$program ended with status $?: $out" >&2; return 1; }
    sed -n 's/^vornak: the setup offers the data directory //p' <<<"$out"
}

expect() {
    local what=$1 got=$2 want=$3
    [[ $got == "$want" ]] || { echo "$what: the setup offers '$got', not '$want'"; exit 1; }
    echo "$what: $got"
}

n=0
for prefix in /usr /usr/local '~/.local' /opt/vornak; do
    n=$((n + 1))
    home=$scratch/home$n
    mkdir -p "$home"
    if [[ $prefix == '~/.local' ]]; then
        cmake --install "$build" --prefix "$home/.local" >/dev/null
        bin=$home/.local/bin
    else
        DESTDIR=$scratch/root$n cmake --install "$build" --prefix "$prefix" >/dev/null
        bin=$scratch/root$n$prefix/bin
    fi
    [[ -w $bin ]] || { echo "$bin: not writable, so this would prove nothing"; exit 1; }
    expect "prefix $prefix" "$(offered "$bin/vornak" "$home")" "$home/.local/share/vornak/"
    expect "prefix $prefix, XDG_DATA_HOME set" \
        "$(offered "$bin/vornak" "$home" XDG_DATA_HOME="$scratch/data$n")" "$scratch/data$n/vornak/"
    # Setup writes nothing until it is confirmed.
    [[ -z $(ls -A "$home" | grep -v '^\.local$') ]] || { echo "setup left files in $home"; exit 1; }
done

# The same program, marked as a portable copy, offers its own directory.
touch "$bin/portable"
expect "a portable copy" "$(offered "$bin/vornak" "$home")" "$bin/"
