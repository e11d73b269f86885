#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# with-cups-pdf.sh [--stopped] CMD [ARG...]
#
# Runs CMD with a real default printer that writes PDF files: a CUPS
# scheduler of its own (its own configuration, spool and socket in a scratch
# directory, so a scheduler the machine already runs, its queues and its
# default printer are never touched), one cups-pdf queue made the default,
# rendered with pdftocairo so that the text of the PDF reads back. CMD sees:
#   CUPS_SERVER       the scheduler's socket (every CUPS client, Qt's too, uses it)
#   VORNAK_PDF_OUT    the directory the printed PDF files land in
#   VORNAK_PDF_QUEUE  the queue's name
#   VORNAK_PDF_SPOOL  the scheduler's spool, which keeps each job's document
#                     as the program sent it (dNNNNN-001)
# With --stopped, the scheduler is stopped once the printer is set up: CMD
# then meets a machine whose printing system is down (its socket dead).
# Afterwards the queue is removed and the scheduler stopped, whatever CMD did.
# Exit status: CMD's; 77 (skipped) when this machine cannot run a scheduler.
set -euo pipefail

stopped=0
if [[ ${1:-} == --stopped ]]; then
    stopped=1
    shift
fi
if (($# == 0)); then
    echo "usage: $0 [--stopped] CMD [ARG...]" >&2
    exit 2
fi
skip() {
    echo "with-cups-pdf: skipped: $*" >&2
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "needs root (cupsd and the cups-pdf backend)"
[[ -x /usr/sbin/cupsd ]] || skip "cupsd is not installed (package cups)"
command -v lpadmin >/dev/null || skip "lpadmin is not installed (package cups-client)"
[[ -x /usr/lib/cups/backend/cups-pdf ]] || skip "no cups-pdf backend (package printer-driver-cups-pdf)"
[[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]] || skip "no cups-pdf PPD"

queue=VornakPDF
# cups-pdf reads /etc/cups/cups-pdf-NAME.conf for the device cups-pdf:/NAME:
# an instance of our own leaves the shared cups-pdf.conf (and its Out) alone.
instance=vornak$$
instance_conf=/etc/cups/cups-pdf-$instance.conf
root=$(mktemp -d /tmp/vornak-cups.XXXXXX)
cupsd_pid=

stop_scheduler() {
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
    cupsd_pid=
}

cleanup() {
    local rc=$?
    set +e
    if [[ -n $cupsd_pid ]]; then
        lpadmin -x "$queue" 2>/dev/null
        stop_scheduler
    fi
    if ((rc != 0 && rc != 77)) && [[ -s $root/log/error_log ]]; then
        echo "with-cups-pdf: the scheduler's log:" >&2
        grep -v '^D ' "$root/log/error_log" | tail -n 20 >&2
    fi
    rm -f "$instance_conf"
    if [[ -n ${VORNAK_KEEP_PDF:-} ]]; then
        echo "with-cups-pdf: kept $root" >&2
    else
        rm -rf "$root"
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The scheduler runs filters as user lp: they need to reach the scratch
# directory and write its temporary and output directories.
mkdir -p "$root"/{etc/ppd,spool,cache,state,log,tmp,out}
chmod 755 "$root"
chmod 1777 "$root/tmp" "$root/out"

cat >"$root/etc/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
PreserveJobFiles Yes
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/tmp
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $root/printcap
SystemGroup root
CONF
cat >"$instance_conf" <<CONF
Out $root/out
AnonDirName $root/out
Grp lpadmin
DecodeHexStrings 1
CONF

export CUPS_SERVER=$root/cups.sock
# A printer named in the environment would win over the default.
unset LPDEST PRINTER

/usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" \
    >"$root/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 100); do
    if lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then break; fi
    kill -0 "$cupsd_pid" 2>/dev/null || { cat "$root/log/cupsd.out" >&2; cupsd_pid=; exit 1; }
    sleep 0.1
done
lpstat -r | grep -q 'scheduler is running' || { echo "with-cups-pdf: cupsd did not come up" >&2; exit 1; }

lpadmin -p "$queue" -v "cups-pdf:/$instance" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    -o printer-is-shared=no -E 2>&1 | grep -v 'drivers are deprecated' >&2 || true
# Without the Cairo renderer the PDF's text reads back as garbage.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
lpadmin -d "$queue"
[[ $(lpstat -d) == *": $queue" ]] || { echo "with-cups-pdf: $queue is not the default" >&2; exit 1; }

export VORNAK_PDF_OUT=$root/out VORNAK_PDF_QUEUE=$queue VORNAK_PDF_SPOOL=$root/spool
if ((stopped)); then
    stop_scheduler
    echo "with-cups-pdf: default printer $queue set up, scheduler stopped" >&2
else
    echo "with-cups-pdf: default printer $queue (scheduler pid $cupsd_pid), PDF files in $VORNAK_PDF_OUT" >&2
fi
rc=0
"$@" || rc=$?
exit "$rc"
