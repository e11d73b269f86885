#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (to build, run and test), builds Vornak and runs
# every test: the normal build, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh build run test
# The code keeps one layout: a file that drifts from .clang-format fails here.
./scripts/check-format.sh
# Every user text stands once, in the catalogue (core/report/messages.h).
./scripts/check-texts.sh

# VORNAK_JOBS: how many builds and tests run at once (default: one a processor).
jobs=${VORNAK_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNAK_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" | tee build/ctest-output.txt
# A desktop test skips itself when a tool it needs is missing; this script
# installed them all, so a skip is a missing install step, not a pass.
if grep -q '(Skipped)' build/ctest-output.txt; then
  echo "test.sh: a test skipped itself (see above): a tool it needs was not installed" >&2
  exit 1
fi

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVORNAK_SANITIZE=ON -DVORNAK_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE no-sanitize

# The fuzz targets for a short while: among them the quick line readers and
# code-page conversions against the plain ones (VORNAK_FUZZ_SECONDS, default
# 20 each, side by side; scripts/fuzz.sh runs them longer).
./scripts/fuzz.sh "${VORNAK_FUZZ_SECONDS:-20}"

# The real desktop (tests/desktop, label "desktop": install layout, crash
# safety, full disk, a CUPS PDF printer, PulseAudio, the program under Xvfb)
# ran with the normal build above; its figures, for the record.
echo "== desktop figures"
LC_ALL=C.UTF-8 grep -h -e "QINFO" -e "figure:" build/Testing/Temporary/LastTest.log |
  sed -E -e 's/^.*QINFO +: [A-Za-z_:]+\([^)]*\) //' -e 's/^e2e-[a-z]+: figure: //' || true
