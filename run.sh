#!/usr/bin/env bash
# Builds Kolvane (installing what it needs first) and starts it. The build
# stays quiet unless it fails; then its errors are shown and nothing starts.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
log="$(mktemp)"
if ! { cmake --preset default && cmake --build --preset default -j"$(nproc)"; } >"$log" 2>&1; then
    # Ninja's progress lines say nothing about what went wrong.
    grep -v -E '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
    rm -f "$log"
    echo "run.sh: the build failed (above); the program was not started" >&2
    exit 1
fi
rm -f "$log"

# The window; the command line stays available as build/cli/kolvane-cli.
exec build/app/kolvane "$@"
