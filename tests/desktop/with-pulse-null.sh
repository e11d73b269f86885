#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# with-pulse-null.sh CMD [ARG...]
#
# Runs CMD with a sound device of its own: a PulseAudio server (runtime
# directory, home and socket in a scratch directory) whose only, default,
# output is a null sink named "null"; whatever plays there can be recorded
# from "null.monitor" (parec -d null.monitor). CMD sees:
#   PULSE_SERVER        the server's socket (every PulseAudio client uses it)
#   VORNAK_PULSE_SINK   the sink's name
#   VORNAK_BELL_WAV     when DISPLAY is set: the sound the server plays on
#                       every X bell (module-x11-bell), a 1000 Hz tone
# The server is stopped afterwards, whatever CMD did.
# Exit status: CMD's; 77 (skipped) when PulseAudio is not installed.
set -euo pipefail
if (($# == 0)); then
    echo "usage: $0 CMD [ARG...]" >&2
    exit 2
fi
for tool in pulseaudio pactl parec sox; do
    command -v "$tool" >/dev/null || { echo "with-pulse-null: skipped: no $tool" >&2; exit 77; }
done

scratch=$(mktemp -d /tmp/vornak-pulse.XXXXXX)
chmod 700 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/home"
chmod 700 "$scratch/runtime"
pulse_pid=
cleanup() {
    local rc=$?
    set +e
    if [[ -n $pulse_pid ]]; then
        kill "$pulse_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pulse_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pulse_pid" 2>/dev/null
        wait "$pulse_pid" 2>/dev/null
    fi
    if ((rc != 0 && rc != 77)) && [[ -s $scratch/log ]]; then
        echo "with-pulse-null: the server's log:" >&2
        grep -v 'not intended to be run as root\|D-Bus' "$scratch/log" | tail -n 20 >&2
    fi
    rm -rf "$scratch"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Anonymous access on the socket: no cookie to share through a home directory.
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
    --load="module-null-sink sink_name=null" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$scratch/native" \
    --load="module-always-sink" \
    >"$scratch/log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER=unix:$scratch/native
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || { pulse_pid=; cat "$scratch/log" >&2; exit 1; }
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "with-pulse-null: pulseaudio did not come up" >&2; exit 1; }
pactl set-default-sink null

if [[ -n ${DISPLAY:-} ]]; then
    # A desktop plays its bell sound on the X bell; this server does it.
    export VORNAK_BELL_WAV=$scratch/bell.wav
    sox -n -r 44100 -c 2 -b 16 "$VORNAK_BELL_WAV" synth 0.6 sine 1000 vol 0.4
    pactl upload-sample "$VORNAK_BELL_WAV" x11-bell
    pactl load-module module-x11-bell display="$DISPLAY" sample=x11-bell >/dev/null
fi

export VORNAK_PULSE_SINK=null
echo "with-pulse-null: PulseAudio pid $pulse_pid at $PULSE_SERVER, default sink null" >&2
rc=0
"$@" || rc=$?
exit "$rc"
