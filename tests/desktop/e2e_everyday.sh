#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_everyday.sh VORNAK VORNAK_CLI SCREEN_SAVER [SHOT_DIR]
#
# Everyday use of the real program under X, driven by xdotool as a user:
# - Ctrl+F finds a word typed in Cyrillic in either letter case, Esc gives
#   the keyboard back to the text with the match selected, and typing
#   replaces it; a word that is not there says "Не найдено";
# - "Импорт файла" brings in a UTF-8 file as the text it holds;
# - Enter on the delete question keeps the document ("Нет" is the default);
# - a screen saver on a private session bus that turns on freezes the program,
#   closing the export dialog open in the editor; the next login says so and
#   gives the keyboard back to the editor.
# Needs an X display with a window manager (with-xvfb.sh --window-manager).
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin everyday "${4:-}" dbus-daemon xclip
vornak=$(realpath "$1")
cli=$(realpath "$2")
saver=$(realpath "$3")

password='Ключ Ёё 4'
doc='заметки'

stored_is() { [[ $(stored_text "$doc") == "$1" ]]; }
document_holds() { [[ $(stored_text "$doc") == *"$1"* ]]; }
frozen() { [[ -n $(backdrop) ]] && is_hidden "$list"; }

step=vault
(cd "$work" && printf '%s\n%s\n' "$password" "$password" | "$cli" init data --mkdir >/dev/null)
# What a Linux editor writes: UTF-8, lines ending at LF.
printf 'Привет из UTF-8\nещё строка\n' >"$scratch/utf8.txt"

step=bus
bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
bus_address=$(sed -n 1p <<<"$bus_info")
bus_pid=$(sed -n 2p <<<"$bus_info")
other_pids=$bus_pid
export DBUS_SESSION_BUS_ADDRESS=$bus_address DBUS_SYSTEM_BUS_ADDRESS=$bus_address

step=keyboard
use_both_layouts

step=start
start_program

step=login
log_in

step=create
create_document "$list" "$doc"
editor=$(visible_named "Vornak: $doc.vnk")

step=find
focus "$editor"
type_text 'первая строка Ёлка конец'
keys ctrl+f
sleep 0.3
type_text 'ёлка'
keys Return
shoot 01-found
keys Escape
sleep 0.3
type_text 'ель'
keys ctrl+s
wait_until 10 stored_is 'первая строка ель конец'
log "Ctrl+F found «Ёлка» by «ёлка»; typing replaced the match"

step=not-found
keys ctrl+f
sleep 0.3
keys ctrl+a
type_text 'нетутакого'
keys Return
sleep 0.3
shoot 02-not-found
keys Escape

step=import
before=$(visible_named 'Импорт файла')
focus "$editor"
keys ctrl+i
wait_until 10 got_new_window 'Импорт файла' "$before"
dialog=$(new_window 'Импорт файла' "$before")
shoot 03-import-dialog
focus "$dialog"
type_text "$scratch/utf8.txt"
keys Return
wait_until 10 is_hidden "$dialog"
focus "$editor"
keys ctrl+s
wait_until 10 document_holds $'Привет из UTF-8\r\nещё строка'
log "the UTF-8 file came in as its text"

step=delete-enter
before=$(visible_named 'Удаление')
focus "$list"
# A click on the one name in the list selects it.
xdotool windowraise "$list"
sleep 0.3
xdotool mousemove --window "$list" 40 62 click 1
sleep 0.3
keys ctrl+d # Специальный > Удалить
wait_until 10 got_new_window 'Удаление' "$before"
question=$(new_window 'Удаление' "$before")
shoot 04-delete-question
focus "$question"
keys Return
wait_until 10 is_hidden "$question"
[[ -e $work/data/$doc.vnk ]] || { log "Enter on the delete question deleted the document"; exit 1; }
log "Enter on the delete question kept the document"

step=screen-lock
# With the editor's export dialog open: the lock closes it.
before=$(visible_named 'Экспорт файла')
focus "$editor"
keys ctrl+e
wait_until 10 got_new_window 'Экспорт файла' "$before"
"$saver" >"$scratch/saver.log" 2>&1 &
saver_pid=$!
other_pids="$bus_pid $saver_pid"
wait_until 15 frozen
shoot 05-frozen-by-lock
kill "$saver_pid"
wait "$saver_pid" 2>/dev/null || true
other_pids=$bus_pid
log "the screen saver's ActiveChanged froze the program"

step=login-again
before=$(visible_named Vornak)
focus "$main"
type_text "$password"
keys Return
wait_until 20 is_visible "$list"
# What the lock cancelled is said; then the keyboard is in the editor.
wait_until 10 got_new_window Vornak "$before $list"
said=$(new_window Vornak "$before $list")
sleep 0.3
shoot 06-cancelled-by-freeze
focus "$said"
keys ctrl+c
wait_until 5 eval '[[ $(timeout 5 xclip -o -selection clipboard 2>/dev/null) == *"«Экспорт файла»"* ]]'
keys Return
wait_until 10 is_hidden "$said"
sleep 0.5
type_text ' после'
keys ctrl+s
wait_until 10 document_holds ' после'
log "the lock closed the export dialog: the login said so and the keyboard went back to the editor"

step=exit
focus "$editor"
keys ctrl+s
exit_program

# On a screen scaled to 200 % and 150 %: the backdrop's notice at the bottom
# and the editor's lower edge stay on the screen.
screen_height=${screen_size#*x}
# The bottom edge of window W's inner area, in pixels of the screen.
bottom_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left Y:/ {y = $4} /Height:/ {h = $2} END {print y + h}'
}
for scale in 2 1.5; do
    step=scaled-$scale
    QT_SCALE_FACTOR=$scale start_program
    sleep 0.5
    shoot "07-backdrop-scale-$scale"
    log_in
    focus "$list"
    keys Return # the first document, selected after the login
    wait_until 10 eval '[[ -n $(visible_named "Vornak: $doc.vnk") ]]'
    editor=$(visible_named "Vornak: $doc.vnk")
    sleep 0.5
    shoot "08-editor-scale-$scale"
    edge=$(bottom_of "$editor")
    ((edge <= screen_height)) || { log "at $scale the editor reaches down to $edge of $screen_height"; exit 1; }
    log "at $scale the editor ends at $edge of $screen_height pixels"
    exit_program
done
log "passed"
