#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Puts the licence header (SPDX tags: GPL-3.0-or-later, the Vornak
# developers) at the top of every source file git knows that lacks one: C++,
# shell, CMake, man pages and desktop entries. A shell script keeps its "#!"
# line first. Files that already carry an SPDX-License-Identifier in their
# first lines are left as they are, so running it twice changes nothing.
#   scripts/spdx-headers.sh           add the missing headers
#   scripts/spdx-headers.sh --check   only list the files without one (status 1 if any)
set -euo pipefail
cd "$(dirname "$0")/.."

check=
case ${1:-} in
  --check) check=1 ;;
  '') ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

copyright='SPDX-FileCopyrightText: 2026 The Vornak developers'
licence='SPDX-License-Identifier: GPL-3.0-or-later'

# The comment that starts a line in FILE's language, or nothing for a file
# this script does not handle.
comment_for() {
  case $1 in
    *.cpp | *.h) echo '//' ;;
    *.sh | */CMakeLists.txt | CMakeLists.txt | *.cmake | *.desktop) echo '#' ;;
    *.[1-8]) echo '.\"' ;;
  esac
}

has_header() { head -n 5 "$1" | grep -q 'SPDX-License-Identifier:'; }

add_header() {
  local file=$1 mark=$2 tmp
  tmp=$(mktemp)
  {
    if [[ $(head -c 2 "$file") == '#!' ]]; then
      head -n 1 "$file"
      printf '%s %s\n%s %s\n' "$mark" "$copyright" "$mark" "$licence"
      tail -n +2 "$file"
    else
      printf '%s %s\n%s %s\n' "$mark" "$copyright" "$mark" "$licence"
      cat "$file"
    fi
  } >"$tmp"
  # Keep the file's mode (scripts stay executable).
  cat "$tmp" >"$file"
  rm -f "$tmp"
}

missing=0
while IFS= read -r -d '' file; do
  mark=$(comment_for "$file")
  [[ -n $mark ]] || continue
  has_header "$file" && continue
  if [[ -n $check ]]; then
    echo "no licence header: $file"
    missing=$((missing + 1))
  else
    add_header "$file" "$mark"
    echo "added: $file"
  fi
done < <(git ls-files -z -- ':!:tests/fixtures/**')

if [[ -n $check ]]; then
  ((missing == 0)) || { echo "spdx-headers: $missing file(s) without a licence header"; exit 1; }
  echo "spdx-headers: every source file has its licence header"
fi
