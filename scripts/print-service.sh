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

service_dir="${KOLVANE_PRINT_SERVICE_DIR:-/tmp/kolvane-cups}"
socket="$service_dir/cups.sock"
pid_file="$service_dir/cupsd.pid"
queue=KolvanePDF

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

answers() { CUPS_SERVER="$socket" lpstat -r >/dev/null 2>&1; }

write_configuration() {
    mkdir -p "$service_dir"/{spool/tmp,cache,state,log,ppd}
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
    local ppd
    ppd="$(find_pdf_driver)" || { say "no cups-pdf driver file found"; return 1; }

    # A daemon left over from an interrupted run is stopped first, and its
    # old jobs go with the old spool so job numbers start afresh.
    stop_daemon
    rm -rf "$service_dir"
    write_configuration

    setsid /usr/sbin/cupsd -f -c "$service_dir/cupsd.conf" -s "$service_dir/cups-files.conf" \
        >"$service_dir/log/cupsd.out" 2>&1 </dev/null &
    echo $! >"$pid_file"

    local tries=0
    until answers; do
        tries=$((tries + 1))
        if ! daemon_pid >/dev/null || [ $tries -gt 100 ]; then
            say "cupsd did not start; its log:"
            cat "$service_dir/log/cupsd.out" "$service_dir/log/error_log" >&2 2>/dev/null || true
            stop_daemon
            return 1
        fi
        sleep 0.1
    done

    export CUPS_SERVER="$socket"
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o printer-error-policy=abort-job
    lpadmin -d "$queue"
    cupsenable "$queue"
    cupsaccept "$queue"

    tries=0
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
    say "running (pid $(daemon_pid)), default queue $queue, CUPS_SERVER=$socket"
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
