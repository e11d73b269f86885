# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# sync_lib.sh: two Syncthing instances on this machine that share one folder,
# as two computers keep a vault in step; and another computer for the
# program (another machine id and host name, in a namespace of its own).
# Sourced by the e2e scripts after e2e_lib.sh; they set `scratch`.
#
# start_pair       homes $scratch/st-a and st-b, the folders $folder_a and
#                  $folder_b, both instances running and connected
# wait_synced      until both have scanned and neither needs anything
# pause_pair       both offline, as computers apart
# resume_pair      and together again
# stop_pair        both stopped (the EXIT trap does it too)
# as_other_computer CMD...  CMD as the computer "otherpc"

st_log() { echo "e2e-sync: [${SECONDS}s] $*" >&2; }

# A TCP port nothing listens on.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
}

st_key=vornak-e2e-key
# api A|B PATH [curl options]: the instance's REST API.
api() {
    local port
    [[ $1 == A ]] && port=$gui_a || port=$gui_b
    curl -s -m 10 -H "X-API-Key: $st_key" "${@:3}" "http://127.0.0.1:$port$2"
}

# The configuration of one instance: its own device and the peer's at a
# local address, the one folder shared with the peer, nothing announced,
# relayed or reported. Changes are picked up a second after they are made.
write_config() {
    local home=$1 self=$2 peer=$3 port=$4 peer_port=$5 gui=$6 folder=$7
    cat >"$home/config.xml" <<EOF
<configuration version="36">
    <folder id="vault" label="vault" path="$folder" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="$self" introducedBy=""></device>
        <device id="$peer" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <markerName>.stfolder</markerName>
        <maxConflicts>10</maxConflicts>
    </folder>
    <device id="$self" name="self" compression="metadata" introducer="false">
        <address>dynamic</address>
    </device>
    <device id="$peer" name="peer" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:$peer_port</address>
    </device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:$gui</address>
        <apikey>$st_key</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:$port</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
EOF
}

st_a_pid=
st_b_pid=
start_pair() {
    local a=$scratch/st-a b=$scratch/st-b
    folder_a=$a/folder
    folder_b=$b/folder
    mkdir -p "$folder_a/.stfolder" "$folder_b/.stfolder"
    syncthing generate --home="$a" --no-default-folder >/dev/null 2>&1
    syncthing generate --home="$b" --no-default-folder >/dev/null 2>&1
    id_a=$(syncthing serve --home="$a" --device-id)
    id_b=$(syncthing serve --home="$b" --device-id)
    local port_a port_b
    port_a=$(free_port)
    port_b=$(free_port)
    gui_a=$(free_port)
    gui_b=$(free_port)
    write_config "$a" "$id_a" "$id_b" "$port_a" "$port_b" "$gui_a" "$folder_a"
    write_config "$b" "$id_b" "$id_a" "$port_b" "$port_a" "$gui_b" "$folder_b"
    STNOUPGRADE=1 syncthing serve --home="$a" --no-browser --no-restart \
        --gui-address="127.0.0.1:$gui_a" >"$scratch/st-a.log" 2>&1 &
    st_a_pid=$!
    STNOUPGRADE=1 syncthing serve --home="$b" --no-browser --no-restart \
        --gui-address="127.0.0.1:$gui_b" >"$scratch/st-b.log" 2>&1 &
    st_b_pid=$!
    other_pids="${other_pids:-} $st_a_pid $st_b_pid"
    wait_until 60 pair_connected
    st_log "two Syncthing instances connected (GUI ports $gui_a, $gui_b)"
}

pair_connected() {
    api A /rest/system/connections | tr -d ' \n' | grep -q "\"$id_b\":{[^}]*\"connected\":true" &&
        api B /rest/system/connections | tr -d ' \n' | grep -q "\"$id_a\":{[^}]*\"connected\":true"
}

# A JSON number field of a REST answer.
field() { tr -d ' \n' | grep -o "\"$1\":[0-9.]*" | head -1 | cut -d: -f2; }
state_of() { api "$1" "/rest/db/status?folder=vault" | tr -d ' \n' | grep -o '"state":"[a-z-]*"' | cut -d'"' -f4; }

# Each side has what the other has: no items needed, idle, and each sees
# the other complete. Asked three times in a row, a moment apart, so that a
# change on its way between them is not missed.
in_step() {
    local peer_of_a peer_of_b need_a need_b
    peer_of_a=$(api A "/rest/db/completion?folder=vault&device=$id_b" | field completion)
    peer_of_b=$(api B "/rest/db/completion?folder=vault&device=$id_a" | field completion)
    need_a=$(api A "/rest/db/status?folder=vault" | field needTotalItems)
    need_b=$(api B "/rest/db/status?folder=vault" | field needTotalItems)
    [[ $peer_of_a == 100 && $peer_of_b == 100 && $need_a == 0 && $need_b == 0 &&
        $(state_of A) == idle && $(state_of B) == idle ]]
}
wait_synced() {
    local seconds=${1:-60} steady=0 tries
    api A "/rest/db/scan?folder=vault" -X POST >/dev/null
    api B "/rest/db/scan?folder=vault" -X POST >/dev/null
    tries=$((seconds * 4))
    while ((tries-- > 0)); do
        if in_step; then
            ((++steady >= 3)) && return 0
        else
            steady=0
        fi
        sleep 0.25
    done
    st_log "the two folders did not come into step within ${seconds}s"
    return 1
}

pause_pair() {
    api A "/rest/system/pause?device=$id_b" -X POST >/dev/null
    api B "/rest/system/pause?device=$id_a" -X POST >/dev/null
    wait_until 20 eval '! pair_connected'
    st_log "apart"
}
resume_pair() {
    api A "/rest/system/resume?device=$id_b" -X POST >/dev/null
    api B "/rest/system/resume?device=$id_a" -X POST >/dev/null
    wait_until 60 pair_connected
    st_log "together again"
}

stop_pair() {
    local pid
    for pid in $st_a_pid $st_b_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    st_a_pid= st_b_pid=
}

# Another computer: its own machine id and host name, in a mount and host
# name namespace of its own (needs root). The program's process is the
# namespace's first: its id is the one `as_other_computer` leaves in
# $other_pid, for xdotool and kill.
other_machine_id=$(printf '%032x\n' 20261225)
as_other_computer() {
    printf '%s\n' "$other_machine_id" >"$scratch/other-machine-id"
    rm -f "$scratch/other-pid"
    # A system without a machine id (a bare chroot) tells computers apart
    # by their host names alone.
    # Inside a chroot the root is no mount point and unshare cannot make it
    # private; there the new namespace keeps the propagation it inherits.
    local propagation=()
    unshare -m true 2>/dev/null || propagation=(--propagation unchanged)
    unshare -m -u "${propagation[@]}" --fork sh -c '
        for id in /etc/machine-id /var/lib/dbus/machine-id; do
            [ -e "$id" ] && mount --bind "$0" "$id"
        done
        hostname otherpc
        echo $$ >"$1.new" && mv "$1.new" "$1"
        shift
        exec "$@"' "$scratch/other-machine-id" "$scratch/other-pid" "$@" &
    local outer=$!
    wait_until 10 eval '[[ -s $scratch/other-pid ]]'
    other_pid=$(cat "$scratch/other-pid")
    other_pids="${other_pids:-} $outer $other_pid"
}
