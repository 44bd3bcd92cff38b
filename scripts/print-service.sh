#!/usr/bin/env bash
# Starts and stops a private print service for the printing tests: a cupsd of
# our own (own configuration, spool and logs under one folder, reachable only
# through a local socket, no browsing) with one PDF queue, KolvanePDF, as its
# default destination. It keeps every job's document after printing so the
# test can read back what was printed.
#
#   scripts/print-service.sh start   # start the daemon and add the queue
#   scripts/print-service.sh stop    # stop the daemon that start started
#   scripts/print-service.sh status  # exit 0 when the daemon answers
#
# The folder is KOLVANE_PRINT_SERVICE_DIR (default /tmp/kolvane-cups); the
# tests reach the daemon through CUPS_SERVER=<folder>/cups.sock and find job
# documents in <folder>/spool. A system print service, if one runs, is not
# touched. Without root nothing is started: the printing test then skips.
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"

service_dir="${KOLVANE_PRINT_SERVICE_DIR:-/tmp/kolvane-cups}"
socket="$service_dir/cups.sock"
pid_file="$service_dir/cupsd.pid"
marker=.kolvane-print-service
queue=KolvanePDF
# cups-pdf reads its settings only from /etc/cups. A device named after this
# service gets a settings file of its own there, so the PDFs the backend makes
# go to our folder instead of root's home; stop removes the file again.
pdf_device=kolvane
pdf_settings="/etc/cups/cups-pdf-$pdf_device.conf"

say() { echo "print-service: $*" >&2; }

daemon_pid() {
    [ -f "$pid_file" ] || return 1
    local pid
    pid="$(cat "$pid_file")"
    # Only a cupsd that this script started counts: a stale pid file whose
    # number now belongs to another process must not be signalled.
    [ -n "$pid" ] && [ -d "/proc/$pid" ] && grep -q cupsd "/proc/$pid/comm" 2>/dev/null || return 1
    grep -qF -- "$service_dir/cupsd.conf" "/proc/$pid/cmdline" 2>/dev/null || return 1
    echo "$pid"
}

# lpstat -r exits 0 whether or not the scheduler answers; its words tell.
answers() { [ -S "$socket" ] && CUPS_SERVER="$socket" lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }

write_configuration() {
    mkdir -p "$service_dir"/{spool/tmp,cache,state,log,ppd}
    touch "$service_dir/$marker"
    # cupsd refuses to use a spool that the filters (user lp) cannot enter.
    chown root:lp "$service_dir/spool" "$service_dir/spool/tmp" "$service_dir/cache" "$service_dir/state"
    chmod 0710 "$service_dir/spool"
    chmod 1770 "$service_dir/spool/tmp"
    chmod 0770 "$service_dir/cache" "$service_dir/state"

    cat >"$service_dir/cups-files.conf" <<EOF
ServerRoot $service_dir
RequestRoot $service_dir/spool
TempDir $service_dir/spool/tmp
CacheDir $service_dir/cache
StateDir $service_dir/state
ErrorLog $service_dir/log/error_log
AccessLog $service_dir/log/access_log
PageLog $service_dir/log/page_log
Printcap $service_dir/printcap
SystemGroup root
PeerCred on
CreateSelfSignedCerts no
EOF

    cat >"$service_dir/cupsd.conf" <<EOF
LogLevel info
Listen $socket
Browsing Off
BrowseLocalProtocols none
WebInterface No
DefaultAuthType Basic
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Location /admin>
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices CUPS-Accept-Jobs CUPS-Reject-Jobs Pause-Printer Resume-Printer Enable-Printer Disable-Printer>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

find_pdf_driver() {
    local ppd
    for ppd in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd; do
        [ -f "$ppd" ] && { echo "$ppd"; return 0; }
    done
    return 1
}

start() {
    if [ "$(id -u)" -ne 0 ]; then
        say "not root: no print service started (the printing test will skip)"
        return 0
    fi
    if daemon_pid >/dev/null && answers; then
        say "already running (pid $(daemon_pid))"
        return 0
    fi
    local missing=()
    command -v cupsd >/dev/null || missing+=(cups)
    command -v lpadmin >/dev/null || missing+=(cups-client)
    [ -x /usr/lib/cups/backend/cups-pdf ] || missing+=(printer-driver-cups-pdf)
    if [ ${#missing[@]} -ne 0 ]; then
        say "missing packages: ${missing[*]} (scripts/install-deps.sh installs them)"
        return 1
    fi
    find_pdf_driver >/dev/null || { say "no cups-pdf driver file found"; return 1; }

    # A daemon left over from an interrupted run is stopped first, and its
    # old jobs go with the old folder so job numbers start afresh.
    stop_daemon
    if [ -e "$service_dir" ] && [ ! -e "$service_dir/$marker" ]; then
        say "$service_dir exists and is not this service's folder; not touching it"
        return 1
    fi
    rm -rf "$service_dir"
    write_configuration
    if start_daemon && add_queue; then
        say "running (pid $(daemon_pid)), default queue $queue, CUPS_SERVER=$socket"
        return 0
    fi
    stop_daemon
    rm -f "$pdf_settings"
    return 1
}

start_daemon() {
    setsid /usr/sbin/cupsd -f -c "$service_dir/cupsd.conf" -s "$service_dir/cups-files.conf" \
        >"$service_dir/log/cupsd.out" 2>&1 </dev/null &
    local pid=$!
    echo "$pid" >"$pid_file"

    # Until setsid has turned into cupsd the process has another name, so
    # only its being gone counts as a failed start here.
    local tries=0
    until answers; do
        tries=$((tries + 1))
        if [ ! -d "/proc/$pid" ] || [ $tries -gt 100 ]; then
            say "cupsd did not start; its log:"
            cat "$service_dir/log/cupsd.out" "$service_dir/log/error_log" >&2 2>/dev/null || true
            return 1
        fi
        sleep 0.1
    done
}

# Called where errexit does not apply, so every step checks for itself.
add_queue() {
    export CUPS_SERVER="$socket"
    local ppd
    ppd="$(find_pdf_driver)" || { say "no cups-pdf driver file found"; return 1; }
    mkdir -p "$service_dir/pdf" "$service_dir/cups-pdf-spool" || return 1
    cat >"$pdf_settings" <<EOF || return 1
# Written by Kolvane's scripts/print-service.sh; removed when it stops.
Out $service_dir/pdf
AnonDirName $service_dir/pdf
Spool $service_dir/cups-pdf-spool
EOF
    # lpadmin warns that printer drivers are deprecated; cups-pdf has no
    # driverless form yet, so the warning is dropped.
    lpadmin -p "$queue" -E -v "cups-pdf:/$pdf_device" -P "$ppd" -o printer-error-policy=abort-job \
        || { say "could not add the queue $queue"; return 1; }
    lpadmin -d "$queue" || return 1
    cupsenable "$queue" || return 1
    cupsaccept "$queue" || return 1

    local tries=0
    until lpstat -a "$queue" 2>/dev/null | grep -q "accepting requests" \
        && [ "$(lpstat -d 2>/dev/null)" = "system default destination: $queue" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ]; then
            say "queue $queue is not accepting jobs"
            lpstat -t >&2 || true
            return 1
        fi
        sleep 0.1
    done
}

stop_daemon() {
    local pid
    pid="$(daemon_pid)" || { rm -f "$pid_file"; return 0; }
    kill -TERM "$pid" 2>/dev/null || true
    local tries=0
    while [ -d "/proc/$pid" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ]; then
            kill -KILL "$pid" 2>/dev/null || true
            break
        fi
        sleep 0.1
    done
    rm -f "$pid_file"
}

stop() {
    if [ "$(id -u)" -ne 0 ]; then
        return 0
    fi
    stop_daemon
    rm -f "$pdf_settings"
    say "stopped"
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    status) daemon_pid >/dev/null && answers ;;
    *)
        echo "usage: $0 start|stop|status" >&2
        exit 2
        ;;
esac
