#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package dist/vornak_<version>_amd64.deb with CPack, in a
# build directory of its own made afresh (build-package/), with Debian's
# compiler and linker hardening flags and the binaries stripped; then checks
# it with lintian (errors fail the build; warnings are printed) and prints its
# Depends line. Installs what building and checking the package need.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh build run package

build=build-package
rm -rf "$build"
# CMake reads CXXFLAGS and LDFLAGS; Debian's CPPFLAGS (_FORTIFY_SOURCE) go
# with the compiler's flags. Every hardening feature, bindnow included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vornak vornak-cli vornak_compressed_docs
(cd "$build" && cpack --config CPackConfig.cmake -B "$PWD/cpack" >/dev/null)

mkdir -p dist
deb=$(ls "$build"/cpack/vornak_*_amd64.deb)
rm -f dist/vornak_*_amd64.deb
mv "$deb" dist/
deb=dist/$(basename "$deb")
echo "package: $deb"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== lintian"
lintian --info --display-info --fail-on error "$deb" || { echo "lintian found errors"; exit 1; }
echo "lintian: no errors"
