#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks the Debian packages as a user and a packager meet them, each step on
# a brand-new Debian 12 (minbase, in a chroot of its own):
#   - with --build: builds them there from a clone of what is committed, with
#     scripts/package.sh (source and binary packages, lintian), and once more
#     with dpkg-buildpackage -us -uc -b in a second clone elsewhere: the
#     programs of the two builds must be the same bytes. It also builds the
#     release before this one from git, with that commit's own package.sh.
#   - installs vornak and vornak-cli with apt (Depends only, no Recommends)
#     and reports how many packages and how much disk that takes: at most 130
#     packages and 350 MB;
#   - vornak --help, vornak-cli --help and their manual pages (every option
#     and command of --help has its entry), the bash completion, the files
#     the program loads at run time;
#   - the program started as the menu entry's Exec line says, by a new user
#     from the home directory, on Xvfb: the setup offers
#     ~/.local/share/vornak/ (a screenshot of it and of a Russian context menu
#     land in dist/);
#   - the release before installed over this one is a downgrade, which apt
#     refuses unless asked; apt-get remove keeps the user's vault; and that
#     release, installed first, upgrades to this one.
# Needs root and the package mirror.
#   scripts/check-package.sh --build                        everything above
#   scripts/check-package.sh [DEB...] [--older DEB...]      packages already built
#                                     (default dist/*.deb and dist/older/*.deb)
# VORNAK_JOBS sets how many compilers run at once (default: one a processor).
# The base system is made once (under a minute) and kept in
# ${XDG_CACHE_HOME:-~/.cache}/vornak/; KEEP=1 keeps the chroots afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) == 0 ]] || { echo "check-package: needs root (chroot)" >&2; exit 2; }

jobs=${VORNAK_JOBS:-$(nproc)}
max_packages=130
max_megabytes=350

work=$(mktemp -d /tmp/vornak-check-package.XXXXXX)
roots=()
cleanup() {
  local root mounted=
  for root in "${roots[@]}"; do
    umount "$root/proc" 2>/dev/null || true
    umount -R "$root/dev" 2>/dev/null || true
    if mountpoint -q "$root/dev" || mountpoint -q "$root/proc"; then mounted=1; fi
  done
  if [[ -n ${KEEP:-} || -n $mounted ]]; then
    echo "check-package: kept $work (the fresh systems and the logs)"
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
trap 'echo "check-package: FAILED at line $LINENO: $BASH_COMMAND (logs in $work)" >&2; KEEP=1' ERR

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vornak
base=$cache/debian-12-minbase.tar.gz
if [[ ! -f $base ]]; then
  mkdir -p "$cache"
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null)
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap >/dev/null
  echo "== a Debian 12 minbase for $cache (once)"
  debootstrap --variant=minbase bookworm "$work/base" "${mirror:-http://deb.debian.org/debian}" \
    >"$work/debootstrap.log" 2>&1
  # Made under another name and renamed, so that two runs never see half a file.
  tar -C "$work/base" -czf "$base.$$" . && mv "$base.$$" "$base"
  rm -rf "$work/base"
fi

# A new fresh system in $root.
new_root() {
  root=$(mktemp -d "$work/root.XXXXXX")
  roots+=("$root")
  tar -C "$root" -xzf "$base"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
}
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"
}
# Runs CMD in the root, its output in the log NAME; shows the log's end and
# fails when CMD fails.
logged() {
  local name=$1
  in_root "$2" >"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; echo "$name failed" >&2; return 1; }
}

