#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Raises the version for a release: sets it in the project() line of
# CMakeLists.txt, the one place it is written, and puts an entry at the top
# of packaging/changelog (each ITEM a line "  * ITEM", wrapped) and of
# debian/changelog ("New upstream release.", Debian revision 1), dated now.
# The AppStream release list follows from packaging/changelog by itself.
#   scripts/new-version.sh VERSION ITEM [ITEM...]
#   scripts/new-version.sh 2.5.2001 "The editor finds and replaces."
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
  echo "usage: $0 VERSION ITEM [ITEM...]  (what changed for the user, one ITEM each)" >&2
  exit 2
fi
version=$1
shift
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "new-version: $version is not MAJOR.MINOR.PATCH" >&2; exit 2; }
current=$(sed -nE 's/^project\(Vornak VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
[[ -n $current ]] || { echo "new-version: no project(Vornak VERSION ...) line in CMakeLists.txt" >&2; exit 1; }
dpkg --compare-versions "$version" gt "$current" ||
  { echo "new-version: $version is not above the current version $current" >&2; exit 1; }

maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
date=$(LC_ALL=C date -R)
# An entry of Debian's changelog format with the items given, wrapped at 76.
entry() {
  local header=$1 item
  shift
  echo "$header"
  echo
  for item in "$@"; do
    fold -s -w 72 <<<"$item" | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
  done
  echo
  echo " -- $maintainer  $date"
  echo
}
prepend() {
  local file=$1 new
  new=$(mktemp "$file.XXXXXX")
  cat - "$file" >"$new"
  chmod --reference="$file" "$new"
  mv "$new" "$file"
}

entry "vornak ($version) stable; urgency=medium" "$@" | prepend packaging/changelog
entry "vornak ($version-1) unstable; urgency=medium" "New upstream release." | prepend debian/changelog
sed -i -E "s/^project\(Vornak VERSION $current /project(Vornak VERSION $version /" CMakeLists.txt
echo "new-version: $current -> $version (CMakeLists.txt, packaging/changelog, debian/changelog)"
