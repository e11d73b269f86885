#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang in build-fuzz and runs each of them, side
# by side, for the given number of seconds (default 60). Corpora grow in
# build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/crashes
# and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(fuzz_decipher fuzz_linereaders fuzz_splitlines fuzz_readsetting fuzz_codepage
  fuzz_fastcodepage fuzz_sealed_document fuzz_sealed_key_file)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNAK_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${targets[@]}"

# Seeds: a stored document with its key (key length first), settings files,
# text with every kind of line end, texts to seal and change, the start of a
# sealed document and of a key file.
seeds=build-fuzz/seeds
mkdir -p "$seeds"/{fuzz_decipher,fuzz_linereaders,fuzz_splitlines,fuzz_readsetting,fuzz_codepage} \
  "$seeds"/{fuzz_fastcodepage,fuzz_sealed_document,fuzz_sealed_key_file} \
  build-fuzz/crashes build-fuzz/logs
fixtures=tests/fixtures/format
{ printf '\x0a'; cat "$fixtures/password.txt" "$fixtures/mixed.vnk"; } >"$seeds/fuzz_decipher/mixed"
{ printf '\x01z'; cat "$fixtures/short-key-z.vnk"; } >"$seeds/fuzz_decipher/short"
{ printf '\x0a'; cat "$fixtures/password.txt" "$fixtures/damaged.vnk"; } >"$seeds/fuzz_decipher/damaged"
# Lines of 32767 and 32768 zeros: the longest that deciphers and one too long.
{ printf '\x01k'; head -c 32767 /dev/zero | tr '\0' 0; printf '\r\n'; } >"$seeds/fuzz_decipher/longest"
{ printf '\x01k'; head -c 32768 /dev/zero | tr '\0' 0; printf '\r\n'; } >"$seeds/fuzz_decipher/too-long"
# The readers' seeds: the same stored forms with a key position byte.
for seed in mixed short damaged; do
  { head -c 1 "$seeds/fuzz_decipher/$seed"; printf '\x03'; tail -c +2 "$seeds/fuzz_decipher/$seed"; } \
    >"$seeds/fuzz_linereaders/$seed"
done
cp "$fixtures/mixed.txt" "$seeds/fuzz_splitlines/mixed"
printf 'a\r\nb\rc\nd' >"$seeds/fuzz_splitlines/ends"
printf '\x07general\x04path[general]\r\npath=/home/d/\r\n' >"$seeds/fuzz_readsetting/plain"
printf '\x07general\x04path[GENERAL] x\r\nkey=1\r\n[other]\r\nPATHWAY=/w/\r\n' \
  >"$seeds/fuzz_readsetting/quirks"
printf '\x07general\x01 [general]\n =x\n' >"$seeds/fuzz_readsetting/space"
cp "$fixtures/mixed.txt" "$seeds/fuzz_codepage/mixed"
# Sealed: mode byte, four bytes of change, then the bytes.
printf '\x01\x00\x10\x00\x05Тетрадь ₽ ✓ 😀 中文 e\xcc\x81\r\n' >"$seeds/fuzz_sealed_document/text"
printf '\x07\x05\x00\x01\x07Лонг ' >"$seeds/fuzz_sealed_document/boundary"
{ printf '\x00\x00\x00\x00\x00VNKS\x01'; head -c 41 /dev/zero; } >"$seeds/fuzz_sealed_document/header"
printf '\x01\x00\x20\x00\x01пароль ✓' >"$seeds/fuzz_sealed_key_file/password"
printf '\x03\x01\x40\x00\x09' >"$seeds/fuzz_sealed_key_file/empty-password"
{ printf '\x00\x00\x00\x00\x00VORNAK-SEALED-KEY\n\x01'; head -c 136 /dev/zero; } \
  >"$seeds/fuzz_sealed_key_file/zeros"
{ printf '\x05'; cat "$fixtures/mixed.txt"; } >"$seeds/fuzz_fastcodepage/code-page"
{ printf '\x2a'; printf 'Ёлка, щётка — «да» ✓😀 a\xd0'; } >"$seeds/fuzz_fastcodepage/utf8"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  # Stored forms need room for a line past the longest that deciphers.
  max_len=4096
  [ "$t" = fuzz_decipher ] && max_len=70000
  [ "$t" = fuzz_linereaders ] && max_len=8192
  "build-fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -max_len="$max_len" \
    -rss_limit_mb=4096 -artifact_prefix="build-fuzz/crashes/$t-" \
    "build-fuzz/corpus/$t" "$seeds/$t" >"build-fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "build-fuzz/logs/$t.log" | tail -1 || true)
  echo "$t: $result, ${runs:-?} runs, ${speed:-?} execs/s, ${cov:-cov: ?} (log build-fuzz/logs/$t.log)"
done
exit "$status"
