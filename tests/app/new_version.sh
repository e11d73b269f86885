#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# new_version.sh SOURCE_DIR
#
# Raises the version in a copy of the source with scripts/new-version.sh:
# the copy must configure (its changelogs agree with project()), its
# AppStream metadata must list the new release first with its items, and a
# version below the current one must be refused.
set -euo pipefail
source_dir=$(realpath "$1")
scratch=$(mktemp -d /tmp/vornak-new-version.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/source
mkdir "$copy"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")
current=$(sed -nE 's/^project\(Vornak VERSION ([0-9.]+) .*/\1/p' "$copy/CMakeLists.txt")
next=$(awk -F. '{print $1 "." $2 + 1 "." $3}' <<<"$current")

if "$copy/scripts/new-version.sh" 1.0.0 "Older" 2>"$scratch/refused"; then
    echo "new-version.sh took 1.0.0 below $current"
    exit 1
fi
grep -q "not above" "$scratch/refused"
"$copy/scripts/new-version.sh" "$next" "Finds & replaces <text>; a long item that goes on past the end of one line of the changelog, to be wrapped." "Second item."

grep -q "^project(Vornak VERSION $next LANGUAGES" "$copy/CMakeLists.txt"
[[ $(dpkg-parsechangelog -l "$copy/debian/changelog" -S Version) == "$next-1" ]]
[[ $(dpkg-parsechangelog -l "$copy/packaging/changelog" -S Version) == "$next" ]]
# The older entries are all still there, below the new one.
[[ $(grep -oE '^vornak \([^)]+' "$copy/packaging/changelog" | sed -n 2p) == "vornak ($current" ]]
cmake -S "$copy" -B "$scratch/build" -DVORNAK_GUI=OFF -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; exit 1; }
metainfo=$scratch/build/packaging/invalid.vornak.Vornak.metainfo.xml
first=$(grep -m1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo")
[[ $first == "<release version=\"$next\" date=\"$(date -u +%F)\"" ]] ||
    { echo "the metainfo's first release is $first"; exit 1; }
grep -qF "<li>Finds &amp; replaces &lt;text&gt;; a long item that goes on past the end of one line of the changelog, to be wrapped.</li>" "$metainfo" ||
    { echo "the new release's first item is not in the metainfo whole:"; grep '<li>' "$metainfo" | head -3; exit 1; }
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null
fi
# A project() the changelogs do not name fails to configure.
sed -i -E "s/^project\(Vornak VERSION $next /project(Vornak VERSION $next.1 /" "$copy/CMakeLists.txt"
if cmake -S "$copy" -B "$scratch/build2" -DVORNAK_GUI=OFF -DBUILD_TESTING=OFF >"$scratch/configure2.log" 2>&1; then
    echo "a project() version the changelogs do not name configured"
    exit 1
fi
grep -q "packaging/changelog begins with" "$scratch/configure2.log"
echo "new-version ok: $current -> $next"
