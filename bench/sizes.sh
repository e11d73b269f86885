#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures of bench/README.md: vornak-cli import, show and grep on texts of
# 1 MB, 100 MB and 1 GB beside cat of the stored document, openssl enc and
# gpg; grep over 1,000 documents beside cat of their files; ls beside ls -1
# at 1,000 to 100,000 documents; the login screen and the list (editor_bench).
# Every command runs once a round, the rounds alternating the commands, and
# each figure is the median of its rounds (min and max beside it); each ratio
# is the median of the rounds' ratios.
#
#   bench/sizes.sh [SIZE...]     SIZE: 1M, 100M, 1G (default: all three)
#
# PARTS picks what runs (default "sizes documents ls login"; empty: "sizes").
# "sizes" is the table of every command at each size; "decoder", not run by
# default, the old kind's decoder on one processor at each size (show --raw
# and show beside cat of the same cached stored document, with more rounds),
# so that `PARTS=decoder bench/sizes.sh 100M 1G` measures just that.
# RUNS sets the rounds (default 5, and 3 for 1G; for the decoder 11, and 5 for
# 1G); VORNAK_CLI the tool (default build/cli/vornak-cli); WORK the scratch
# directory (default a new one under /tmp). A 1 GB text needs about 25 GB
# free there (its stored form is 10 GB, and import writes a new one beside
# it); everything is deleted at the end.
# Prints a Markdown table on standard output, the progress on standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${VORNAK_CLI:-$root/build/cli/vornak-cli}
editor_bench=${EDITOR_BENCH:-$root/build/bench/editor_bench}
sizes=("$@")
((${#sizes[@]})) || sizes=(1M 100M 1G)
for tool in gpg openssl iconv awk taskset /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no $cli: build it first" >&2; exit 1; }

work=$(mktemp -d "${WORK:-/tmp}/vornak-sizes.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
password='bench: пароль 2026'
printf '%s\n' "$password" > pw.txt
export GNUPGHOME="$work/gnupg"
mkdir -m 700 "$GNUPGHOME"
gpg_common="--batch --yes --quiet --pinentry-mode loopback --passphrase-fd 0 --no-symkey-cache"
results=$work/results.tsv
: > "$results"

# A megabyte of Russian and Latin words in Windows-1251 with CR LF line ends,
# pseudo-random so gpg's compression gets no easy ride.
awk 'BEGIN {
  srand(2026)
  n = split("материал пароль тетрадь запись хранилище документ строка письмо " \
            "дневник встреча работа вечером утром сегодня завтра нужно купить " \
            "позвонить проверить отправить Москва Петербург январь февраль " \
            "note backup draft meeting 2026 version list item of the and 12:30 №5 " \
            "— «цитата» ёлка съёмка", w, " ")
  while (bytes < 1800000) {
    line = ""
    k = 6 + int(rand() * 10)
    for (i = 0; i < k; i++) line = line (i ? " " : "") w[1 + int(rand() * n)]
    printf "%s.\r\n", line
    bytes += length(line) + 3
  }
}' | iconv -f UTF-8 -t CP1251 > words.txt
head -c 1048576 words.txt > megabyte.txt
rm words.txt

# text.txt of `size` bytes: the megabyte over and over.
make_text() {
  local bytes=$1
  : > text.txt
  while (($(stat -c %s text.txt) < bytes)); do cat megabyte.txt >> text.txt; done
  truncate -s "$bytes" text.txt
}

bytes_of() {
  case $1 in
    *G) echo $(( ${1%G} * 1024 * 1024 * 1024 )) ;;
    *M) echo $(( ${1%M} * 1024 * 1024 )) ;;
    *) echo "$1" ;;
  esac
}

# measure GROUP NAME COMMAND: one run, appended to the results as
# group, name, wall s, CPU s, peak RSS KiB, command.
measure() {
  local group=$1 name=$2 command=$3 wall user sys rss before after
  # The wall time from the shell's clock (microseconds; GNU time gives
  # hundredths), CPU and memory from GNU time.
  before=$EPOCHREALTIME
  /usr/bin/time -o "$work/time.txt" -f '%e %U %S %M' bash -c "$command" >/dev/null || true
  after=$EPOCHREALTIME
  read -r wall user sys rss < <(tail -1 "$work/time.txt")
  [[ $name == "("* ]] && return # run, not recorded
  wall=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.4f", b - a }')
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$group" "$name" "$wall" \
    "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')" "$rss" "$command" >>"$results"
}

