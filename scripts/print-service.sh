#!/usr/bin/env bash
# A private print service for the printing tests: a cupsd of its own whose
# configuration, spool, logs and socket live in one fresh folder, with one
# queue, KolvanePDF, as its default destination. The queue passes each
# document unchanged to a file in that folder, and the spool keeps every
# submitted document, so a test reads back exactly what was printed.
# Nothing outside the folder is written; a system print service, if one
# runs, is not touched; each start makes a new folder and daemon, so any
# number of suites can print at once.
#
#   scripts/print-service.sh run COMMAND [ARGUMENT...]
#       starts a service, runs COMMAND with KOLVANE_PRINT_SERVICE=<folder>,
#       then stops it; exits with COMMAND's status
#   scripts/print-service.sh start          starts one and prints its folder
#   scripts/print-service.sh stop FOLDER    stops it and removes its folder
#   scripts/print-service.sh status FOLDER  exits 0 when it answers
#
# Only root can start the daemon. Without root, run runs COMMAND without a
# service, and the printing tests report themselves skipped.
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"

# The one place that names the service's folders.
folder_template="kolvane-print.XXXXXXXX"
queue=KolvanePDF
marker=.kolvane-print-service

say() { echo "print-service: $*" >&2; }

usage() {
    cat >&2 <<'EOF'
usage: scripts/print-service.sh run COMMAND [ARGUMENT...]
       scripts/print-service.sh start
       scripts/print-service.sh stop FOLDER
       scripts/print-service.sh status FOLDER
run starts a private print service, runs COMMAND with KOLVANE_PRINT_SERVICE
set to the service's folder and stops the service again; start prints the
new service's folder, which stop and status take.
EOF
    exit 2
}

# Only a cupsd started with this folder's configuration counts: a stale pid
# file whose number now belongs to another process must not be signalled.
daemon_pid() {
    local folder="$1" pid
    [ -f "$folder/daemon.pid" ] || return 1
    pid="$(cat "$folder/daemon.pid")"
    [ -n "$pid" ] && [ -d "/proc/$pid" ] && grep -q cupsd "/proc/$pid/comm" 2>/dev/null || return 1
    tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "$folder/cupsd.conf" || return 1
    echo "$pid"
}

# lpstat -r exits 0 whether or not the scheduler answers; its words tell.
answers() {
    local folder="$1"
    [ -S "$folder/cups.sock" ] && CUPS_SERVER="$folder/cups.sock" lpstat -r 2>/dev/null | grep -qx "scheduler is running"
}

is_service_folder() { [ -d "$1" ] && [ -f "$1/$marker" ]; }

# Only directives that every cupsd of Debian 12 knows, from the first point
# release on: later security updates added some (PeerCred) that older ones
# refuse, and their defaults are what a private service wants anyway.
write_configuration() {
    local folder="$1"
    mkdir -p "$folder"/{spool/tmp,cache,state,log,device}
    touch "$folder/$marker"
    # The folder itself stays closed to listing; the filters (user lp) only
    # need to pass through it to the spool, which cupsd checks for.
    chmod 0711 "$folder"
    chown root:lp "$folder/spool" "$folder/spool/tmp" "$folder/cache" "$folder/state"
    chmod 0710 "$folder/spool"
    chmod 1770 "$folder/spool/tmp"
    chmod 0770 "$folder/cache" "$folder/state"

    cat >"$folder/cups-files.conf" <<EOF
ServerRoot $folder
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
ErrorLog $folder/log/error_log
AccessLog $folder/log/access_log
PageLog $folder/log/page_log
Printcap $folder/printcap
SystemGroup root
FileDevice Yes
EOF

    cat >"$folder/cupsd.conf" <<EOF
LogLevel info
Listen $folder/cups.sock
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

    # A printer that takes PDF as it is, on A4 or Letter with 10 mm margins
    # (the toolkit lays out for these). gziptoany, CUPS's own pass-through,
    # copies the document to the device: a queue without any filter would
    # mark the job done without writing anything.
    cat >"$folder/kolvane-pdf.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KOLVANE.PPD"
*Manufacturer: "Kolvane"
*Product: "(Kolvane test printer)"
*ModelName: "Kolvane test printer"
*ShortNickName: "Kolvane test printer"
*NickName: "Kolvane test printer, keeps each document as submitted"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "28.35 28.35 566.65 813.65"
*ImageableArea Letter/US Letter: "28.35 28.35 583.65 763.65"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
EOF
}

