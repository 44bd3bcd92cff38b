#!/usr/bin/env bash
# Builds Kolvane (installing what it needs first) and starts it. The build
# stays quiet unless it fails; then its errors are shown and nothing starts.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Runs a step with its output kept aside; shows it only if the step fails.
quietly() {
    local log status=0
    log="$(mktemp)"
    "$@" >"$log" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
        # Ninja's progress lines say nothing about what went wrong.
        grep -v -E '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
        echo "run.sh: '$*' failed (above); the program was not started" >&2
    fi
    rm -f "$log"
    return $status
}
quietly cmake --preset default
quietly cmake --build --preset default -j"$(nproc)"

# The window; the command line stays available as build/cli/kolvane-cli.
exec build/app/kolvane "$@"
