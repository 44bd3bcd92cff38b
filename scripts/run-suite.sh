#!/usr/bin/env bash
# Installs what the build needs, builds the given CMake preset and runs its
# whole test suite with the print service up:  scripts/run-suite.sh PRESET [ctest args]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"

# The printing test needs a running print service with a PDF queue.
scripts/print-service.sh start
trap 'scripts/print-service.sh stop' EXIT

ctest --preset "$preset" -j"$(nproc)" "$@"
