#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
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
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin session "${3:-}"
vornak=$(realpath "$1")
cli=$(realpath "$2")

password='Пароль Ёё 1'
doc='заметка'
line1='Съешь же ещё этих мягких французских булок'
line2='Вторая строка: Ёлка, ёж - 2026'

document_holds() { [[ $(stored_text "$doc") == "$1" ]]; }

step=keyboard
use_both_layouts

step=start
(cd "$work" && exec "$vornak") >"$scratch/vornak.log" 2>&1 &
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
exit_program

step=files
document_holds "$line1"$'\r\n'"$line2"
listing=$(cd "$work/data" && ls -A | sort | tr '\n' ' ')
[[ $listing == "general.ps $doc.vnk " ]] || { log "data directory holds: $listing"; exit 1; }
log "passed: the document deciphers to the typed text ($(stored_text "$doc" | wc -c) bytes)"
