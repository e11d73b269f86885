#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds
# the program where it looks: the binaries, the menu entry and the icon.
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
((fail == 0)) || exit 1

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

size=$(file -b "$prefix/share/icons/hicolor/256x256/apps/vornak.png")
[[ $size == *"256 x 256"* ]] || { echo "icon is not 256 x 256: $size"; exit 1; }
echo "install layout ok under $prefix"
