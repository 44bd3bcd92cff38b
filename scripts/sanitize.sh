#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (any finding aborts) and runs the whole test suite under them, print
# service included.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"

scripts/print-service.sh start
trap 'scripts/print-service.sh stop' EXIT
ctest --preset sanitize -j"$(nproc)" "$@"
