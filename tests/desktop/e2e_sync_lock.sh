#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_sync_lock.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# The vault's lock in a folder two Syncthing instances keep in step, with
# the real program under X on both computers (B: another machine id and
# host name). The programs renew their locks every second or so
# (VORNAK_LOCK_RENEWAL_MS), so that "five minutes" are seconds here.
# - A lock of B's program killed as by a power cut: A's program names the
#   computer and asks whether to open the vault anyway ("Нет" by default
#   ends it); once the lock is stale, A's program takes it over unasked.
# - Both computers apart, each program logs in; together again, the sync
#   engine puts B's lock in the place of A's. A's program says so once; when
#   it ends it leaves B's lock where it is, and vornak-cli on A still may
#   not write (import --force is refused, naming the computer).
# Needs root (the other computer's namespace), an X display with a window
# manager (with-xvfb.sh --window-manager) and syncthing. Exit status 77
# (skipped) when a tool it needs is missing.
set -euo pipefail
vornak=$(realpath "$1")
cli=$(realpath "$2")
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/sync_lib.sh"
e2e_begin sync-lock "${3:-}" syncthing curl unshare
(($(id -u) == 0)) || { log "skipped: another computer's namespace needs root"; exit 77; }
log() { echo "e2e-sync-lock: [${SECONDS}s] $*" >&2; }

password='Ключ Ёё 7'
doc='дела'

step=folders
start_pair
work_a=$scratch/work-a
work_b=$scratch/work-b
mkdir -p "$work_a" "$work_b"
printf '[general]\r\npath=%s/\r\n' "$folder_a" >"$work_a/vornak.ini"
printf '[general]\r\npath=%s/\r\n' "$folder_b" >"$work_b/vornak.ini"
on_a() { (cd "$work_a" && "$cli" "$@"); }
printf '%s\n%s\n' "$password" "$password" | (cd "$scratch" && "$cli" init "$folder_a" >/dev/null)
printf '%s\nтекст\n' "$password" | on_a import --utf8 "$doc"
wait_synced

step=keyboard
use_both_layouts

# Windows of the program `pid` named exactly NAME, and which of them is new.
wins() { { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null || true; } | paste -sd ' '; }
new_of() { local w; for w in $(wins "$1" "$2"); do [[ " $3 " == *" $w "* ]] || { echo "$w"; return 0; }; done; return 1; }
got_new() { new_of "$@" >/dev/null; }
backdrop_of() { local w; for w in $(wins "$1" Vornak); do is_full_screen "$w" && echo "$w"; done; }
ended() { ! kill -0 "$1" 2>/dev/null; }
lock_host() { sed -n 3p "$1/.vornak.lock" 2>/dev/null; }
# Starts the program in WORKDIR (on the other computer with "other") with
# renewals every MS; sets started_pid.
start_program() {
    local workdir=$1 where=$2 ms=$3
    cd "$workdir"
    if [[ $where == other ]]; then
        VORNAK_LOCK_RENEWAL_MS=$ms as_other_computer "$vornak" >>"$scratch/vornak.log" 2>&1
        started_pid=$other_pid
    else
        VORNAK_LOCK_RENEWAL_MS=$ms "$vornak" >>"$scratch/vornak.log" 2>&1 &
        started_pid=$!
        other_pids="$other_pids $started_pid"
    fi
    cd "$scratch"
}
# Logs the program `pid` in from its backdrop; sets list.
log_in() {
    local pid=$1 main before
    wait_until 20 eval '[[ -n $(backdrop_of $pid) ]]'
    main=$(backdrop_of "$pid")
    before=$(wins "$pid" Vornak)
    focus "$main"
    type_text "$password"
    keys Return
    wait_until 20 got_new "$pid" Vornak "$before"
    list=$(new_of "$pid" Vornak "$before")
}
# Leaves the program `pid` through its list `list` (Ctrl+X, then Enter).
leave() {
    local pid=$1 list=$2 before question
    before=$(wins "$pid" Vornak)
    focus "$list"
    keys ctrl+x
    wait_until 10 got_new "$pid" Vornak "$before"
    question=$(new_of "$pid" Vornak "$before")
    focus "$question"
    keys Return
    wait_until 20 ended "$pid"
}

