#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_guard.sh VORNAK VORNAK_CLI A11Y_TEXTS [SHOT_DIR]
#
# What the real program under X keeps safe, driven by xdotool as a user:
# - under a file size limit (ulimit -f 8) Ctrl+S fails with the system's
#   reason ("File too large") instead of killing the program; the document
#   on disk stays as it was and the editor keeps the text;
# - a click and a double click on the backdrop while logged in leave it
#   below the list and the editor (_NET_CLIENT_LIST_STACKING, openbox);
# - frozen, nothing of the document or of the find bar is on the
#   accessibility bus (AT-SPI on a private session bus, read with
#   A11Y_TEXTS); logged in again, the text is back;
# - on that bus the backdrop is a window named "Vornak", "Режим Заморозки"
#   an alert, and an untitled box "Vornak", not its spaced-out title.
# Needs an X display with a window manager (with-xvfb.sh --window-manager).
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin guard "${4:-}" dbus-daemon gdbus /usr/bin/python3 /usr/libexec/at-spi-bus-launcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { log "skipped: no pyatspi"; exit 77; }
vornak=$(realpath "$1")
cli=$(realpath "$2")
a11y=$(realpath "$3")

password='Ключ Ёё 5'
doc='дневник'
secret='Сегодня купил ёлку'
sought='ёлк' # in the find bar; it is a part of the secret too

document_holds() { [[ $(stored_text "$doc") == *"$1"* ]]; }
frozen() { [[ -n $(backdrop) ]] && is_hidden "$list"; }
tree() { "$a11y" Vornak; }

step=vault
(cd "$work" && printf '%s\n%s\n' "$password" "$password" | "$cli" init data --mkdir >/dev/null)
# About 25 KB stored: more than the file size limit lets the program write.
{
    echo "$secret"
    for i in $(seq 1 80); do echo "строка $i: немного текста"; done
} >"$scratch/doc.txt"
(cd "$work" && { printf '%s\n' "$password"; cat "$scratch/doc.txt"; } | "$cli" import --utf8 "$doc")
cp "$work/data/$doc.vnk" "$scratch/stored-before"

step=bus
bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus_info")
other_pids=$(sed -n 2p <<<"$bus_info")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$scratch/at-spi.log" 2>&1 &
other_pids="$other_pids $!"
a11y_bus_up() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1
}
wait_until 10 a11y_bus_up

step=keyboard
use_both_layouts

step=start
cd "$work"
# A real file size limit of 8 KiB on the program itself.
(ulimit -f 8 && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$vornak") >"$scratch/vornak.log" 2>&1 &
app_pid=$!
wait_until 20 eval '[[ -n $(backdrop) ]]'
main=$(backdrop)

step=login
log_in

step=open
focus "$list"
keys Down Return
wait_until 10 editor_shown "$doc"
editor=$(visible_named "Vornak: $doc.vnk")

step=save-past-the-limit
focus "$editor"
type_text 'Дописано. '
boxes=$(visible_named 'V O R N A K')
keys ctrl+s
wait_until 10 got_new_window 'V O R N A K' "$boxes"
box=$(new_window 'V O R N A K' "$boxes")
shoot 01-file-too-large
shown=$(tree)
# An untitled box is named as the program is, not letter by letter.
grep -q "'Vornak' showing=True" <<<"$shown" && ! grep -q "'V O R N A K' showing=True" <<<"$shown" ||
    { log "the box's name: $(grep -e Vornak -e 'V O R N A K' <<<"$shown")"; exit 1; }
grep -q 'Ошибка при шифровании файла!' <<<"$shown" || { log "no cipher message: $shown"; exit 1; }
grep -q 'File too large' <<<"$shown" || { log "the reason is not shown: $shown"; exit 1; }
focus "$box"
keys Return
wait_until 10 is_hidden "$box"
wait_until 10 got_new_window 'V O R N A K' "$boxes"
box=$(new_window 'V O R N A K' "$boxes")
grep -q 'Ошибка при сохранении файла!' <<<"$(tree)" || { log "no save message"; exit 1; }
focus "$box"
keys Return
wait_until 10 is_hidden "$box"
kill -0 "$app_pid" || { log "the program did not survive the limit"; exit 1; }
cmp -s "$work/data/$doc.vnk" "$scratch/stored-before" || { log "the document changed"; exit 1; }
[[ -z $(find "$work/data" -name '*vornak-save*') ]] || { log "a save copy was left"; exit 1; }

step=text-kept
# The editor still holds the text that could not be saved.
grep -q "Дописано. $secret" <<<"$(tree)" || { log "the editor lost the text"; exit 1; }
log "figure: under ulimit -f 8 Ctrl+S said 'File too large'; the program ran on, the document stayed as it was and the editor kept the text"

step=backdrop-clicks
# Bottom right: the backdrop, below neither window.
read -r width height < <(tr x ' ' <<<"$screen_size")
xdotool mousemove $((width - 8)) $((height - 8)) click 1
sleep 1
above "$list" "$main" && above "$editor" "$main" ||
    { log "a click raised the backdrop: $(stacking_order | tr '\n' ' ')"; exit 1; }
xdotool mousemove $((width - 8)) $((height - 8)) click --repeat 2 --delay 80 1
sleep 1
shoot 02-after-clicks-on-the-backdrop
above "$list" "$main" && above "$editor" "$main" ||
    { log "a double click raised the backdrop: $(stacking_order | tr '\n' ' ')"; exit 1; }
log "figure: after a click and a double click on the backdrop it stands below the list and the editor"

step=find
focus "$editor"
keys ctrl+f
sleep 0.3
type_text "$sought"
keys Escape
sleep 0.3
count=$(tree | grep -c "$sought" || true)
((count >= 2)) || { log "logged in, the tree shows the text in $count places"; exit 1; }

step=freeze
focus "$editor"
keys Tab space
wait_until 10 frozen
sleep 0.5
shoot 03-frozen
frozen_tree=$(tree)
leaks=$(grep -c "$sought" <<<"$frozen_tree" || true)
((leaks == 0)) || { log "frozen, the tree still shows: $(grep "$sought" <<<"$frozen_tree")"; exit 1; }
grep -q 'Текст материала' <<<"$frozen_tree" || { log "the editor is not in the tree at all"; exit 1; }
# The backdrop is a window named as the program is (not its spaced-out
# caption), and "Режим Заморозки" an alert.
grep -q "\[frame\] 'Vornak' showing=True" <<<"$frozen_tree" &&
    grep -q "\[alert\] 'Режим Заморозки' showing=True" <<<"$frozen_tree" ||
    { log "frozen, the tree says: $(grep -e Vornak -e Заморозки <<<"$frozen_tree")"; exit 1; }
log "figure: objects on the accessibility bus holding the document's text while frozen: $leaks (logged in: $count)"

step=login-again
focus "$main"
type_text "$password"
keys Return
wait_until 20 is_visible "$editor"
grep -q "Дописано. $secret" <<<"$(tree)" || { log "the text did not come back"; exit 1; }
grep -q "'$sought'" <<<"$(tree)" || { log "the find bar's text did not come back"; exit 1; }

# The limit stays for the program's whole run (it cannot be lifted from
# outside: the program keeps other processes out of its memory), so its
# unsaved text cannot be saved: it ends here without the exit's questions.
step=end
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
log "passed"