# rounds GROUP RUNS NAME=COMMAND...: the commands in turn, RUNS rounds.
rounds() {
  local group=$1 runs=$2
  shift 2
  for ((r = 1; r <= runs; r++)); do
    echo "  $group: round $r of $runs" >&2
    for pair in "$@"; do measure "$group" "${pair%%=*}" "${pair#*=}"; done
  done
}

parts=${PARTS-sizes documents ls login}
[ -n "$parts" ] || parts=sizes # PARTS= : the sizes alone
part() { [[ " $parts " == *" $1 "* ]]; }

part sizes && for size in "${sizes[@]}"; do
  bytes=$(bytes_of "$size")
  runs=${RUNS:-5}
  [ "$size" = 1G ] && runs=${RUNS:-3}
  echo "text of $size" >&2
  rm -rf vault vornak.ini text.* && make_text "$bytes"
  printf '%s\n%s\n' "$password" "$password" | "$cli" --ini vornak.ini init ./vault --mkdir >/dev/null
  "$cli" import doc text.txt < pw.txt
  gpg $gpg_common --symmetric -o text.gpg text.txt < pw.txt
  openssl enc -aes-256-cbc -pbkdf2 -pass stdin -in text.txt -out text.enc < pw.txt
  # A fast wrong answer measures nothing: every reading gives the text back.
  "$cli" show --raw doc < pw.txt | cmp - text.txt
  gpg $gpg_common --decrypt text.gpg < pw.txt | cmp - text.txt
  openssl enc -d -aes-256-cbc -pbkdf2 -pass stdin -in text.enc < pw.txt | cmp - text.txt
  rounds "$size" "$runs" \
    "vornak-cli import=$cli import --force doc text.txt < pw.txt" \
    "gpg --symmetric=gpg $gpg_common --symmetric -o text.gpg text.txt < pw.txt" \
    "openssl enc=openssl enc -aes-256-cbc -pbkdf2 -pass stdin -in text.txt -out text.enc < pw.txt" \
    "(the new files on disk, the stored one read once)=sync; cat vault/doc.vnk > /dev/null" \
    "cat of the stored document=cat vault/doc.vnk > /dev/null" \
    "vornak-cli show=$cli show doc < pw.txt > /dev/null" \
    "vornak-cli show --raw=$cli show --raw doc < pw.txt > /dev/null" \
    "vornak-cli grep=$cli grep -i 'москва петербург' doc < pw.txt > /dev/null" \
    "cat, one core=taskset -c 0 cat vault/doc.vnk > /dev/null" \
    "vornak-cli show, one core=taskset -c 0 $cli show doc < pw.txt > /dev/null" \
    "vornak-cli show --raw, one core=taskset -c 0 $cli show --raw doc < pw.txt > /dev/null" \
    "gpg --decrypt=gpg $gpg_common --decrypt text.gpg < pw.txt > /dev/null" \
    "openssl enc -d=openssl enc -d -aes-256-cbc -pbkdf2 -pass stdin -in text.enc < pw.txt > /dev/null"
  rm -rf vault text.*
done

# The old kind's decoder on processor 0 beside cat on the same processor,
# the stored document written just before and read once.
part decoder && for size in "${sizes[@]}"; do
  runs=${RUNS:-11}
  [ "$size" = 1G ] && runs=${RUNS:-5}
  echo "decoder, text of $size" >&2
  rm -rf vault vornak.ini text.* && make_text "$(bytes_of "$size")"
  printf '%s\n%s\n' "$password" "$password" | "$cli" --ini vornak.ini init ./vault --mkdir >/dev/null
  "$cli" import doc text.txt < pw.txt
  "$cli" show --raw doc < pw.txt | cmp - text.txt
  sync
  cat vault/doc.vnk > /dev/null
  rounds "decoder $size" "$runs" \
    "cat, one core=taskset -c 0 cat vault/doc.vnk > /dev/null" \
    "vornak-cli show --raw, one core=taskset -c 0 $cli show --raw doc < pw.txt > /dev/null" \
    "vornak-cli show, one core=taskset -c 0 $cli show doc < pw.txt > /dev/null"
  rm -rf vault text.*
done

# 1,000 documents of 100 KiB of text each (100 MB in all).
if part documents; then
echo "1,000 documents" >&2
rm -rf vault vornak.ini
printf '%s\n%s\n' "$password" "$password" | "$cli" --ini vornak.ini init ./vault --mkdir >/dev/null
head -c 102400 megabyte.txt > small.txt
"$cli" import d0000 small.txt < pw.txt
for i in $(seq 1 999); do cp vault/d0000.vnk "vault/d$(printf %04d "$i").vnk"; done
rounds "1,000 documents" "${RUNS:-5}" \
  "cat of the stored documents=cat vault/*.vnk > /dev/null" \
  "vornak-cli grep=$cli grep -i 'москва петербург' < pw.txt > /dev/null" \
  "vornak-cli grep -E=$cli grep -E 'Моск(ва|ов)' < pw.txt > /dev/null" \
  "vornak-cli grep -l=$cli grep -l 'москва петербург' < pw.txt > /dev/null"
