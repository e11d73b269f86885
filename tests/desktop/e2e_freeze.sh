#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_freeze.sh VORNAK VORNAK_CLI MEMORY_SCAN [SHOT_DIR]
#
# What freeze mode and a second program leave behind, in the real program
# under X driven by xdotool:
# - a second vornak started on the vault while the first is logged in says
#   so in a box and ends; the first goes on;
# - text copied from the editor is on the clipboard and the selection, and
#   both are empty once the program is frozen;
# - after logging in again from freeze, the keyboard is in the editor's text
#   (a Space typed there must not press "Скрыть сейчас" again);
# - over 10 freeze cycles, the memory of the frozen program (read as root
#   would read a core image) holds the password in no encoding (UTF-16,
#   UTF-8, Windows-1251); it prints the count.
# Needs an X display of its own with a window manager (run it under
# with-xvfb.sh --window-manager). Exit status 77
# (skipped) when a tool it needs is missing.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin freeze "${4:-}" xclip
vornak=$(realpath "$1")
cli=$(realpath "$2")
scan=$(realpath "$3")
cycles=${VORNAK_FREEZE_CYCLES:-10}

password='Ключ Ёё 2'
doc='тайна'
copied='совершенно секретно'
second_pid=

document_holds() { [[ $(stored_text "$doc") == *"$1"* ]]; }
# What X gives for a selection ("" when nobody owns it).
selection() { timeout 5 xclip -o -selection "$1" 2>/dev/null || true; }
selection_is() { [[ $(selection "$1") == "$2" ]]; }
frozen() { [[ -n $(backdrop) ]] && is_hidden "$list"; }
second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }

step=vault
(cd "$work" && printf '%s\n%s\n' "$password" "$password" | "$cli" init data --mkdir >/dev/null)

step=keyboard
use_both_layouts

step=start
start_program

step=login
log_in

step=second-program
boxes=$(visible_named 'V O R N A K')
(cd "$work" && exec "$vornak") >"$scratch/second.log" 2>&1 &
second_pid=$!
other_pids=$second_pid
wait_until 20 got_new_window 'V O R N A K' "$boxes"
box=$(new_window 'V O R N A K' "$boxes")
shoot 01-second-program
focus "$box"
keys Return
wait_until 20 second_ended
second_rc=0
wait "$second_pid" || second_rc=$?
second_pid=
kill -0 "$app_pid" # the first goes on
log "a second program on the vault showed its box and ended (status $second_rc); the first runs on"

step=create
create_document "$list" "$doc"
editor=$(visible_named "Vornak: $doc.vnk")

step=copy
focus "$editor"
type_text "$copied"
keys ctrl+a ctrl+c ctrl+End
wait_until 10 selection_is clipboard "$copied"
wait_until 10 selection_is primary "$copied"
shoot 02-copied

# Tab from the text to "Скрыть сейчас", Space presses it: freeze mode.
freeze_from_editor() {
    focus "$editor"
    keys Tab space
    wait_until 10 frozen
}
log_in_again() {
    focus "$main"
    type_text "$password"
    keys Return
    wait_until 20 is_visible "$editor"
}

step=freeze
freeze_from_editor
shoot 03-frozen
[[ -z $(selection clipboard) ]] || { log "the clipboard still holds: $(selection clipboard)"; exit 1; }
[[ -z $(selection primary) ]] || { log "the selection still holds: $(selection primary)"; exit 1; }
log "frozen: the clipboard and the selection are empty"

step=refused-login
# A wrong password first: once its box is answered the keyboard is back in
# the password box, so the right one can be typed straight away.
boxes=$(visible_named 'V O R N A K')
focus "$main"
type_text 'неверный'
keys Return
wait_until 10 got_new_window 'V O R N A K' "$boxes"
box=$(new_window 'V O R N A K' "$boxes")
focus "$box"
keys Return
wait_until 10 is_hidden "$box"
sleep 0.5
keys ctrl+a
type_text "$password"
keys Return
wait_until 20 is_visible "$editor"
log "after a refused login the keyboard was in the password box"

step=focus-after-login
# Straight on typing, without giving any window the keyboard: it must land
# in the editor's text, the Space first.
sleep 0.5
type_text ' дальше'
keys ctrl+s
wait_until 10 document_holds "$copied дальше"
frozen && { log "the Space froze the program again"; exit 1; }
shoot 04-typed-after-login
log "after the login from freeze the keyboard was in the editor's text"

step=memory
scanned=0
found=0
measure() {
    local out
    if ! out=$("$scan" "$app_pid" "$password"); then
        return 1
    fi
    echo "$out"
}
# While logged in the password must be there: the scan would find it.
if logged_in=$(measure); then
    [[ $logged_in != "utf16 0 utf8 0 cp1251 0" ]] || { log "the scan finds no password even while logged in"; exit 1; }
    for ((cycle = 1; cycle <= cycles; ++cycle)); do
        step=memory-cycle-$cycle
        focus "$editor"
        type_text " $cycle"
        freeze_from_editor
        counts=$(measure)
        scanned=$((scanned + 1))
        [[ $counts == "utf16 0 utf8 0 cp1251 0" ]] || { found=$((found + 1)); log "cycle $cycle: $counts"; }
        log_in_again
    done
    log "figure: password in the frozen program's memory (UTF-16, UTF-8 or Windows-1251): $found of $scanned freeze cycles (logged in: $logged_in)"
else
    log "figure: memory not readable here (not root): the freeze cycles were not measured"
fi
((found == 0)) || exit 1

step=exit
focus "$editor"
keys ctrl+s
before=$(visible_named Vornak)
focus "$list"
keys ctrl+x # Файл > Выход
wait_until 10 got_new_window Vornak "$before"
question=$(new_window Vornak "$before")
focus "$question"
keys Return # "Да"
wait_until 20 app_ended
rc=0
wait "$app_pid" || rc=$?
app_pid=
((rc == 0)) || { log "vornak exited with status $rc"; exit 1; }
[[ ! -e $work/data/.vornak.lock ]] || { log "the lock outlived the program"; exit 1; }
log "passed"
