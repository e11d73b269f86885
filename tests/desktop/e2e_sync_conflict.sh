#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_sync_conflict.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# A conflict copy, as two real Syncthing instances make it: one document
# changed on both computers while they were apart. The copy reaches the
# real program (under X, logged in on A) while it runs: its list shows the
# copy under its document, vornak-cli ls marks it after a tab, "Сравнить"
# shows both texts, and "Оставить копию" puts the copy's text in the
# document's place, on both computers, with no copy left.
# Needs an X display with a window manager (with-xvfb.sh --window-manager)
# and syncthing. Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail
vornak=$(realpath "$1")
cli=$(realpath "$2")
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/sync_lib.sh"
e2e_begin sync-conflict "${3:-}" syncthing curl
log() { echo "e2e-sync-conflict: [${SECONDS}s] $*" >&2; }

password='Ключ Ёё 8'
doc='beta'

step=folders
start_pair
work_a=$scratch/work-a
work_b=$scratch/work-b
mkdir -p "$work_a" "$work_b"
printf '[general]\r\npath=%s/\r\n' "$folder_a" >"$work_a/vornak.ini"
printf '[general]\r\npath=%s/\r\n' "$folder_b" >"$work_b/vornak.ini"
on_a() { (cd "$work_a" && printf '%s\n' "$password" | "$cli" "$@"); }
on_b() { (cd "$work_b" && printf '%s\n' "$password" | "$cli" "$@"); }
printf '%s\n%s\n' "$password" "$password" | (cd "$scratch" && "$cli" init "$folder_a" >/dev/null)
printf 'Список\nхлеб\nмолоко\n' >"$scratch/first.txt"
on_a import --utf8 "$doc" "$scratch/first.txt"
wait_synced

step=apart
pause_pair
printf 'Список\nхлеб\nсыр\n' >"$scratch/a.txt"
printf 'Список\nхлеб\nмолоко\nцветы\n' >"$scratch/b.txt"
on_a import --utf8 --force "$doc" "$scratch/a.txt"
on_b import --utf8 --force "$doc" "$scratch/b.txt"
api A "/rest/db/scan?folder=vault" -X POST >/dev/null
api B "/rest/db/scan?folder=vault" -X POST >/dev/null

step=keyboard
use_both_layouts

step=login
cd "$work_a"
"$vornak" >"$scratch/vornak.log" 2>&1 &
app_pid=$!
wait_until 20 eval '[[ -n $(backdrop) ]]'
main=$(backdrop)
before=$(visible_named Vornak)
focus "$main"
type_text "$password"
keys Return
wait_until 20 got_new_window Vornak "$before"
list=$(new_window Vornak "$before")
cd "$scratch"

step=together
resume_pair
copies() { compgen -G "$folder_a/$doc.sync-conflict-*.vnk" || true; }
wait_until 60 eval '[[ -n $(copies) ]]'
copy=$(basename "$(copies)")
log "the sync engine made $copy"
wait_synced
# Shown by the running program within two seconds of coming.
sleep 2
shoot 01-the-copy-in-the-list

step=ls
listed=$(on_a ls)
mark=$(sed -n 's/^\([0-9]\{4\}\)\([0-9]\{2\}\)\([0-9]\{2\}\)-\([0-9]\{2\}\)\([0-9]\{2\}\).*/\3.\2.\1 \4:\5/p' \
    <<<"${copy#"$doc".sync-conflict-}")
expected="$doc.vnk"$'\n'"$copy"$'\t'"конфликт синхронизации, $mark"
[[ $listed == "$expected" ]] || { log "ls gave: $listed"; exit 1; }
copy_text=$(on_a show "$copy")

step=compare
focus "$list"
keys Down Down
sleep 0.3
before=$(visible_named "Сравнение: $doc.vnk и его копия")
keys ctrl+k
wait_until 10 got_new_window "Сравнение: $doc.vnk и его копия" "$before"
compare=$(new_window "Сравнение: $doc.vnk и его копия" "$before")
sleep 0.5
shoot 02-compare
focus "$compare"
# From the copy's text: Оставить материал, then Оставить копию.
keys Tab Tab
sleep 0.2
before=$(visible_named 'Замена материала')
keys space
wait_until 10 got_new_window 'Замена материала' "$before"
question=$(new_window 'Замена материала' "$before")
shoot 03-keep-the-copy
focus "$question"
keys shift+Tab space # "Да": Enter would keep both
wait_until 10 eval '[[ -z $(copies) ]]'
wait_synced

step=both-computers
[[ $(on_a show "$doc") == "$copy_text" && $(on_b show "$doc") == "$copy_text" ]] ||
    { log "the document does not hold the copy's text"; exit 1; }
[[ $(on_a ls) == "$doc.vnk" && $(on_b ls) == "$doc.vnk" ]] || { log "a copy is left"; exit 1; }
shoot 04-kept
log "figure: the conflict copy was listed, compared and kept on both computers"

step=end
kill "$app_pid"
wait_until 10 app_ended
app_pid=
stop_pair
