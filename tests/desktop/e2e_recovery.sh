#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_recovery.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# Kill trials: the real program, logged in to one of two vaults (same
# password, one state directory for both), is killed (SIGKILL) at a random
# moment after typing, KILLS times in all (VORNAK_KILLS, default 30), the
# vaults taking turns. At the next login to that vault the text typed comes
# back ("Да" to the question) whenever typing had paused for three seconds
# before the kill, never when it was killed at once, and it is always the
# vault's own text: what was saved before and what was typed after it, no
# more. One more trial types on for over 30 s and is killed at once: the
# text typed up to 30 s before the kill comes back too.
# Needs an X display with a window manager (with-xvfb.sh --window-manager).
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin recovery "${3:-}"
vornak=$(realpath "$1")
cli=$(realpath "$2")
kills=${VORNAK_KILLS:-30}

password='Ключ Ёё 6'
doc='черновик'
letters=(а б в г д е ё ж з и к л м н о п р с т у ф х ц ч ш щ ы э ю я)
declare -A expected # what each vault's document must hold after its next login
declare -A copied   # whether a copy of the vault's text was written before the kill

# The copies there, each with its inode and time: a copy written anew (a new
# file renamed over the old one) differs even under the same name.
copies() {
    { find "$XDG_STATE_HOME/vornak" -type f -printf '%f:%i:%T@ ' 2>/dev/null || true; } |
        tr ' ' '\n' | sort | paste -sd ' '
}
# $stored: the document's text of vault V exactly, its last line end
# included (a command substitution would drop it).
read_stored() {
    stored=$(stored_text "$doc" "$scratch/$1"; printf .)
    stored=${stored%.}
}
holds_expected() { read_stored "$1"; [[ $stored == "${expected[$1]}" ]]; }
# $held: what the editor of vault V holds after the login: the text the copy
# kept (saved since), or the document as it opens, its line ends as stored.
read_held() {
    read_stored "$1"
    held=$stored
}
random_word() {
    local word='' i
    for ((i = 0; i < 4 + RANDOM % 8; ++i)); do word+=${letters[RANDOM % ${#letters[@]}]}; done
    printf '%s' "$word"
}
kill_program() {
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}
question_shown() { [[ -n $(visible_named 'Служба безопасности') ]]; }

# Starts the program on vault V, logs in, answers the question about the
# text kept (which must come exactly when a copy was written), saves the
# document and checks it holds what it must; leaves it open in the editor.
log_in_and_check() {
    local v=$1
    start_program "$scratch/$v"
    log_in
    if [[ ${copied[$v]} == yes ]]; then
        wait_until 10 question_shown
        sleep 0.3 # laid out
        shoot "question-$v-$trial"
        focus "$(visible_named 'Служба безопасности')"
        keys Return # "Да", the default
        wait_until 10 eval '[[ -n $(visible_named "Vornak: $doc.vnk") ]]'
        editor=$(visible_named "Vornak: $doc.vnk")
        focus "$editor"
        keys ctrl+s
    else
        sleep 1.5
        ! question_shown || { log "a question came for $v with no copy written"; exit 1; }
        focus "$list"
        keys Return # the document, selected after the login
        wait_until 10 eval '[[ -n $(visible_named "Vornak: $doc.vnk") ]]'
        editor=$(visible_named "Vornak: $doc.vnk")
    fi
    if ! wait_until 5 holds_expected "$v"; then
        log "vault $v holds «$stored», not «${expected[$v]}»"
        exit 1
    fi
}

step=keyboard
use_both_layouts

step=vaults
for v in a b; do
    mkdir -p "$scratch/$v"
    (cd "$scratch/$v" && printf '%s\n%s\n' "$password" "$password" |
        "$cli" init data --mkdir >/dev/null)
    printf '%s\r\n' "начало $v" >"$scratch/start.txt"
    (cd "$scratch/$v" && printf '%s\n' "$password" |
        "$cli" import "$doc" "$scratch/start.txt" --utf8 >/dev/null)
    read_stored "$v"
    expected[$v]=$stored
    copied[$v]=no
done

recovered=0 lost=0
for ((trial = 1; trial <= kills; ++trial)); do
    v=$([[ $((trial % 2)) == 1 ]] && echo a || echo b)
    step=trial-$trial-$v
    log_in_and_check "$v"
    [[ ${copied[$v]} == yes ]] && recovered=$((recovered + 1))
    focus "$editor"
    keys ctrl+End
    chunk=" $v$trial-$(random_word)"
    read_held "$v"
    before=$(copies)
    type_text "$chunk"
    # A random moment after the typing: up to four seconds.
    pause=$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", (r % 400) / 100 }')
    sleep "$pause"
    after=$(copies)
    kill_program
    if [[ $after != "$before" ]]; then
        copied[$v]=yes
        expected[$v]=$held$chunk
    else
        copied[$v]=no
        lost=$((lost + 1))
        # Three seconds of quiet always make a copy; a kill at once never
        # leaves one.
        awk -v p="$pause" 'BEGIN { exit !(p >= 3) }' &&
            { log "trial $trial: no copy $pause s after the typing"; exit 1; }
    fi
    if awk -v p="$pause" 'BEGIN { exit !(p < 1) }' && [[ ${copied[$v]} == yes ]]; then
        log "trial $trial: a copy already $pause s after the typing (it waits for a pause)"
        exit 1
    fi
done

step=long-typing
v=a
log_in_and_check "$v"
[[ ${copied[$v]} == yes ]] && recovered=$((recovered + 1))
focus "$editor"
keys ctrl+End
read_held "$v"
# Typed on without a pause for 36 s, in pieces, then killed at once.
long=''
started=$(date +%s.%N)
while awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { exit !(b - a < 36) }'; do
    piece=' '
    while ((${#piece} < 60)); do piece+="$(random_word) "; done
    type_text "$piece"
    long+=$piece
done
ended=$(date +%s.%N)
kill_program
typed_for=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
awk -v t="$typed_for" 'BEGIN { exit !(t > 33) }' ||
    { log "the typing took only $typed_for s: no wait of 30 s was tested"; exit 1; }
start_program "$scratch/$v"
log_in
wait_until 10 question_shown
focus "$(visible_named 'Служба безопасности')"
keys Return
wait_until 10 eval '[[ -n $(visible_named "Vornak: $doc.vnk") ]]'
focus "$(visible_named "Vornak: $doc.vnk")"
keys ctrl+s
sleep 1
read_stored "$v"
if [[ $held$long != "$stored"* || ${#stored} -le ${#held} ]]; then
    typed=$held$long
    for ((at = 0; at < ${#stored}; ++at)); do [[ ${typed:at:1} == "${stored:at:1}" ]] || break; done
    log "the text kept is not what was typed: from character $at of ${#stored}" \
        "«${stored:at-20:60}» where «${typed:at-20:60}» was typed"
    exit 1
fi
kept=$((${#stored} - ${#held}))
# Typed at an even pace: what was typed up to 30 s before the kill.
due=$(awk -v t="$typed_for" -v n="${#long}" 'BEGIN { printf "%d", n * (t - 30) / t }')
((kept >= due)) || { log "kept $kept characters of ${#long}, at least $due were due"; exit 1; }
log "typing on for $typed_for s, killed at once: $kept of ${#long} characters came back ($due due)"
exit_program

log "figure: kill trials: $kills kills, the text came back after $recovered, $lost killed before a pause; never another vault's text"
log "passed"
