#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian package on a brand-new Debian 12 (minbase, in a chroot)
# with apt, as a user would, and checks the result there: vornak-cli --help,
# man vornak-cli, and vornak started by an ordinary user from the home
# directory, as the menu starts it, on an Xvfb screen. It keeps screenshots
# of the setup window and of a Russian context menu in dist/ (PNG when
# ImageMagick is here, else the X dumps). Needs root and the package mirror.
#   scripts/check-package.sh [dist/vornak_VERSION_amd64.deb]
#   scripts/check-package.sh --build   first builds the package with
#       scripts/package.sh from a clone of what is committed, on another
#       brand-new Debian 12, and checks that one (it lands in dist/)
# The base system is built once (a few minutes) and kept in
# /tmp/fresh-debian-base.tgz; KEEP=1 keeps the chroots afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) == 0 ]] || { echo "check-package: needs root (chroot)" >&2; exit 2; }

base=/tmp/fresh-debian-base.tgz
if [[ ! -f $base ]]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null)
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap >/dev/null
  rm -rf /tmp/fresh-debian-base
  debootstrap --variant=minbase bookworm /tmp/fresh-debian-base "$mirror" >/tmp/fresh-debian-base.log 2>&1
  tar -C /tmp/fresh-debian-base -czf $base .
fi

roots=()
cleanup() {
  local root
  for root in "${roots[@]}"; do
    umount "$root/proc" 2>/dev/null || true
    umount -R "$root/dev" 2>/dev/null || true
    if [[ -n ${KEEP:-} ]]; then
      echo "kept a fresh system at $root"
    elif ! mountpoint -q "$root/dev"; then
      rm -rf "$root"
    fi
  done
}
trap cleanup EXIT
trap 'echo "check-package: FAILED at line $LINENO: $BASH_COMMAND" >&2' ERR

# A new fresh system in $root.
new_root() {
  root=$(mktemp -d /tmp/vornak-package-root.XXXXXX)
  roots+=("$root")
  tar -C "$root" -xzf $base
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
}
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"
}

if [[ ${1:-} == --build ]]; then
  echo "== scripts/package.sh in a clone of $(git rev-parse --short HEAD), on a fresh Debian 12"
  new_root
  git clone -q . "$root/root/project"
  in_root "cd /root/project && ./scripts/package.sh" >/tmp/vornak-package-build.log 2>&1 ||
    { tail -20 /tmp/vornak-package-build.log; exit 1; }
  grep -E '^(package|Depends|lintian):' /tmp/vornak-package-build.log
  mkdir -p dist
  rm -f dist/vornak_*_amd64.deb
  cp "$root"/root/project/dist/vornak_*_amd64.deb dist/
  deb=$(ls dist/vornak_*_amd64.deb)
else
  deb=${1:-$(ls dist/vornak_*_amd64.deb 2>/dev/null | tail -1)}
fi
[[ -f $deb ]] || { echo "no package: run scripts/package.sh first" >&2; exit 2; }

new_root
cp "$deb" "$root/tmp/"
echo "== apt-get install ./$(basename "$deb") (Depends only, no Recommends)"
in_root "apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb")" \
  >/tmp/vornak-package-apt.log 2>&1 ||
  { tail -20 /tmp/vornak-package-apt.log; exit 1; }
in_root "dpkg-query -W -f='\${Version}\n' vornak"

echo "== vornak-cli --help"
in_root "vornak-cli --help" | tee "$root/tmp/help.txt" | head -3
grep -q '^Команды:' "$root/tmp/help.txt"

echo "== what the program loads at run time is there"
in_root "ls /usr/share/wine/fonts/tahoma.ttf \$(find /usr/share/qt6/translations -name qtbase_ru.qm) \
  /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so && fc-match 'Liberation Sans' && fc-match 'DejaVu Sans'"

# The tools of the check itself, installed after the package's own.
echo "== man vornak-cli (man-db installed for the check)"
in_root "apt-get install -y -qq --no-install-recommends man-db xvfb xauth x11-apps xdotool" >/dev/null 2>&1
in_root "MANWIDTH=80 man -P cat vornak-cli" >"$root/tmp/man.txt"
head -8 "$root/tmp/man.txt"
grep -q '^VORNAK-CLI(1) ' "$root/tmp/man.txt"
in_root "MANWIDTH=80 man -P cat vornak" >"$root/tmp/man-vornak.txt"
grep -q '^VORNAK(1) ' "$root/tmp/man-vornak.txt"

echo "== vornak under Xvfb, started by a new user from the home directory"
in_root "useradd -m anna"
as_anna() {
  in_root "cd /home/anna && runuser -u anna -- env HOME=/home/anna LANG=C.UTF-8 $1"
}
as_anna "xvfb-run -a -s '-screen 0 1280x1024x24' env VORNAK_EXIT_AFTER_FIRST_WINDOW=1 vornak" |
  tee "$root/tmp/first.txt"
grep -q '^vornak: frmWelcome is up' "$root/tmp/first.txt"

# A look at it: the setup window offers the user's data directory; a right
# click in the path box opens Qt's own context menu, in Russian.
cat >"$root/tmp/look.sh" <<'LOOK'
vornak >/tmp/vornak.log 2>&1 &
pid=$!
for _ in $(seq 100); do w=$(xdotool search --onlyvisible --name '^Welcome!$' 2>/dev/null | head -1) && [ -n "$w" ] && break; sleep 0.1; done
sleep 1
xwd -root -silent >/tmp/setup.xwd
xdotool mousemove --window "$w" 150 234 click 3
sleep 1
xwd -root -silent >/tmp/menu.xwd
kill "$pid" || { echo "vornak ended early:"; cat /tmp/vornak.log; exit 1; }
LOOK
chmod 755 "$root/tmp/look.sh"
as_anna "xvfb-run -a -s '-screen 0 1280x1024x24' /tmp/look.sh"
mkdir -p dist
for shot in setup menu; do
  if [[ -x /usr/bin/convert ]]; then
    /usr/bin/convert "xwd:$root/tmp/$shot.xwd" "dist/fresh-install-$shot.png"
  else
    cp "$root/tmp/$shot.xwd" "dist/fresh-install-$shot.xwd"
  fi
done
# Setup writes nothing until it is confirmed.
[[ ! -e $root/home/anna/vornak.ini ]]
echo "check-package: $(basename "$deb") installs and runs on a fresh Debian 12 (screenshots: dist/fresh-install-*)"