start_daemon() {
    local folder="$1"
    setsid /usr/sbin/cupsd -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" \
        >"$folder/log/cupsd.out" 2>&1 </dev/null &
    local pid=$!
    echo "$pid" >"$folder/daemon.pid"

    # Until setsid has turned into cupsd the process has another name, so
    # only its being gone counts as a failed start here.
    local tries=0
    until answers "$folder"; do
        tries=$((tries + 1))
        if [ ! -d "/proc/$pid" ] || [ $tries -gt 100 ]; then
            say "cupsd did not start; its log:"
            cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
            return 1
        fi
        sleep 0.1
    done
}

# Called where errexit does not apply, so every step checks for itself.
add_queue() {
    local folder="$1"
    export CUPS_SERVER="$folder/cups.sock"
    # lpadmin warns that printer drivers are deprecated; a file device has
    # no driverless form, so the warning is shown only with a failure.
    local complaint
    complaint="$(lpadmin -p "$queue" -E -v "file://$folder/device/printed" -P "$folder/kolvane-pdf.ppd" \
        -o printer-error-policy=abort-job 2>&1)" \
        || { say "could not add the queue $queue: $complaint"; return 1; }
    lpadmin -d "$queue" || return 1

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
    local folder="$1" pid
    pid="$(daemon_pid "$folder")" || return 0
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
}

# Prints the new service's folder on stdout.
start() {
    [ "$(id -u)" -eq 0 ] || { say "only root can start the print service"; return 1; }
    local missing=()
    command -v cupsd >/dev/null || missing+=(cups-daemon)
    command -v lpadmin >/dev/null || missing+=(cups-client)
    [ -x /usr/lib/cups/filter/gziptoany ] || missing+=(cups-core-drivers)
    if [ ${#missing[@]} -ne 0 ]; then
        say "missing packages: ${missing[*]} (scripts/install-deps.sh installs them)"
        return 1
    fi

    local folder
    folder="$(mktemp -d "${TMPDIR:-/tmp}/$folder_template")"
    # A socket's path must fit in sockaddr_un (108 bytes with its end).
    if [ ${#folder} -gt 90 ]; then
        say "$folder is too long a path for the daemon's socket; set TMPDIR to a shorter folder"
        rmdir "$folder"
        return 1
    fi
    write_configuration "$folder"
    if start_daemon "$folder" && add_queue "$folder"; then
        say "running (pid $(daemon_pid "$folder")), default queue $queue, folder $folder"
        echo "$folder"
        return 0
    fi
    stop_daemon "$folder"
    say "not started; its files stay in $folder"
    return 1
}

stop() {
    local folder="$1"
    if ! is_service_folder "$folder"; then
        [ -e "$folder" ] && { say "$folder is not a print service's folder; not touching it"; return 1; }
        return 0
    fi
    stop_daemon "$folder"
    rm -rf -- "$folder"
}

# Stops the service once `owner` has ended, however it ended: even a suite
# killed with its whole process group leaves no daemon behind, since the
# watcher runs in a session of its own. Its folder stays when marked "keep".
watch_owner() {
    local folder="$1" owner="$2"
    while [ -d "/proc/$owner" ]; do sleep 1; done
    if [ -e "$folder/keep" ]; then stop_daemon "$folder"; else stop "$folder"; fi
}

run() {
    [ $# -gt 0 ] || usage
    if [ "$(id -u)" -ne 0 ]; then
        say "not root: no print service started (the printing tests will be skipped)"
        unset KOLVANE_PRINT_SERVICE
        "$@"
        return
    fi
    # Global: the EXIT trap runs after this function has returned.
    service_folder="$(start)"
    setsid "$0" watch "$service_folder" $$ </dev/null >/dev/null 2>&1 &
    trap 'stop "$service_folder"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    local status=0
    KOLVANE_PRINT_SERVICE="$service_folder" "$@" || status=$?
    if [ $status -ne 0 ]; then
        # When something failed, the daemon's logs are worth a look.
        trap - EXIT
        touch "$service_folder/keep"
        stop_daemon "$service_folder"
        say "stopped; its logs are kept in $service_folder/log"
    fi
    return $status
}

command="${1:-}"
[ $# -gt 0 ] && shift
case "$command" in
    run) run "$@" ;;
    start) [ $# -eq 0 ] || usage; start ;;
    stop) [ $# -eq 1 ] || usage; stop "${1%/}" ;;
    status) [ $# -eq 1 ] || usage; is_service_folder "$1" && daemon_pid "${1%/}" >/dev/null && answers "${1%/}" ;;
    # Used by run only.
    watch) [ $# -eq 2 ] || usage; watch_owner "$1" "$2" ;;
    *) usage ;;
esac
