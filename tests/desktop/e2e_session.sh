#!/usr/bin/env bash
# e2e_session.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# One session of the real program, driven with xdotool only, as a user would:
# first-run setup in a fresh working directory, login, a new document with
# Cyrillic text typed and saved, the editor closed, freeze, login again, the
# document opened, exit. Then the files on disk: the document deciphers
# (vornak-cli) to exactly the typed text. Needs an X display of its own
# with a window manager (run it under with-xvfb.sh --window-manager). It keeps a screenshot of each stage in
# SHOT_DIR (default: its scratch directory); on failure one more of the
# moment, the windows and the program's output, and the scratch directory.
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail
for tool in xdotool setxkbmap xwininfo xdpyinfo xprop import; do
    command -v "$tool" >/dev/null || { echo "e2e: skipped: no $tool" >&2; exit 77; }
done
[[ -n ${DISPLAY:-} ]] || { echo "e2e: skipped: no DISPLAY (run under with-xvfb.sh)" >&2; exit 77; }
vornak=$(realpath "$1")
cli=$(realpath "$2")
scratch=$(mktemp -d /tmp/vornak-e2e.XXXXXX)
shots=${3:-$scratch/shots}
mkdir -p "$shots" "$scratch/run"
work=$scratch/run

password='Пароль Ёё 1'
doc='заметка'
line1='Съешь же ещё этих мягких французских булок'
line2='Вторая строка: Ёлка, ёж - 2026'

step=start
app_pid=
log() { echo "e2e: $*" >&2; }

windows_report() {
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  window $w '$(xdotool getwindowname "$w")' $(xdotool getwindowgeometry "$w" | tr -s '\n ' ' ')"
    done
}
shoot() { import -window root "$shots/$1.png" 2>/dev/null || true; }

