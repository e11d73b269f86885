#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need (not the test tools), builds Vornak
# and starts it in the current directory, which is where it keeps its
# settings file (vornak.ini).
#
# With no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY
# set, as over ssh or in a container), it checks instead that the program
# comes up: it starts it on Qt's offscreen platform with
# VORNAK_EXIT_AFTER_FIRST_WINDOW=1, so that it ends as soon as its first
# window (the setup window or the login screen) is up, and says so.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
./scripts/install-deps.sh build run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target vornak
program=$(pwd)/build/app/vornak
cd "$here"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset): checking that Vornak comes up"
  VORNAK_EXIT_AFTER_FIRST_WINDOW=1 QT_QPA_PLATFORM=offscreen timeout 60 "$program"
  echo "run.sh: Vornak came up; start it with a display to use it"
  exit 0
fi
exec "$program"