debs=()
older=()
if [[ ${1:-} == --build ]]; then
  version=$(dpkg-parsechangelog -S Version)
  upstream=${version%-*}
  echo "== scripts/package.sh in a clone of $(git rev-parse --short HEAD), on a fresh Debian 12"
  new_root
  git clone -q . "$root/root/first"
  git -C "$root/root/first" checkout -q "$(git rev-parse HEAD)"
  logged package-build "cd /root/first && VORNAK_JOBS=$jobs ./scripts/package.sh"
  sed -n '/^package: /,$p' "$work/package-build.log"

  echo "== dpkg-buildpackage -us -uc -b in a second clean clone, in another directory"
  git clone -q . "$root/srv/second/vornak"
  git -C "$root/srv/second/vornak" checkout -q "$(git rev-parse HEAD)"
  logged second-build "cd /srv/second/vornak && dpkg-buildpackage -us -uc -b -j$jobs"
  for package in vornak vornak-cli; do
    dpkg-deb -x "$root/root/first/dist/${package}_${version}_amd64.deb" "$work/first-$package"
    dpkg-deb -x "$root/srv/second/${package}_${version}_amd64.deb" "$work/second-$package"
    program=usr/bin/$package
    if ! cmp "$work/first-$package/$program" "$work/second-$package/$program"; then
      echo "check-package: two builds of one commit gave two different /$program" >&2
      exit 1
    fi
    diff -r "$work/first-$package" "$work/second-$package" >/dev/null &&
      same="every file" || same="the program; other files differ"
    echo "two builds, /$program: $(sha256sum <"$work/second-$package/$program" | cut -c1-16)…, $same the same"
  done
  mkdir -p dist
  rm -f dist/vornak_*.deb dist/vornak-cli_*.deb dist/*-dbgsym_*.deb
  cp "$root"/root/first/dist/* dist/
  debs=(dist/vornak_"$version"_amd64.deb dist/vornak-cli_"$version"_amd64.deb)

  # The release before: the parent of the commit that raised project() to
  # this version, built as it was built then.
  raised=$(git log --format=%H --reverse -S"project(Vornak VERSION $upstream " -- CMakeLists.txt | head -1)
  echo "== the release before $upstream: $(git log -1 --format='%h %s' "$raised^" | cut -c1-70)"
  git clone -q . "$root/root/older"
  git -C "$root/root/older" checkout -q "$raised^"
  # Its package.sh builds on every processor: taskset holds it to $jobs.
  logged older-build "cd /root/older && taskset -c 0-$((jobs - 1)) ./scripts/package.sh"
  rm -rf dist/older && mkdir -p dist/older
  find "$root/root/older/dist" -maxdepth 1 -name '*.deb' ! -name '*dbgsym*' -exec cp {} dist/older/ \;
  mapfile -t older < <(ls dist/older/*.deb)
  shift
fi
while (($# > 0)); do
  case $1 in
    --older) shift; older+=("$@"); break ;;
    *) debs+=("$1"); shift ;;
  esac
done
((${#debs[@]} > 0)) || mapfile -t debs < <(ls dist/vornak_*.deb dist/vornak-cli_*.deb 2>/dev/null | grep -v dbgsym)
((${#older[@]} > 0)) || mapfile -t older < <(ls dist/older/*.deb 2>/dev/null)
((${#debs[@]} > 0)) || { echo "no packages: run scripts/package.sh first" >&2; exit 2; }

new_root
mkdir -p "$root/tmp/new" "$root/tmp/older"
cp "${debs[@]}" "$root/tmp/new/"
((${#older[@]} == 0)) || cp "${older[@]}" "$root/tmp/older/"
echo "== apt-get install $(cd "$root/tmp/new" && echo *) (Depends only, no Recommends)"
logged apt-install "apt-get update -qq && apt-get install -y --no-install-recommends /tmp/new/*.deb"
packages=$(grep -oE '^[0-9]+ upgraded, [0-9]+ newly installed' "$work/apt-install.log" | grep -oE '[0-9]+ newly' | grep -oE '[0-9]+')
size=$(grep -oE 'After this operation, [0-9.,]+ [kMG]B' "$work/apt-install.log" | grep -oE '[0-9.,]+ [kMG]B')
megabytes=$(awk -v s="${size% *}" -v u="${size#* }" 'BEGIN { gsub(",", "", s); print int(s * (u == "GB" ? 1000 : u == "kB" ? 0.001 : 1) + 0.5) }')
echo "install: $packages packages, $size on a fresh Debian 12 minbase (targets: at most $max_packages packages, $max_megabytes MB)"
in_root "dpkg-query -W -f='\${Package} \${Version}\n' vornak vornak-cli"
((packages <= max_packages)) || { echo "check-package: $packages packages, more than $max_packages" >&2; exit 1; }
((megabytes <= max_megabytes)) || { echo "check-package: $size, more than $max_megabytes MB" >&2; exit 1; }

echo "== what the program loads at run time is there"
in_root "ls /usr/share/wine/fonts/tahoma.ttf \$(find /usr/share/qt6/translations -name qtbase_ru.qm) \
  /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so && fc-match 'Liberation Sans' && fc-match 'DejaVu Sans'"

# The tools of the check itself, installed after the package's own.
logged tools "apt-get install -y --no-install-recommends man-db xvfb xauth x11-apps xdotool"

echo "== the manual pages against --help"
in_root "vornak --help" >"$root/tmp/vornak-help.txt"
in_root "vornak-cli --help" >"$root/tmp/cli-help.txt"
head -1 "$root/tmp/vornak-help.txt" "$root/tmp/cli-help.txt"
for page in vornak vornak-cli; do
  in_root "MANWIDTH=80 man --warnings -P cat $page" >"$root/tmp/man-$page.txt" 2>"$root/tmp/man-$page.err"
  grep -q "^${page^^}(1) " "$root/tmp/man-$page.txt"
  [[ ! -s $root/tmp/man-$page.err ]] || { cat "$root/tmp/man-$page.err"; exit 1; }
  # The page's source, with groff's \- as the minus it prints.
  zcat "$root/usr/share/man/man1/$page.1.gz" | sed 's/\\-/-/g' >"$root/tmp/man-$page.src"
done
while read -r option; do
  awk '/^\.SH OPTIONS/ {on=1; next} /^\.SH/ {on=0} on' "$root/tmp/man-vornak.src" |
    grep -qE "^\.B[IR]? +$option( |\$)" ||
    { echo "vornak(1) has no entry for $option of vornak --help" >&2; exit 1; }
done < <(grep -oE '^  --[a-z-]+' "$root/tmp/vornak-help.txt")
commands=$(awk '/^Команды:/ {on=1; next} on && /^$/ {exit} on && /^  [^ ]/ {print $1}' "$root/tmp/cli-help.txt")
[[ -n $commands ]] || { echo "vornak-cli --help lists no commands" >&2; exit 1; }
completion=$root/usr/share/bash-completion/completions/vornak-cli
[[ -e $completion ]] || { echo "vornak-cli comes without its bash completion" >&2; exit 1; }
for command in $commands; do
  awk '/^\.SH COMMANDS/ {on=1; next} /^\.SH/ {on=0} on' "$root/tmp/man-vornak-cli.src" |
    grep -qE "^(\.B[IR]? +|\\\\fB)$command([^a-z-]|\$)" ||
    { echo "vornak-cli(1) has no entry for the command $command" >&2; exit 1; }
  grep -qw -- "$command" "$completion" ||
    { echo "the bash completion of vornak-cli does not offer $command" >&2; exit 1; }
done
echo "every option and command of --help is in the manual pages ($(echo $commands | wc -w) commands)"
echo "the bash completion offers them too"

echo "== the menu entry's Exec line, run by a new user from the home directory under Xvfb"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vornak.desktop")
in_root "useradd -m anna"
as_anna() {
  in_root "cd /home/anna && runuser -u anna -- env HOME=/home/anna LANG=C.UTF-8 $1"
}
as_anna "xvfb-run -a -s '-screen 0 1280x1024x24' env VORNAK_EXIT_AFTER_FIRST_WINDOW=1 $exec_line" |
  tee "$root/tmp/first.txt"
grep -q '^vornak: frmWelcome is up' "$root/tmp/first.txt"
grep -qx 'vornak: the setup offers the data directory /home/anna/.local/share/vornak/' "$root/tmp/first.txt" ||
  { echo "check-package: the setup does not offer ~/.local/share/vornak/" >&2; exit 1; }

# A look at it: the setup window offers the user's data directory; a right
# click in the path box opens Qt's own context menu, in Russian.
cat >"$root/tmp/look.sh" <<LOOK
$exec_line >/tmp/vornak.log 2>&1 &
pid=\$!
for _ in \$(seq 100); do w=\$(xdotool search --onlyvisible --name '^Welcome!\$' 2>/dev/null | head -1) && [ -n "\$w" ] && break; sleep 0.1; done
sleep 1
xwd -root -silent >/tmp/setup.xwd
xdotool mousemove --window "\$w" 150 234 click 3
sleep 1
xwd -root -silent >/tmp/menu.xwd
kill "\$pid" || { echo "vornak ended early:"; cat /tmp/vornak.log; exit 1; }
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

# A vault of anna's, to see it outlive the package.
as_anna "mkdir -p /home/anna/.local/share"
as_anna "sh -c \"printf 'Пароль 1\nПароль 1\n' | vornak-cli init /home/anna/.local/share/vornak --mkdir\"" >/dev/null
as_anna "sh -c \"printf 'Пароль 1\nСписок дел\n' | vornak-cli import --utf8 Дела\""

if ((${#older[@]} == 0)); then
  echo "== no older release to install (dist/older/ is empty): run with --build"
else
  echo "== the release before, $(cd "$root/tmp/older" && echo *), over this one"
  if in_root "apt-get install -y --no-install-recommends /tmp/older/*.deb" >"$work/downgrade.log" 2>&1; then
    echo "check-package: apt installed an older release over this one without being asked" >&2
    exit 1
  fi
  grep -q 'DOWNGRADED' "$work/downgrade.log" ||
    { tail -10 "$work/downgrade.log"; echo "check-package: apt did not see a downgrade" >&2; exit 1; }
  grep -A1 'DOWNGRADED' "$work/downgrade.log" | tail -1
  echo "apt refuses it as a downgrade"
fi

echo "== apt-get remove vornak vornak-cli"
logged remove "apt-get remove -y vornak vornak-cli"
[[ ! -e $root/usr/bin/vornak && ! -e $root/usr/bin/vornak-cli ]]
ls "$root/home/anna/vornak.ini" "$root/home/anna/.local/share/vornak/Дела.vnk" >/dev/null
echo "the vault (vornak.ini, the data directory) stays"

if ((${#older[@]} > 0)); then
  echo "== the release before, then this one over it"
  logged older-install "apt-get install -y --no-install-recommends /tmp/older/*.deb"
  in_root "dpkg-query -W -f='\${Package} \${Version}\n' vornak"
  logged upgrade "apt-get install -y --no-install-recommends /tmp/new/*.deb"
  grep -E '^(Preparing to unpack|Unpacking) ' "$work/upgrade.log" | grep -E 'vornak' | head -4
  in_root "dpkg-query -W -f='\${Package} \${Version}\n' vornak vornak-cli"
  as_anna "sh -c \"printf 'Пароль 1\n' | vornak-cli show Дела\"" | grep -qx 'Список дел'
  echo "the upgrade keeps the vault readable"
fi
echo "check-package: the packages install and run on a fresh Debian 12 (screenshots: dist/fresh-install-*)"