step=b-holds-and-dies
start_program "$work_b" other 1000
b=$started_pid
log_in "$b"
wait_until 20 eval '[[ $(lock_host "$folder_a") == otherpc ]]'
kill -9 "$b"
wait_until 10 ended "$b"
log "B's program was killed; its lock stays in A's folder"

step=a-asked
start_program "$work_a" here 1000
a=$started_pid
wait_until 20 got_new "$a" 'V O R N A K' ''
box=$(new_of "$a" 'V O R N A K' '')
shoot 01-a-asked-to-open-anyway
focus "$box"
keys Return # "Нет"
wait_until 20 ended "$a"
[[ $(lock_host "$folder_a") == otherpc ]] || { log "A's program took the fresh lock of otherpc"; exit 1; }
log "A's program named the computer and, told no, ended"

step=a-takes-over
# Not renewed for five renewals: stale.
sleep 6
start_program "$work_a" here 1000
a=$started_pid
log_in "$a"
[[ -z $(wins "$a" 'V O R N A K') ]] || { log "A's program asked about a stale lock"; exit 1; }
[[ $(lock_host "$folder_a") == "$(hostname)" ]] || { log "A's program did not take the stale lock"; exit 1; }
shoot 02-a-took-the-stale-lock
leave "$a" "$list"
wait_synced
[[ ! -e $folder_a/.vornak.lock && ! -e $folder_b/.vornak.lock ]] ||
    { log "A's program left its lock behind"; exit 1; }
log "figure: a lock of another computer unrenewed for five renewals was taken over"

step=apart
pause_pair
# A renews seldom, B often: B's lock is the newer one whenever the sync
# engine compares them, so it is B's that stays.
start_program "$work_a" here 3000
a=$started_pid
log_in "$a"
list_a=$list
start_program "$work_b" other 300
b=$started_pid
log_in "$b"
[[ $(lock_host "$folder_a") == "$(hostname)" && $(lock_host "$folder_b") == otherpc ]]

step=together
before_a=$(wins "$a" 'V O R N A K')
resume_pair
wait_until 30 eval '[[ $(lock_host "$folder_a") == otherpc ]]'
wait_until 20 got_new "$a" 'V O R N A K' "$before_a"
box=$(new_of "$a" 'V O R N A K' "$before_a")
shoot 03-a-told-its-lock-was-replaced
focus "$box"
keys Return
sleep 3 # more renewals: told once
[[ -z $(wins "$a" 'V O R N A K') ]] || { log "A's program told it twice"; exit 1; }
[[ -z $(wins "$b" 'V O R N A K') ]] || { log "B's program was told its lock was replaced"; exit 1; }
log "A's program was told once that B's lock took the place of its own"

step=a-leaves
leave "$a" "$list_a"
wait_synced
[[ $(lock_host "$folder_a") == otherpc && $(lock_host "$folder_b") == otherpc ]] ||
    { log "A's program deleted B's lock when it ended"; exit 1; }
before=$(sha256sum <"$folder_a/$doc.vnk")
printf 'чужой текст\n' >"$scratch/in.txt"
if printf '%s\n' "$password" | on_a import --force "$doc" "$scratch/in.txt" 2>"$scratch/import.err"; then
    log "import --force went through while B was logged in"
    exit 1
fi
grep -q '«otherpc»' "$scratch/import.err" || { log "import's refusal: $(cat "$scratch/import.err")"; exit 1; }
[[ $(sha256sum <"$folder_a/$doc.vnk") == "$before" ]]
log "figure: the replaced lock was told once, left in place, and kept vornak-cli from writing"

step=end
kill "$b"
wait_until 10 ended "$b"
stop_pair
