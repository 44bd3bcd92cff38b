#!/usr/bin/env bash
# Times kolvane-cli writing 1,000,000 runs as CSV and as JSON to /dev/null,
# the two formats in alternating runs of the same batch so that a machine
# busy with other work slows both alike, and prints the JSON/CSV ratio.
# Goals: CSV at most 1.0 s (one thread); JSON at most 1.5 times CSV. Then
# measures the peak resident memory of each streaming format and of --stats
# over the same batch (goal for the streaming formats: under 20 MB).
#
# Usage: bench/cli-speed.sh [PATH-TO-kolvane-cli]   (default: build/cli/kolvane-cli)
# WORLDS=N changes the batch size, ROUNDS=N the number of CSV-JSON pairs (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."

cli="${1:-build/cli/kolvane-cli}"
worlds="${WORLDS:-1000000}"
rounds="${ROUNDS:-7}"
[ -x "$cli" ] || { echo "cli-speed.sh: no kolvane-cli at $cli (build it first)" >&2; exit 2; }

batch=("$cli" 766A500 --codes Ag,Ri --starport A --seed 1 --count "$worlds")
echo "Batch: ${batch[*]} --format csv|json, to /dev/null, $rounds rounds of one run each"

# Wall-clock time of each run, measured around the process alone.
python3 - "$rounds" "${batch[@]}" <<'PYTHON'
import statistics, subprocess, sys, time

rounds = int(sys.argv[1])
batch = sys.argv[2:]
times = {"csv": [], "json": []}

def timed(form):
    start = time.perf_counter()
    subprocess.run(batch + ["--format", form], stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start

for form in times:  # one warm-up run each: the program and its pages in the cache
    timed(form)
for _ in range(rounds):
    for form in times:
        times[form].append(timed(form))

for form, runs in times.items():
    print("%-4s fastest %.3f s, median %.3f s, runs: %s" % (form.upper(), min(runs), statistics.median(runs),
                                                           " ".join("%.3f" % t for t in runs)))
pairs = [j / c for c, j in zip(times["csv"], times["json"])]
ratio = statistics.median(times["json"]) / statistics.median(times["csv"])
print("JSON/CSV: %.2f (medians), %.2f (fastest runs), %.2f (median of the %d pairs)"
      % (ratio, min(times["json"]) / min(times["csv"]), statistics.median(pairs), rounds))
csv_goal, ratio_goal = 1.0, 1.5
print("CSV goal (at most %.1f s): %s" % (csv_goal, "met" if statistics.median(times["csv"]) <= csv_goal
      else "MISSED (a busy machine slows every run: compare the fastest run too)"))
print("JSON goal (at most %.1f times CSV): %s" % (ratio_goal, "met" if ratio <= ratio_goal else "MISSED"))
PYTHON

echo
echo "Peak resident memory for $worlds runs:"
for format in csv json report; do
    kilobytes="$( { /usr/bin/time -f %M "${batch[@]}" --format "$format" >/dev/null; } 2>&1 )"
    printf '  %-8s %6.1f MB\n' "$format" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
done
kilobytes="$( { /usr/bin/time -f %M "${batch[@]}" --stats >/dev/null; } 2>&1 )"
printf '  %-8s %6.1f MB\n' "--stats" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
