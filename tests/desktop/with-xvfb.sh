#!/usr/bin/env bash
# with-xvfb.sh CMD [ARG...]
#
# Runs CMD on an X display of its own: an Xvfb server on a free display
# number (the server picks it), with no window manager. CMD sees DISPLAY and
# QT_QPA_PLATFORM=xcb. The server is stopped afterwards, whatever CMD did.
# VORNAK_XVFB_SCREEN sets the screen (default 1280x1024x24).
# Exit status: CMD's; 77 (skipped) when Xvfb is not installed.
set -euo pipefail
if (($# == 0)); then
    echo "usage: $0 CMD [ARG...]" >&2
    exit 2
fi
command -v Xvfb >/dev/null || { echo "with-xvfb: skipped: Xvfb is not installed" >&2; exit 77; }

scratch=$(mktemp -d /tmp/vornak-xvfb.XXXXXX)
xvfb_pid=
cleanup() {
    local rc=$?
    set +e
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
Xvfb -displayfd 3 -screen 0 "${VORNAK_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp \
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
rc=0
"$@" || rc=$?
exit "$rc"
