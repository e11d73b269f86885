#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the named sets (default: all of them):
#   build    compiling Vornak and vornak-cli
#   run      what the program needs at run time (the package's Depends)
#   test     the test suite: an X server and window manager, xdotool, CUPS,
#            PulseAudio, the sanitizer and benchmark tools
#   package  building and checking the Debian package
# Idempotent: asks apt only for what is missing and says what that is.
#   scripts/install-deps.sh build run        (what scripts/run.sh installs)
set -euo pipefail

build=(
  cmake g++ make pkg-config libxcb1-dev libcups2-dev
  qt6-base-dev qt6-multimedia-dev libsodium-dev
)
# Keep in step with CPACK_DEBIAN_PACKAGE_DEPENDS in cmake/Package.cmake.
run=(
  qt6-qpa-plugins qt6-translations-l10n libqt6svg6
  fonts-dejavu-core fonts-liberation2 fonts-wine libsodium23
)
test=(
  xvfb xauth xdotool x11-apps x11-utils x11-xkb-utils xkb-data openbox imagemagick file
  cups cups-client printer-driver-cups-pdf poppler-utils
  espeak-ng sox pulseaudio pulseaudio-utils strace desktop-file-utils appstream man-db
  libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  hyperfine gnupg openssl dbus-daemon dbus-bin
  exfatprogs exfat-fuse xclip locales
  at-spi2-core python3-pyatspi libglib2.0-bin
)
package=(
  dpkg-dev file lintian appstream desktop-file-utils man-db
)

sets=("$@")
((${#sets[@]} > 0)) || sets=(build run test package)
packages=()
for set in "${sets[@]}"; do
  case $set in
    build) packages+=("${build[@]}") ;;
    run) packages+=("${run[@]}") ;;
    test) packages+=("${test[@]}") ;;
    package) packages+=("${package[@]}") ;;
    *) echo "install-deps: unknown set '$set' (build, run, test, package)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: every package for ${sets[*]} is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
