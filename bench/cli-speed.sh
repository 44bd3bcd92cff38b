#!/usr/bin/env bash
# Times kolvane-cli writing 1,000,000 worlds as CSV to /dev/null (goal: at
# most 1.0 s, one thread) and measures the peak resident memory of each
# streaming format and of --stats over the same batch (goal for the streaming
# formats: under 20 MB).
#
# Usage: bench/cli-speed.sh [PATH-TO-kolvane-cli]   (default: build/cli/kolvane-cli)
# WORLDS=N changes the batch size. Uses hyperfine when installed, else /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."

cli="${1:-build/cli/kolvane-cli}"
worlds="${WORLDS:-1000000}"
goal_seconds=1.0
[ -x "$cli" ] || { echo "cli-speed.sh: no kolvane-cli at $cli (build it first)" >&2; exit 2; }

batch=("$cli" 766A500 --codes Ag,Ri --starport A --seed 1 --count "$worlds")
echo "Batch: ${batch[*]} --format csv, to /dev/null"

results="$(mktemp)"
trap 'rm -f "$results"' EXIT

if command -v hyperfine >/dev/null; then
    # No shell in between, output to /dev/null (hyperfine's default).
    hyperfine -N --warmup 1 --runs 10 --export-json "$results" "${batch[*]} --format csv"
    best="$(python3 -c 'import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("%.3f %.3f" % (min(r["times"]), r["mean"]))' "$results")"
    read -r fastest mean <<<"$best"
else
    times=()
    for _ in 1 2 3 4 5; do
        times+=("$( { /usr/bin/time -f %e "${batch[@]}" --format csv >/dev/null; } 2>&1 )")
    done
    fastest="$(printf '%s\n' "${times[@]}" | sort -n | head -1)"
    mean="$(printf '%s\n' "${times[@]}" | awk '{ s += $1 } END { printf "%.3f", s / NR }')"
fi

echo
echo "CSV, $worlds worlds: fastest ${fastest} s, mean ${mean} s (goal: at most ${goal_seconds} s)"
if awk -v t="$mean" -v g="$goal_seconds" 'BEGIN { exit !(t <= g) }'; then
    echo "speed goal met"
else
    echo "speed goal MISSED (a busy machine slows every run: compare the fastest run too)"
fi

echo
echo "Peak resident memory for $worlds worlds:"
for format in csv json report; do
    kilobytes="$( { /usr/bin/time -f %M "${batch[@]}" --format "$format" >/dev/null; } 2>&1 )"
    printf '  %-8s %6.1f MB\n' "$format" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
done
kilobytes="$( { /usr/bin/time -f %M "${batch[@]}" --stats >/dev/null; } 2>&1 )"
printf '  %-8s %6.1f MB\n' "--stats" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
