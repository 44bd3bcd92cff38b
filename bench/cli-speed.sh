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

# Wall-clock time of each run, measured around the process alone, and its
# processor time (user and system), which a machine busy with other work
# disturbs less.
python3 - "$rounds" "${batch[@]}" <<'PYTHON'
import resource, statistics, subprocess, sys, time

rounds = int(sys.argv[1])
batch = sys.argv[2:]
wall = {"csv": [], "json": []}
cpu = {"csv": [], "json": []}

def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

def timed(form):
    start, start_cpu = time.perf_counter(), children_cpu()
    subprocess.run(batch + ["--format", form], stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start, children_cpu() - start_cpu

for form in wall:  # one warm-up run each: the program and its pages in the cache
    timed(form)
for _ in range(rounds):
    for form in wall:
        seconds, processor = timed(form)
        wall[form].append(seconds)
        cpu[form].append(processor)

for form in wall:
    print("%-4s wall: fastest %.3f s, median %.3f s; processor: median %.3f s; wall runs: %s"
          % (form.upper(), min(wall[form]), statistics.median(wall[form]), statistics.median(cpu[form]),
             " ".join("%.3f" % t for t in wall[form])))

def ratio(times):
    return statistics.median(times["json"]) / statistics.median(times["csv"])

pairs = statistics.median(j / c for c, j in zip(wall["csv"], wall["json"]))
print("JSON/CSV: %.2f wall (medians), %.2f wall (fastest runs), %.2f wall (median of the %d pairs), "
      "%.2f processor time (medians)" % (ratio(wall), min(wall["json"]) / min(wall["csv"]), pairs, rounds, ratio(cpu)))
csv_goal, ratio_goal = 1.0, 1.5
print("CSV goal (at most %.1f s): %s" % (csv_goal, "met" if statistics.median(wall["csv"]) <= csv_goal
      else "MISSED (a busy machine slows every run: compare the fastest run too)"))
print("JSON goal (at most %.1f times CSV): %s" % (ratio_goal, "met" if ratio(wall) <= ratio_goal else "MISSED"))
PYTHON

echo
echo "Peak resident memory for $worlds runs:"
for format in csv json report; do
    kilobytes="$( { /usr/bin/time -f %M "${batch[@]}" --format "$format" >/dev/null; } 2>&1 )"
    printf '  %-8s %6.1f MB\n' "$format" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
done
kilobytes="$( { /usr/bin/time -f %M "${batch[@]}" --stats >/dev/null; } 2>&1 )"
printf '  %-8s %6.1f MB\n' "--stats" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
