#!/usr/bin/env bash
# Installs what is missing, builds Vornak and starts it in the current
# directory, which is where it keeps its settings file (vornak.ini).
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target vornak
cd "$here"
exec "$OLDPWD/build/app/vornak"
