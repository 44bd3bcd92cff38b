#!/usr/bin/env bash
# Builds Kolvane (installing what it needs first) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" >/dev/null

# The window; the command line stays available as build/cli/kolvane-cli.
exec build/app/kolvane "$@"
