#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# with-xvfb.sh [--window-manager] CMD [ARG...]
#
# Runs CMD on an X display of its own: an Xvfb server on a free display
# number (the server picks it), with no window manager, or with openbox
# managing it (--window-manager; CMD starts once openbox has taken the
# screen). CMD sees DISPLAY and QT_QPA_PLATFORM=xcb. The servers are stopped
# afterwards, whatever CMD did.
# VORNAK_XVFB_SCREEN sets the screen (default 1280x1024x24).
# Exit status: CMD's; 77 (skipped) when Xvfb or openbox is not installed.
set -euo pipefail
window_manager=
if [[ ${1:-} == --window-manager ]]; then
    window_manager=openbox
    shift
fi
if (($# == 0)); then
    echo "usage: $0 [--window-manager] CMD [ARG...]" >&2
    exit 2
fi
command -v Xvfb >/dev/null || { echo "with-xvfb: skipped: Xvfb is not installed" >&2; exit 77; }
if [[ -n $window_manager ]]; then
    for tool in openbox xprop; do
        command -v $tool >/dev/null || { echo "with-xvfb: skipped: $tool is not installed" >&2; exit 77; }
    done
fi

scratch=$(mktemp -d /tmp/vornak-xvfb.XXXXXX)
xvfb_pid=
wm_pid=
cleanup() {
    local rc=$?
    set +e
    if [[ -n $wm_pid ]]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$scratch"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -displayfd: the server takes the first free display and writes its number.
# -noreset: without it the server starts afresh whenever its last client
# leaves, which forgets a keyboard layout set between two programs.
Xvfb -displayfd 3 -screen 0 "${VORNAK_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$scratch/display" 2>"$scratch/log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/log" >&2; xvfb_pid=; exit 1; }
    sleep 0.1
done
[[ -s $scratch/display ]] || { echo "with-xvfb: Xvfb did not come up" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$scratch/display")
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
echo "with-xvfb: display $DISPLAY (Xvfb pid $xvfb_pid)" >&2

# A window manager announces itself on the root window once it manages the
# screen; windows mapped before that stay unmanaged.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if [[ -n $window_manager ]]; then
    # An empty configuration directory: no user's settings or autostart.
    mkdir -p "$scratch/config"
    XDG_CONFIG_HOME=$scratch/config openbox >"$scratch/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        wm_running && break
        kill -0 "$wm_pid" 2>/dev/null || { cat "$scratch/wm.log" >&2; wm_pid=; exit 1; }
        sleep 0.1
    done
    wm_running || { echo "with-xvfb: openbox did not take the screen" >&2; exit 1; }
    echo "with-xvfb: openbox manages the screen (pid $wm_pid)" >&2
fi
rc=0
"$@" || rc=$?
exit "$rc"
