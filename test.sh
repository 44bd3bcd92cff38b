#!/usr/bin/env bash
# Builds Kolvane and runs the whole test suite, installing what it needs first.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"

# The printing test needs a running print service with a PDF queue.
scripts/print-service.sh start
trap 'scripts/print-service.sh stop' EXIT

ctest --preset default -j"$(nproc)" "$@"
