#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times vornak-cli import and show on a 10 MB text beside the tools a user
# would pick instead for the same job (gpg and openssl from Debian), and
# beside a plain cat of the stored document, in one hyperfine run. vornak-cli
# deciphers and enciphers on every processor; the "one processor" rows show
# what a single core does.
#
#   bench/compare.sh [RUNS]      (vornak-cli from build/, or $VORNAK_CLI)
#
# Prints the table hyperfine measured (mean, min/max, relative).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${VORNAK_CLI:-$root/build/cli/vornak-cli}
runs=${1:-10}
for tool in hyperfine gpg openssl iconv awk taskset; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no $cli: build it first (cmake --build build --target vornak-cli)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 10 MB of Russian and Latin words in Windows-1251 with CR LF line ends, as
# the editor stores them; pseudo-random, so gpg's compression gets no easy ride.
awk 'BEGIN {
  srand(2026)
  n = split("материал пароль тетрадь запись хранилище документ строка письмо " \
            "дневник встреча работа вечером утром сегодня завтра нужно купить " \
            "позвонить проверить отправить Москва Петербург январь февраль " \
            "note backup draft meeting 2026 version list item of the and 12:30 №5 " \
            "— «цитата» ёлка съёмка", w, " ")
  while (bytes < 18000000) {  # UTF-8 bytes; Cyrillic shrinks to one byte a letter
    line = ""
    k = 6 + int(rand() * 10)
    for (i = 0; i < k; i++) line = line (i ? " " : "") w[1 + int(rand() * n)]
    line = line "."
    printf "%s\r\n", line
    bytes += length(line) + 2
  }
}' | iconv -f UTF-8 -t CP1251 > text.txt
truncate -s 10485760 text.txt

password='bench: пароль 2026'
printf '%s\n' "$password" > pw.txt
printf '%s\n%s\n' "$password" "$password" | "$cli" --ini vornak.ini init vault --mkdir >/dev/null
"$cli" import bench text.txt < pw.txt

export GNUPGHOME="$work/gnupg"
mkdir -m 700 "$GNUPGHOME"
gpg_common=(--batch --yes --quiet --pinentry-mode loopback --passphrase-fd 0 --no-symkey-cache)
gpg "${gpg_common[@]}" --symmetric -o text.gpg text.txt < pw.txt
openssl enc -aes-256-cbc -pbkdf2 -pass stdin -in text.txt -out text.enc < pw.txt

# Every show must give the text back: a fast wrong answer measures nothing.
"$cli" show --raw bench < pw.txt | cmp - text.txt
gpg "${gpg_common[@]}" --decrypt text.gpg < pw.txt | cmp - text.txt
openssl enc -d -aes-256-cbc -pbkdf2 -pass stdin -in text.enc < pw.txt | cmp - text.txt

echo "text: $(stat -c %s text.txt) bytes; stored document: $(stat -c %s vault/bench.vnk) bytes;" \
     "gpg: $(stat -c %s text.gpg); openssl: $(stat -c %s text.enc)"
hyperfine --warmup 2 --runs "$runs" --export-markdown table.md --style basic \
  -n 'vornak-cli import' "'$cli' import --force bench text.txt < pw.txt" \
  -n 'gpg --symmetric' "gpg ${gpg_common[*]} --symmetric -o text.gpg text.txt < pw.txt" \
  -n 'openssl enc' "openssl enc -aes-256-cbc -pbkdf2 -pass stdin -in text.txt -out text.enc < pw.txt" \
  -n 'vornak-cli show' "'$cli' show bench < pw.txt > /dev/null" \
  -n 'vornak-cli show --raw' "'$cli' show --raw bench < pw.txt > /dev/null" \
  -n 'vornak-cli import, one processor' "taskset -c 0 '$cli' import --force bench text.txt < pw.txt" \
  -n 'vornak-cli show, one processor' "taskset -c 0 '$cli' show bench < pw.txt > /dev/null" \
  -n 'gpg --decrypt' "gpg ${gpg_common[*]} --decrypt text.gpg < pw.txt > /dev/null" \
  -n 'openssl enc -d' "openssl enc -d -aes-256-cbc -pbkdf2 -pass stdin -in text.enc < pw.txt > /dev/null" \
  -n 'cat of the stored document' "cat vault/bench.vnk > /dev/null" >&2
echo
cat table.md
