# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_lib.sh: what the end-to-end scripts share, sourced by them. Driving
# the real program under X with xdotool as a user would: the start of every
# script (e2e_begin), starting the program and logging in, waiting for
# windows, giving them the keyboard, typing on the right layout, and on
# failure a screenshot, the windows and the program's output.
#
# A script sources it, calls e2e_begin, and sets as it goes: step (for the
# failure report) and app_pid (the program, ended at exit if still running;
# other_pids as well).

e2e_name=e2e
log() { echo "$e2e_name: $*" >&2; }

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
    local pid
    for pid in $app_pid ${other_pids:-}; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid"
            wait "$pid" 2>/dev/null
        fi
    done
    if ((rc == 0)); then
        [[ $shots == "$scratch"/* ]] || rm -rf "$scratch"
    else
        log "kept $scratch"
    fi
    exit "$rc"
}

# e2e_begin NAME SHOT_DIR TOOL...: the start of every script. Skipped (exit
# status 77) when a tool is missing or there is no X display. A scratch
# directory ($scratch) holds the program's working directory ($work), the
# screenshots unless SHOT_DIR names a place for them ($shots), and HOME and
# XDG_STATE_HOME for the run, so nothing of it (recovery copies, dialog
# folders) lands in the user's own. At exit the program ends; the scratch
# directory goes unless the script failed or the shots are in it.
e2e_begin() {
    e2e_name=e2e-$1
    local name=$1 shot_dir=$2 tool
    shift 2
    for tool in xdotool setxkbmap xwininfo xdpyinfo xprop import "$@"; do
        command -v "$tool" >/dev/null || { log "skipped: no $tool"; exit 77; }
    done
    [[ -n ${DISPLAY:-} ]] || { log "skipped: no DISPLAY (run under with-xvfb.sh)"; exit 77; }
    scratch=$(mktemp -d "/tmp/vornak-$name.XXXXXX")
    shots=${shot_dir:-$scratch/shots}
    work=$scratch/run
    mkdir -p "$shots" "$work" "$scratch/home"
    export HOME=$scratch/home XDG_STATE_HOME=$scratch/state
    step=start
    app_pid=
    trap finish EXIT
    trap 'exit 130' INT TERM
    screen_size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
}

# The program started in $work (or the directory given), at its login
# screen: $app_pid, $main the backdrop.
start_program() {
    local dir=${1:-$work}
    (cd "$dir" && exec "$vornak") >>"$scratch/vornak.log" 2>&1 &
    app_pid=$!
    log "vornak pid $app_pid in $dir, display $DISPLAY"
    wait_until 20 eval '[[ -n $(backdrop) ]]'
    main=$(backdrop)
}

# Types $password on the backdrop; $list is the document list once shown.
log_in() {
    local before
    before=$(visible_named Vornak)
    focus "$main"
    type_text "$password"
    keys Return
    wait_until 20 got_new_window Vornak "$before"
    list=$(new_window Vornak "$before")
}

# Leaves through the list (Файл > Выход, "Да") and waits for the program to
# end with status 0.
exit_program() {
    local before question rc=0
    before=$(visible_named Vornak)
    focus "$list"
    keys ctrl+x
    wait_until 10 got_new_window Vornak "$before"
    question=$(new_window Vornak "$before")
    focus "$question"
    keys Return
    wait_until 20 app_ended
    wait "$app_pid" || rc=$?
    app_pid=
    ((rc == 0)) || { log "vornak exited with status $rc"; exit 1; }
}

# The stored text of document NAME (the working directory's vault, or the
# one of DIR), as vornak-cli shows it.
stored_text() {
    printf '%s\n' "$password" | (cd "${2:-$work}" && "$cli" show "$1") 2>/dev/null
}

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

# Both layouts, once the window manager runs.
use_both_layouts() {
    setxkbmap -layout us,ru
    [[ $(setxkbmap -query | awk '/^layout:/ {print $2}') == us,ru ]] ||
        { log "the keyboard layouts did not take: $(setxkbmap -query | tr '\n' ' ')"; exit 1; }
}

# Creates the document NAME from the list window LIST (Специальный > Создать,
# Ctrl+C) and waits for its editor.
create_document() {
    local list=$1 name=$2 before namebox
    before=$(visible_named Vornak)
    focus "$list"
    keys ctrl+c
    wait_until 10 got_new_window Vornak "$before"
    namebox=$(new_window Vornak "$before")
    focus "$namebox"
    type_text "$name"
    keys Return
    wait_until 10 editor_shown "$name"
}
editor_shown() { [[ -n $(visible_named "Vornak: $1.vnk") ]]; }