fi

# ls at 1,000, 10,000 and 100,000 documents (never saved ones).
part ls && for count in 1000 10000 100000; do
  echo "ls of $count documents" >&2
  rm -rf vault vornak.ini
  printf '%s\n%s\n' "$password" "$password" | "$cli" --ini vornak.ini init ./vault --mkdir >/dev/null
  (cd vault && seq -f 'материал %06g.vnk' 1 "$count" | while IFS= read -r name; do printf '\r\n' > "$name"; done)
  rounds "$count documents" "${RUNS:-5}" \
    "ls -1=ls -1 vault > /dev/null" \
    "vornak-cli ls=$cli ls < pw.txt > /dev/null"
done
rm -rf vault

# The table: medians (min-max) by group and command, with ratios.
echo
echo "Collation: ${LC_ALL:-${LC_COLLATE:-${LANG:-POSIX}}}; $(nproc) processors; $(uname -r)."
echo
echo "| group | command | wall s, median (min-max) | CPU s | peak RSS MiB | reproduce |"
echo "| --- | --- | --- | --- | --- | --- |"
awk -F'\t' '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function lo(list,    n, a, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 < m + 0) m = a[i]; return m }
  function hi(list,    n, a, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 > m + 0) m = a[i]; return m }
  {
    key = $1 SUBSEP $2
    if (!(key in wall)) { order[++n] = key; group[key] = $1; name[key] = $2; cmd[key] = $6 }
    wall[key] = wall[key] " " $3; cpu[key] = cpu[key] " " $4; rss[key] = rss[key] " " $5
  }
  END {
    for (i = 1; i <= n; i++) {
      k = order[i]
      c = cmd[k]; gsub(/\|/, "\\|", c)
      printf "| %s | %s | %.4f (%.4f-%.4f) | %.2f | %.1f | `%s` |\n", group[k], name[k],
        median(wall[k]), lo(wall[k]), hi(wall[k]), median(cpu[k]), median(rss[k]) / 1024, c
    }
  }' "$results"

# Ratios, the median of the rounds' ratios, against the targets.
ratio() { # GROUP A B TARGET: A / B
  awk -F'\t' -v g="$1" -v a="$2" -v b="$3" -v t="$4" '
    $1 == g && $2 == a { x[++na] = $3 }
    $1 == g && $2 == b { y[++nb] = $3 }
    END {
      n = 0
      for (i = 1; i <= na && i <= nb; i++) if (y[i] > 0) r[++n] = x[i] / y[i]
      if (n == 0) exit
      for (i = 2; i <= n; i++) { v = r[i]; for (j = i - 1; j >= 1 && r[j] > v; j--) r[j + 1] = r[j]; r[j + 1] = v }
      m = n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
      printf "| %s | %s / %s | %.3fx | at most %sx | %s |\n", g, a, b, m, t, (m <= t ? "met" : "MISSED")
    }' "$results"
}
echo
echo "| group | ratio (median of the rounds) | figure | target | |"
echo "| --- | --- | --- | --- | --- |"
for size in "${sizes[@]}"; do
  ratio "$size" "vornak-cli show --raw, one core" "cat, one core" 2
  ratio "$size" "vornak-cli show, one core" "cat, one core" 2.5
  ratio "$size" "vornak-cli show" "cat of the stored document" 1.5
done
for size in "${sizes[@]}"; do
  ratio "decoder $size" "vornak-cli show --raw, one core" "cat, one core" 2
  ratio "decoder $size" "vornak-cli show, one core" "cat, one core" 2.5
done
ratio "1,000 documents" "vornak-cli grep" "cat of the stored documents" 2
for count in 1000 10000 100000; do ratio "$count documents" "vornak-cli ls" "ls -1" 1.5; done

if part login && [ -x "$editor_bench" ]; then
  echo
  echo "The login screen and the list (\`$editor_bench --login-only\`, platform ${QT_QPA_PLATFORM:-offscreen}):"
  echo
  echo '```'
  (cd "$work" && "$editor_bench" --login-only 2>/dev/null | grep -v '^$')
  echo '```'
fi