finish() {
    local rc=$?
    set +e
    if ((rc != 0)); then
        log "FAILED at step: $step"
        shoot "failure-$step"
        log "screenshot: $shots/failure-$step.png; focus on $(xdotool getwindowfocus); windows:"
        windows_report >&2
        log "program output:"
        cat "$scratch/vornak.log" >&2
    fi
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid"
        wait "$app_pid" 2>/dev/null
    fi
    if ((rc == 0)); then
        [[ $shots == "$scratch"/* ]] || rm -rf "$scratch"
    else
        log "kept $scratch"
    fi
    exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Polls CONDITION (a command) every 0.1 s for up to SECONDS.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ((tries-- > 0)); do
        if "$@"; then return 0; fi
        if [[ -n $app_pid && $1 != app_ended ]] && ! kill -0 "$app_pid" 2>/dev/null; then
            log "vornak ended while waiting for: $*"
            return 1
        fi
        sleep 0.1
    done
    log "timed out after ${seconds}s waiting for: $*"
    return 1
}

screen_size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
# Space-separated ids of the visible windows named exactly NAME.
visible_named() { { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | paste -sd ' '; }
is_full_screen() {
    local g
    g=$(xdotool getwindowgeometry "$1" | awk '/Geometry:/ {print $2}')
    [[ $g == "$screen_size" ]]
}
# The backdrop and the list both carry the caption "Vornak"; the backdrop
# covers the screen.
backdrop() { for w in $(visible_named Vornak); do is_full_screen "$w" && echo "$w"; done; }
# A visible window named NAME that was not among BEFORE (the ids before the
# action that opens it): a box, a menu, a window shown for the first time.
new_window() {
    local name=$1 before=$2 w
    for w in $(visible_named "$name"); do
        [[ " $before " == *" $w "* ]] || { echo "$w"; return 0; }
    done
    return 1
}
got_new_window() { new_window "$@" >/dev/null; }
# Any visible window at all, named or not (a menu's popup).
all_visible() { { xdotool search --onlyvisible --name '' 2>/dev/null || true; } | paste -sd ' '; }
got_new_popup() {
    local w
    for w in $(all_visible); do [[ " $1 " == *" $w "* ]] || return 0; done
    return 1
}
is_visible() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; }
is_hidden() { ! is_visible "$1"; }
file_exists() { [[ -s $1 ]]; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
stored_text() { printf '%s\n' "$password" | (cd "$work" && "$cli" show "$doc") 2>/dev/null; }
document_holds() { [[ $(stored_text) == "$1" ]]; }
# The stacking order, bottom to top: a window manager lists its clients so
# (it keeps them inside frames of its own); without one, the root's children
# are the windows, which xwininfo lists from the top.
stacking_order() {
    local listed
    listed=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
    [[ -n $listed ]] || listed=$(xwininfo -root -children | awk '/^ +0x/ {print $1}' | tac)
    local id
    for id in $listed; do printf '%d\n' "$id"; done
}
# Whether window A stands above window B.
above() {
    local order a b
    order=$(stacking_order)
    a=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [[ -n $a && -n $b ]] && ((a > b))
}

# Gives W the keyboard and waits until it keeps it: a window just shown or
# activated may still hand the focus on (the backdrop passes it to the list),
# and keys sent meanwhile go to a window that a box blocks.
focus() {
    local tries=20
    while ((tries-- > 0)); do
        xdotool windowfocus --sync "$1"
        sleep 0.2
        [[ $(xdotool getwindowfocus) == "$1" ]] && return 0
    done
    log "window $1 does not keep the focus"
    return 1
}
# Every character typed is on the keyboard: xdotool types a character it
# finds on none of the layouts by remapping a spare key as it goes, and the
# program then loses or changes letters now and then. With a Russian layout
# beside the US one, it presses each key in the group that has it. The
# layouts are set once the window manager runs: set before, it loses the
# keys of the second group.
type_text() { xdotool type --delay 25 -- "$1"; [[ -z ${VORNAK_E2E_TRACE:-} ]] || shoot "typed-$step-$RANDOM"; }
keys() { xdotool key "$@"; }

step=keyboard
setxkbmap -layout us,ru
[[ $(setxkbmap -query | awk '/^layout:/ {print $2}') == us,ru ]] ||
    { log "the keyboard layouts did not take: $(setxkbmap -query | tr '\n' ' ')"; exit 1; }

step=start
cd "$work"
"$vornak" >"$scratch/vornak.log" 2>&1 &
app_pid=$!
log "vornak pid $app_pid in $work, display $DISPLAY"

step=setup-window
wait_until 20 got_new_window 'Welcome!' ''
welcome=$(new_window 'Welcome!' '')
focus "$welcome"
type_text "$password"
keys Tab
type_text "$password"
keys Tab ctrl+a
type_text "$work/data/"
boxes=$(visible_named 'V O R N A K')
keys Return

step=create-directory-question
wait_until 10 got_new_window 'V O R N A K' "$boxes"
box=$(new_window 'V O R N A K' "$boxes")
focus "$box"
keys Return # "Да"

step=login-screen
wait_until 10 file_exists "$work/vornak.ini"
wait_until 10 file_exists "$work/data/general.ps"
wait_until 20 is_hidden "$welcome"
wait_until 20 eval '[[ -n $(backdrop) ]]'
main=$(backdrop)
# The settings file names the data directory typed, in the working directory.
tr -d '\r' <"$work/vornak.ini" | grep -qxF "path=$work/data/" ||
    { log "vornak.ini: $(cat -A "$work/vornak.ini")"; exit 1; }
shoot 01-login
before=$(visible_named Vornak)
focus "$main"
type_text "$password"
keys Return

step=document-list
wait_until 20 got_new_window Vornak "$before"
list=$(new_window Vornak "$before")
shoot 02-list
before=$(visible_named Vornak)
focus "$list"
keys ctrl+c # Специальный > Создать

step=name-box
wait_until 10 got_new_window Vornak "$before"
namebox=$(new_window Vornak "$before")
focus "$namebox"
type_text "$doc"
keys Return

step=editor
wait_until 10 eval '[[ -n $(visible_named "Vornak: $doc.vnk") ]]'
editor=$(visible_named "Vornak: $doc.vnk")
wait_until 10 file_exists "$work/data/$doc.vnk"
focus "$editor"
type_text "$line1"
keys Return
type_text "$line2"
keys ctrl+s

step=saved
wait_until 10 document_holds "$line1"$'\r\n'"$line2"
shoot 03-editor

step=close-editor
before=$(all_visible)
xdotool mousemove --window "$editor" 26 8 click 1 # the "Файл" menu
wait_until 10 got_new_popup "$before"
keys Up Return # its last item, "Закрыть"
wait_until 10 is_hidden "$editor"

step=freeze
eval "$(xdotool getwindowgeometry --shell "$list")"
xdotool mousemove --window "$list" $((WIDTH / 2)) $((HEIGHT - 16)) click 1 # "Скрыть сейчас!"
wait_until 10 is_hidden "$list"
shoot 04-frozen
# Frozen: nothing of the document in sight, only the backdrop.
[[ $(xdotool search --onlyvisible --name '.' | wc -l) -eq 1 ]]

step=login-again
focus "$main"
type_text "$password"
keys Return
wait_until 20 is_visible "$list"
if ! wait_until 5 above "$list" "$main"; then
    log "stacking, bottom to top: $(stacking_order | tr '\n' ' ')"
    # Without a window manager nothing raises a window shown again; a user
    # clicks the backdrop, which hands the list the front.
    log "note: the list came back behind the backdrop; clicking the backdrop"
    focus "$main"
    xdotool mousemove --window "$main" 10 $((HEIGHT * 2)) click 1
    wait_until 10 above "$list" "$main"
fi

step=open
focus "$list"
keys Down Return # the first document, opened with Enter
wait_until 10 eval '[[ -n $(visible_named "Vornak: $doc.vnk") ]]'
shoot 05-opened

step=exit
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

step=files
document_holds "$line1"$'\r\n'"$line2"
listing=$(cd "$work/data" && ls -A | sort | tr '\n' ' ')
[[ $listing == "general.ps $doc.vnk " ]] || { log "data directory holds: $listing"; exit 1; }
log "passed: the document deciphers to the typed text ($(stored_text | wc -c) bytes)"
