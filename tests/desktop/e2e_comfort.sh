#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# e2e_comfort.sh VORNAK VORNAK_CLI [SHOT_DIR]
#
# What a notebook user reaches for in the first minutes, in the real program
# under X driven by xdotool:
# - Enter right after the login opens the first document;
# - a font size chosen with Ctrl+plus comes back after a restart;
# - in a vault of the old kind and in a sealed one, "Поиск по всем
#   материалам" (Ctrl+Shift+F) finds a Cyrillic word and opens its document
#   with the match selected (what is typed then replaces it);
# - Ctrl+Z and Ctrl+Y; Ctrl+H replaces every match, one Ctrl+Z undoes it all;
# - F1 in the editor and in the list lists their keys (copied from the box);
# - "Печать в PDF..." puts the text into a PDF (read back with pdftotext);
# - export writes UTF-8 when it is chosen;
# - Ctrl+Shift+L freezes from the editor and from the list.
# Needs an X display with a window manager (with-xvfb.sh --window-manager).
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin comfort "${3:-}" xclip pdftotext compare
vornak=$(realpath "$1")
cli=$(realpath "$2")

password='Ключ Ёё 5'

document_holds() { [[ $(stored_text "$1" "$vault") == *"$2"* ]]; }
document_lacks() { [[ $(stored_text "$1" "$vault") != *"$2"* ]]; }
frozen() { [[ -n $(backdrop) ]] && is_hidden "$list"; }
clipboard_holds() { [[ $(timeout 5 xclip -o -selection clipboard 2>/dev/null) == *"$1"* ]]; }

# A vault of KIND (old or sealed) in its own working directory, holding
# "альфа" and "бета"; the word to find is in the second.
make_vault() {
    vault=$scratch/$1
    mkdir -p "$vault"
    local sealed=()
    [[ $1 == sealed ]] && sealed=(--sealed)
    (cd "$vault" && printf '%s\n%s\n' "$password" "$password" |
        "$cli" init data --mkdir "${sealed[@]}" >/dev/null)
    printf 'Первая строка альфы\r\nвторая строка\r\n' >"$scratch/alpha.txt"
    printf 'ничего\r\nздесь медведь бродит\r\n' >"$scratch/beta.txt"
    (cd "$vault" && printf '%s\n' "$password" | "$cli" import альфа "$scratch/alpha.txt" --utf8 >/dev/null)
    (cd "$vault" && printf '%s\n' "$password" | "$cli" import бета "$scratch/beta.txt" --utf8 >/dev/null)
}

# The window named exactly NAME once it is shown.
shown_window() {
    wait_until 10 eval "[[ -n \$(visible_named '$1') ]]"
    visible_named "$1"
}
# The text area's first line of the editor, cut from the screen.
editor_picture() {
    import -window "$1" -crop 240x24+12+40 +repage "$2"
}
# The same, once two pictures a little apart agree (the text is painted).
settled_editor_picture() {
    local previous=$scratch/settling.png
    editor_picture "$1" "$previous"
    for _ in $(seq 30); do
        sleep 0.3
        editor_picture "$1" "$2"
        [[ $(compare -metric AE "$previous" "$2" null: 2>&1 || true) == 0 ]] && return 0
        cp "$2" "$previous"
    done
    return 0
}
# Opens the editor's "Файл" menu with the mouse and picks its Nth item.
file_menu_item() {
    local before
    before=$(all_visible)
    xdotool mousemove --window "$editor" 26 8 click 1
    wait_until 10 got_new_popup "$before"
    for ((i = 0; i < $1; ++i)); do keys Down; done
    keys Return
}
# F1 in window W: the box's text copied to the clipboard, the box closed.
help_box_text() {
    local boxes box
    boxes=$(visible_named 'V O R N A K')
    focus "$1"
    keys F1
    wait_until 10 got_new_window 'V O R N A K' "$boxes"
    box=$(new_window 'V O R N A K' "$boxes")
    focus "$box"
    keys ctrl+c
    sleep 0.3
    keys Return
    wait_until 10 is_hidden "$box"
}
log_in_again() {
    focus "$main"
    type_text "$password"
    keys Return
    wait_until 20 is_visible "$list"
}

# Ctrl+Shift+F, the word typed, Enter: the document opens at the match, and
# what is typed replaces the match.
search_and_open() {
    step=search-$1
    focus "$list"
    keys ctrl+shift+f
    search=$(shown_window 'Поиск по всем материалам')
    focus "$search"
    type_text 'медведь'
    sleep 1
    shoot "search-$1"
    keys Return
    editor=$(shown_window 'Vornak: бета.vnk')
    wait_until 10 eval '[[ $(xdotool getwindowfocus) == "$editor" ]]'
    type_text 'ЁЖ'
    keys ctrl+s
    wait_until 10 document_holds бета 'здесь ЁЖ бродит'
    log "$1 vault: the search found «медведь» and opened бета at it"
}

step=keyboard
use_both_layouts

# --- A vault of the old kind ---
step=vault
make_vault old
start_program "$vault"
log_in

step=enter-after-login
focus "$list"
keys Return
editor=$(shown_window 'Vornak: альфа.vnk')
log "Enter right after the login opened the first document"

