#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Vornak need.
# Idempotent: asks apt only for what is missing and says what that is.
set -euo pipefail

packages=(
  cmake g++ make pkg-config libxcb1-dev
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins qt6-translations-l10n
  libqt6svg6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb xauth xdotool x11-apps x11-utils imagemagick
  cups cups-client printer-driver-cups-pdf poppler-utils
  fonts-dejavu fonts-liberation2 fonts-wine
  espeak-ng sox pulseaudio pulseaudio-utils strace desktop-file-utils
  libcups2-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  hyperfine gnupg openssl
  dbus-daemon dbus-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: every package is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
