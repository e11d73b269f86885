#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the named sets (default: all of them):
#   build    compiling Vornak and vornak-cli: debian/control's Build-Depends
#   run      what the program needs at run time: the Depends and Recommends
#            that debian/control names for the package vornak
#   test     the test suite: an X server and window manager, xdotool, CUPS,
#            PulseAudio, Syncthing (and curl for its REST API), the sanitizer
#            and benchmark tools
#   package  building and checking the Debian packages
# Idempotent: asks apt only for what is missing and says what that is.
#   scripts/install-deps.sh build run        (what scripts/run.sh installs)
set -euo pipefail
cd "$(dirname "$0")/.."

# The package names in FIELD of the stanza of debian/control that begins
# with the line FIRST, without versions, architectures, alternatives after
# the first, or substitutions such as ${shlibs:Depends}.
control_names() {
  awk -v first="$1" -v field="$2" '
    $0 == first { on = 1; next }
    /^$/ { on = 0 }
    on && index($0, field ":") == 1 { grab = 1; print substr($0, length(field) + 2); next }
    on && grab && /^[ \t]/ { print; next }
    { grab = 0 }' debian/control |
    tr ',' '\n' | sed -e 's/|.*//' -e 's/([^)]*)//' -e 's/\[[^]]*\]//' -e 's/[[:space:]]//g' |
    grep -v -e '^$' -e '^\$'
}

# The compiler and make are Debian's build-essential, which Build-Depends
# takes for granted; debhelper only the package needs.
mapfile -t build < <(control_names 'Source: vornak' Build-Depends | grep -v '^debhelper')
build+=(g++ make)
# The shared libraries come with the -dev packages of the build set.
mapfile -t run < <(control_names 'Package: vornak' Depends | grep -v '^vornak-cli$'
  control_names 'Package: vornak' Recommends)
test=(
  xvfb xauth xdotool x11-apps x11-utils x11-xkb-utils xkb-data openbox imagemagick file
  cups cups-client printer-driver-cups-pdf poppler-utils
  espeak-ng sox pulseaudio pulseaudio-utils strace desktop-file-utils appstream man-db
  libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  hyperfine gnupg openssl dbus-daemon dbus-bin
  exfatprogs exfat-fuse xclip locales git dpkg-dev
  at-spi2-core python3-pyatspi libglib2.0-bin python3
  syncthing curl
)
package=(
  build-essential debhelper dpkg-dev fakeroot git xz-utils file lintian appstream
  desktop-file-utils man-db debootstrap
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
