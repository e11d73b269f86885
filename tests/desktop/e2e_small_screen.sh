#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_small_screen.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# The real program on a small screen scaled up (run it with
# VORNAK_XVFB_SCREEN=1366x768x24 and QT_SCALE_FACTOR=1.5): the editor, the
# search window and the list's help box lie wholly on the screen, their
# window manager's frames included. Needs an X display with a window manager
# (with-xvfb.sh --window-manager). Exit status 77 when a tool is missing.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin small-screen "${3:-}"
vornak=$(realpath "$1")
cli=$(realpath "$2")
password='Ключ Ёё 7'

# Whether window W with its frame lies inside the screen.
on_screen() {
    local x y w h extents left right top bottom
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    x=$X y=$Y w=$WIDTH h=$HEIGHT
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    local sw=${screen_size%x*} sh=${screen_size#*x}
    if ((x - left < 0 || y - top < 0 || x + w + right > sw || y + h + bottom > sh)); then
        log "window '$(xdotool getwindowname "$1")' at ${x},${y} ${w}x${h}, frame $extents, screen $screen_size"
        return 1
    fi
}

step=vault
(cd "$work" && printf '%s\n%s\n' "$password" "$password" | "$cli" init data --mkdir >/dev/null)
printf 'Первая строка\r\nвторая строка\r\n' >"$scratch/text.txt"
(cd "$work" && printf '%s\n' "$password" | "$cli" import заметки "$scratch/text.txt" --utf8 >/dev/null)

step=keyboard
use_both_layouts

step=login
start_program
log_in
on_screen "$list"

step=editor
focus "$list"
keys Return
wait_until 10 eval '[[ -n $(visible_named "Vornak: заметки.vnk") ]]'
editor=$(visible_named 'Vornak: заметки.vnk')
sleep 0.5
shoot 01-editor
on_screen "$editor"

step=search
focus "$editor"
keys ctrl+shift+f
wait_until 10 eval '[[ -n $(visible_named "Поиск по всем материалам") ]]'
search=$(visible_named 'Поиск по всем материалам')
focus "$search"
type_text 'строка'
sleep 1
shoot 02-search
on_screen "$search"
keys Escape

step=help
boxes=$(visible_named 'V O R N A K')
focus "$list"
keys F1
wait_until 10 got_new_window 'V O R N A K' "$boxes"
box=$(new_window 'V O R N A K' "$boxes")
sleep 0.3
shoot 03-list-help
on_screen "$box"
focus "$box"
keys Return

step=exit
focus "$editor"
exit_program
log "passed: the editor, the search window and the help box lie on the $screen_size screen"
