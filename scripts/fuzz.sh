#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for SECONDS (default 20),
# starting from the seed corpus in fuzz/corpus. Findings are left as
# crash-*/leak-*/timeout-* files in build-fuzz/findings and fail the run.
#   scripts/fuzz.sh            # short run, as CI does
#   scripts/fuzz.sh 3600       # an hour per target, by hand
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: scripts/fuzz.sh [SECONDS]   (seconds per target, a whole number from 1; default 20)" >&2
  exit 2
}
[ $# -le 1 ] || usage
seconds="${1:-20}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

mkdir -p build-fuzz/findings
status=0
for binary in build-fuzz/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name="$(basename "$binary")"
  seeds="fuzz/corpus/${name#fuzz_}"
  work="build-fuzz/corpus/${name#fuzz_}"
  mkdir -p "$work"
  echo "== $name for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="build-fuzz/findings/$name-" "$work" "$seeds" 2>build-fuzz/$name.log; then
    status=1
    echo "!! $name found a problem; see build-fuzz/$name.log" >&2
    tail -n 30 "build-fuzz/$name.log" >&2
  fi
  grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/$name.log" || true
done
exit $status