step=font
settled_editor_picture "$editor" "$scratch/font-default.png"
focus "$editor"
keys ctrl+plus ctrl+plus ctrl+plus
wait_until 10 grep -q 'font=14' "$vault/vornak.ini" || true
settled_editor_picture "$editor" "$scratch/font-chosen.png"
shoot 01-font-chosen
grep -q 'font=14' "$vault/vornak.ini" || { log "vornak.ini: $(cat -A "$vault/vornak.ini")"; exit 1; }
file_menu_item 7 # Закрыть
wait_until 10 is_hidden "$editor"

search_and_open old

step=undo-redo
focus "$editor"
keys ctrl+End
type_text ' раз'
keys ctrl+z ctrl+s
wait_until 10 document_lacks бета 'раз'
keys ctrl+y ctrl+s
wait_until 10 document_holds бета 'раз'
log "Ctrl+Z undid the typing, Ctrl+Y did it again"

step=replace-all
keys ctrl+End Return
type_text 'кот и кот и Кот'
keys ctrl+s
wait_until 10 document_holds бета 'кот и кот и Кот'
keys ctrl+h
sleep 0.3
type_text 'кот'
keys Tab
type_text 'пёс'
keys Tab Tab space # "Заменить все"
sleep 0.3
shoot 02-replaced-all
keys Escape ctrl+s
wait_until 10 document_holds бета 'пёс и пёс и пёс'
keys ctrl+z ctrl+s
wait_until 10 document_holds бета 'кот и кот и Кот'
log "Ctrl+H replaced all three, one Ctrl+Z undid them all"

step=help-editor
help_box_text "$editor"
for key in CTRL+S CTRL+H CTRL+Y CTRL+E CTRL+I CTRL+Z ESC CTRL+SHIFT+F CTRL+SHIFT+L CTRL+PLUS; do
    clipboard_holds "$key " || { log "the editor's help does not name $key"; exit 1; }
done
step=help-list
help_box_text "$list"
for key in ENTER CTRL+C CTRL+D CTRL+E CTRL+R CTRL+P CTRL+L CTRL+A CTRL+X CTRL+SHIFT+F CTRL+SHIFT+L; do
    clipboard_holds "$key " || { log "the list's help does not name $key"; exit 1; }
done
log "F1 in the editor and in the list named every key"

step=pdf
focus "$editor"
file_menu_item 4 # Печать в PDF...
dialog=$(shown_window 'Печать в PDF')
focus "$dialog"
shoot 03-pdf-dialog
keys ctrl+a
type_text "$scratch/бета.pdf"
keys Return
wait_until 20 file_exists "$scratch/бета.pdf"
wait_until 10 eval 'pdftotext "$scratch/бета.pdf" - | grep -q "кот и кот и Кот"'
log "the PDF printed from the editor holds the text"

step=export-utf8
before=$(visible_named 'Экспорт файла')
focus "$editor"
keys ctrl+e
wait_until 10 got_new_window 'Экспорт файла' "$before"
dialog=$(new_window 'Экспорт файла' "$before")
focus "$dialog"
sleep 0.5
shoot 04-export-dialog
keys ctrl+a
type_text "$scratch/бета.txt"
keys Tab Tab Down # "Кодировка:" UTF-8, second for a document of the old kind
sleep 0.3
shoot 05-export-utf8
keys Return
wait_until 10 file_exists "$scratch/бета.txt"
iconv -f UTF-8 -t UTF-8 "$scratch/бета.txt" >/dev/null ||
    { log "the export is no UTF-8: $(od -c "$scratch/бета.txt" | head -3)"; exit 1; }
grep -q 'кот и кот и Кот' "$scratch/бета.txt" || { log "the export lacks the text"; exit 1; }
log "the export wrote UTF-8 when it was chosen"

step=freeze-keys
focus "$editor"
keys ctrl+shift+l
wait_until 10 frozen
log_in_again
focus "$list"
keys ctrl+shift+l
wait_until 10 frozen
log_in_again
log "Ctrl+Shift+L froze from the editor and from the list"

step=exit-old
focus "$editor"
keys ctrl+s
exit_program

step=font-after-restart
start_program "$vault"
log_in
focus "$list"
keys Return
editor=$(shown_window 'Vornak: альфа.vnk')
# The window may be shown before its text is painted (a loaded machine):
# looked at again until it settles, for at most ten seconds.
for _ in $(seq 20); do
    sleep 0.5
    editor_picture "$editor" "$scratch/font-restarted.png"
    same=$(compare -metric AE "$scratch/font-chosen.png" "$scratch/font-restarted.png" null: 2>&1 || true)
    ((same == 0)) && break
done
other=$(compare -metric AE "$scratch/font-default.png" "$scratch/font-restarted.png" null: 2>&1 || true)
((same == 0 && other > 0)) || { log "after the restart: $same pixels differ from the size chosen, $other from the standard"; exit 1; }
log "the font size chosen came back after the restart"
exit_program

# --- A sealed vault ---
step=sealed-vault
make_vault sealed
start_program "$vault"
log_in
search_and_open sealed
exit_program
log "passed"
