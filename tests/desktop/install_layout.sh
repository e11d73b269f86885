#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks that a desktop finds
# the program where it looks: the binaries, the menu entry and the icon; that
# software centres and man read the metadata and manual pages; and that the
# manual pages describe every option and command their programs' help lists.
# Usage: install_layout.sh BUILD_DIR WITH_CLI(0|1)
set -euo pipefail
build=$1
with_cli=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() {
    if [[ ! -e "$prefix/$1" ]]; then
        echo "missing after install: $1"
        fail=1
    fi
}
expect bin/vornak
[[ $with_cli == 1 ]] && expect bin/vornak-cli
expect share/applications/vornak.desktop
expect share/icons/hicolor/256x256/apps/vornak.png
expect share/icons/hicolor/32x32/apps/vornak.png
expect share/metainfo/invalid.vornak.Vornak.metainfo.xml
expect share/man/man1/vornak.1.gz
[[ $with_cli == 1 ]] && expect share/man/man1/vornak-cli.1.gz
[[ $with_cli == 1 ]] && expect share/bash-completion/completions/vornak-cli
expect share/doc/vornak/copyright
expect share/doc/vornak/changelog.gz
((fail == 0)) || exit 1

for tool in appstreamcli man; do
    command -v $tool >/dev/null ||
        { echo "no $tool: install the test tools (scripts/install-deps.sh test)"; exit 1; }
done

[[ -x $prefix/bin/vornak ]] || { echo "bin/vornak is not executable"; exit 1; }

entry=$prefix/share/applications/vornak.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry"
else
    echo "desktop-file-validate not installed: checking the keys by hand"
fi
for key in 'Type=Application' 'Exec=vornak' 'Icon=vornak' 'Categories=Utility;'; do
    grep -qxF "$key" "$entry" || { echo "vornak.desktop lacks $key"; exit 1; }
done
# The menu shows Russian text: the comment must be in Cyrillic.
grep -qP '^Comment(\[ru\])?=.*[\x{0400}-\x{04FF}]' "$entry" ||
    { echo "vornak.desktop has no Russian comment"; exit 1; }
# The menu entry must not pin a working directory: the program keeps its
# settings where the desktop starts it.
if grep -q '^Path=' "$entry"; then echo "vornak.desktop sets Path="; exit 1; fi

# The PNG header holds the width and the height, four bytes each, big-endian.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 256 32; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/vornak.png
    [[ $(png_size "$icon") == "${size}x$size" ]] || { echo "$icon is $(png_size "$icon")"; exit 1; }
done

appstreamcli validate --no-net "$prefix/share/metainfo/invalid.vornak.Vornak.metainfo.xml"
grep -q 'GPL-3+' "$prefix/share/doc/vornak/copyright" || { echo "copyright names no GPL-3+"; exit 1; }

# man reports what it cannot typeset on standard error.
for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || { echo "$page: $warnings"; exit 1; }
done

# Every option of vornak --help has its entry under OPTIONS in vornak(1).
page=$(zcat "$prefix/share/man/man1/vornak.1.gz" | sed 's/\\-/-/g' |
    awk '/^\.SH OPTIONS/ {on=1; next} /^\.SH/ {on=0} on')
options=$("$prefix/bin/vornak" --help | grep -oE '^  --[a-z-]+')
[[ -n $options ]] || { echo "vornak --help lists no options"; exit 1; }
for option in $options; do
    grep -qE "^\.B[IR]? +$option( |\$)" <<<"$page" ||
        { echo "the manual page of vornak has no entry for $option"; exit 1; }
done

if [[ $with_cli == 1 ]]; then
    # The commands of the help: the first word of each line under "Команды:"
    # (a line indented further goes on with the one above).
    commands=$("$prefix/bin/vornak-cli" --help | awk '/^Команды:/ {on=1; next} on && /^$/ {exit} on && /^  [^ ]/ {print $1}')
    [[ -n $commands ]] || { echo "vornak-cli --help lists no commands"; exit 1; }
    section=$(zcat "$prefix/share/man/man1/vornak-cli.1.gz" | awk '/^\.SH COMMANDS/ {on=1; next} /^\.SH/ {on=0} on')
    for command in $commands; do
        grep -qE "^(\.B[IR]? +|\\\\fB)$command([^a-z-]|\$)" <<<"$section" ||
            { echo "the manual page of vornak-cli has no entry for the command $command"; exit 1; }
    done
fi
echo "install layout ok under $prefix"
