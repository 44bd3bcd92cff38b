#!/usr/bin/env bash
# Installs what the build needs, builds a CMake preset and runs its whole
# test suite with a private print service up for the printing tests.
# Skipped tests are listed with their reasons after ctest's summary; with CI
# set, a skipped test fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/run-suite.sh PRESET [CTEST-ARGUMENT...]   (PRESET: default or sanitize)" >&2
    exit 2
}
[ $# -ge 1 ] || usage
preset="$1"
shift
case "$preset" in
    default | sanitize) ;;
    *) usage ;;
esac

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"

# ctest's own summary names skipped tests but not why; its JUnit record
# keeps each test's output, where the reason is.
results="$(mktemp)"
trap 'rm -f "$results"' EXIT

status=0
scripts/print-service.sh run ctest --preset "$preset" -j"$(nproc)" --output-junit "$results" "$@" || status=$?

if [ -s "$results" ] && ! scripts/skipped-tests.py "$results"; then
    if [ -n "${CI:-}" ]; then
        echo "run-suite: CI is set, and in CI every test must run" >&2
        [ $status -ne 0 ] || status=1
    fi
fi
exit $status
