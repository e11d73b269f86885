#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_sync_seal.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# A vault of the old kind in a folder two Syncthing instances keep in step,
# as two computers would: on B (another computer: its own machine id and
# host name) the real program under X has a document open and typed into;
# on A vornak-cli seals the vault and changes its password (told first that
# the vault is open on «otherpc», then given --take-lock). B's save then
# writes nothing: it says the vault was sealed or its password changed
# elsewhere, keeps the text and asks for the password again; with the new
# password the text is saved sealed (Enter on the changed-on-disk question
# keeps both texts), and A reads every document with the new password.
# Needs root (the other computer's namespace), an X display with a window
# manager (with-xvfb.sh --window-manager) and syncthing. Exit status 77
# (skipped) when a tool it needs is missing.
set -euo pipefail
vornak=$(realpath "$1")
cli=$(realpath "$2")
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/sync_lib.sh"
e2e_begin sync-seal "${3:-}" syncthing curl unshare
(($(id -u) == 0)) || { log "skipped: another computer's namespace needs root"; exit 77; }
log() { echo "e2e-sync-seal: [${SECONDS}s] $*" >&2; }

password='Ключ Ёё 5'
new_password='Новый ключ 6'
doc='дела'

step=folders
start_pair
work_a=$scratch/work-a
work_b=$scratch/work-b
mkdir -p "$work_a" "$work_b"
# Each computer's settings file names its own copy of the folder.
printf '[general]\r\npath=%s/\r\n' "$folder_a" >"$work_a/vornak.ini"
printf '[general]\r\npath=%s/\r\n' "$folder_b" >"$work_b/vornak.ini"
on_a() { (cd "$work_a" && "$cli" "$@"); }

step=vault
# The old kind's vault, made on A, with one document.
printf '%s\n%s\n' "$password" "$password" | (cd "$scratch" && "$cli" init "$folder_a" >/dev/null)
cp "$scratch/vornak.ini" "$work_a/vornak.ini"
printf '%s\nстарый текст\n' "$password" | on_a import --utf8 "$doc"
wait_synced
[[ -e $folder_b/$doc.vnk && -e $folder_b/general.ps ]] || { log "the vault did not reach B"; exit 1; }

step=keyboard
use_both_layouts

step=b-logs-in
cd "$work_b"
as_other_computer "$vornak" >"$scratch/vornak.log" 2>&1
app_pid=$other_pid
log "B's program: pid $app_pid, as the computer otherpc"
wins() { { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null || true; } | paste -sd ' '; }
backdrop_b() { for w in $(wins Vornak); do is_full_screen "$w" && echo "$w"; done; }
wait_until 20 eval '[[ -n $(backdrop_b) ]]'
main=$(backdrop_b)
before=$(wins Vornak)
focus "$main"
type_text "$password"
keys Return
new_of() { local w; for w in $(wins "$1"); do [[ " $2 " == *" $w "* ]] || { echo "$w"; return 0; }; done; return 1; }
got_new() { new_of "$@" >/dev/null; }
wait_until 20 got_new Vornak "$before"
list=$(new_of Vornak "$before")

step=b-edits
focus "$list"
keys Down Return
wait_until 10 eval '[[ -n $(wins "Vornak: $doc.vnk") ]]'
editor=$(wins "Vornak: $doc.vnk")
focus "$editor"
type_text 'мой текст, '
shoot 01-b-editing
# B's lock reaches A: the lock of another computer.
wait_until 20 grep -qs '^otherpc$' "$folder_a/.vornak.lock"

step=a-seals
if printf '%s\n' "$password" | on_a seal >"$scratch/seal.out" 2>"$scratch/seal.err"; then
    log "seal went ahead while the vault was open on otherpc"
    exit 1
fi
grep -q 'открыто на компьютере «otherpc» (программа Vornak)' "$scratch/seal.err" ||
    { log "seal's refusal does not name the computer: $(cat "$scratch/seal.err")"; exit 1; }
grep -q -- '--take-lock' "$scratch/seal.err"
printf '%s\n' "$password" | on_a seal --take-lock >/dev/null
printf '%s\n%s\n%s\n' "$password" "$new_password" "$new_password" | on_a passwd --take-lock >/dev/null
log "A sealed the vault and changed its password"
wait_synced
wait_until 30 eval '[[ -e $folder_b/vault.key && ! -e $folder_b/general.ps ]]'
cmp -s "$folder_a/vault.key" "$folder_b/vault.key"
sealed_there=$(sha256sum <"$folder_b/$doc.vnk")

step=b-saves
before=$(wins 'Vornak Editor')
focus "$editor"
keys ctrl+s
wait_until 10 got_new 'Vornak Editor' "$before"
box=$(new_of 'Vornak Editor' "$before")
shoot 02-b-told
focus "$box"
keys Return
wait_until 10 eval '[[ -z $(wins "Vornak: $doc.vnk") ]]'
wait_until 10 eval '[[ -n $(backdrop_b) ]]'
[[ $(sha256sum <"$folder_b/$doc.vnk") == "$sealed_there" ]] ||
    { log "B's save wrote into the sealed vault"; exit 1; }
shoot 03-b-asks-the-password
log "B's save wrote nothing and asks for the password again"

step=b-logs-in-again
main=$(backdrop_b)
focus "$main"
type_text "$new_password"
keys Return
wait_until 20 eval '[[ -n $(wins "Vornak: $doc.vnk") ]]'
editor=$(wins "Vornak: $doc.vnk")
focus "$editor"
before=$(wins 'Vornak Editor')
keys ctrl+s
# The seal rewrote the document there: Enter keeps both ("Нет"), and the
# text goes under the name offered.
wait_until 10 got_new 'Vornak Editor' "$before"
question=$(new_of 'Vornak Editor' "$before")
shoot 04-b-changed-on-disk
focus "$question"
keys Return
wait_until 10 eval '[[ -z $(wins "Vornak Editor") || $(wins "Vornak Editor") != "$question" ]]'
before=$(wins 'Vornak Editor')
wait_until 10 eval '[[ -n $(wins "Vornak Editor") ]]'
namebox=$(wins 'Vornak Editor')
focus "$namebox"
keys Return
wait_until 20 eval '[[ -e "$folder_b/$doc (копия).vnk" ]]'
wait_synced

step=a-reads
shown() { printf '%s\n' "$new_password" | on_a show "$1"; }
[[ $(shown "$doc") == 'старый текст'* ]] || { log "A cannot read its document: $(shown "$doc")"; exit 1; }
[[ $(shown "$doc (копия)") == 'мой текст, старый текст'* ]] ||
    { log "A reads B's text as: $(shown "$doc (копия)")"; exit 1; }
for file in "$folder_a"/*.vnk; do
    [[ $(head -c 4 "$file") == VNKS ]] || { log "$file is not sealed"; exit 1; }
done
log "figure: B's save after the seal elsewhere wrote nothing; its text came to A sealed, readable with the new password"

step=end
kill "$app_pid"
wait_until 10 app_ended
app_pid=
stop_pair
