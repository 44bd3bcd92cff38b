#!/usr/bin/env python3
"""Prints the throughput ratios of kolvane-cli and of the core, each measured
two ways in one run: by callgrind's instruction counts (repeatable on a busy
machine, the figure that decides) and by the medians of wall times taken in
alternating runs of the two sides of the ratio.

  statistics     --stats over 10M runs against 1M runs (goal: at most 10.5),
                 and the peak memory at 1M, 10M and 100M runs
  csv/rules      a seeded CSV batch per row against the rules alone per run
                 (goal: at most 2.5)
  json/csv       JSON Lines per row against CSV per row (goal: at most 1.3)
  table/count    a 10,000-row table with carried columns rolled to CSV
                 against the same worlds by --count (goal: at most 1.5)
  report/draws   a seeded run with its report text against the reseed and
                 seven dice of a run (goal: at most 10)

Usage: bench/throughput.py [--build DIR] [--rounds N] [--quick]
  --build   the build folder holding cli/kolvane-cli and bench/instruction_probe
            (default: build)
  --rounds  wall-time rounds of each side (default 5)
  --quick   smaller counts, for a look rather than a measurement; the 10M and
            100M statistics runs are left out

Needs valgrind. Not run by CI: it takes some 20 minutes (callgrind runs the
10M-run statistics at about a fiftieth of the machine's speed).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

WORLD = ["766A500", "--codes", "Ag,Ri", "--starport", "A,B"]
SEED = ["--seed", "42"]


def instructions(command):
    """Instructions the command executes, by callgrind."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        with open(out) as counts:
            for line in counts:
                if line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("callgrind gave no totals for " + " ".join(command))


def run_measured(command):
    """Wall seconds and peak resident memory (MiB) of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0,):
        raise RuntimeError("failed: " + " ".join(command))
    return seconds, usage.ru_maxrss / 1024


def alternating_medians(first, second, rounds):
    """Median wall times of two commands run in turn, so a busy machine slows both alike."""
    times = ([], [])
    for _ in range(rounds):
        for index, command in enumerate((first, second)):
            times[index].append(run_measured(command)[0])
    return statistics.median(times[0]), statistics.median(times[1])


def per_repetition(command_of, many, few=0):
    """Instructions per repetition: the difference between two counts, so the
    program's start-up drops out."""
    return (instructions(command_of(many)) - instructions(command_of(few))) / (many - few)


def write_table(path, rows):
    """A subsector table as a spreadsheet exports it, with columns of the
    referee's own carried through (a quoted list, a remark with a comma): every
    row the same world as the --count batch, named apart."""
    with open(path, "w", newline="") as table:
        table.write("Hex,Name,Profile,Trade Codes,Starports,Allegiance,Remarks,Travel Zone\r\n")
        for row in range(rows):
            table.write('%04d,World %d,766A500,"Ag,Ri","A,B",Im,"Capital, old line",Amber\r\n'
                        % (row % 3200, row))


def show(name, counted, wall, goal):
    verdict = "holds" if counted <= goal else "MISSED"
    print("%-14s %8.2f by instructions   %8.2f by wall time   goal at most %-5g %s" %
          (name, counted, wall, goal, verdict))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    options = parser.parse_args()
    cli = os.path.join(options.build, "cli", "kolvane-cli")
    probe = os.path.join(options.build, "bench", "instruction_probe")
    for program in (cli, probe):
        if not os.access(program, os.X_OK):
            sys.exit("throughput.py: no %s (build first)" % program)
    rounds = options.rounds
    small, large = (100000, 1000000) if options.quick else (1000000, 10000000)
    rows = 100000 if options.quick else 1000000

    def stats(count):
        return [cli] + WORLD + SEED + ["--count", str(count), "--stats", "--format", "csv"]

    def batch(form, count):
        return [cli] + WORLD + SEED + ["--count", str(count), "--format", form]

    def probed(workload, count):
        return [probe, workload, str(count)]

    print("kolvane-cli: %s; probe: %s" % (cli, probe))

    # Statistics: the larger count against the smaller, and peak memory.
    ratio = instructions(stats(large)) / instructions(stats(small))
    wall_small, wall_large = alternating_medians(stats(small), stats(large), max(1, rounds // 2))
    show("statistics", ratio, wall_large / wall_small, 10.5)
    for count in ([small, large] if options.quick else [small, large, 100000000]):
        seconds, memory = run_measured(stats(count))
        print("    --stats over %11d runs: %7.1f MiB peak, %6.1f s" % (count, memory, seconds))

    # CSV per row against the rules alone.
    rules = per_repetition(lambda n: probed("rules", n), 200000)
    csv_row = per_repetition(lambda n: batch("csv", n), 200000, 1)
    json_row = per_repetition(lambda n: batch("json", n), 200000, 1)
    wall_csv, wall_rules = alternating_medians(batch("csv", rows), probed("rules", rows), rounds)
    print("    per row: rules %.0f, CSV %.0f, JSON %.0f instructions" % (rules, csv_row, json_row))
    show("csv/rules", csv_row / rules, wall_csv / wall_rules, 2.5)
    wall_json, wall_csv = alternating_medians(batch("json", rows), batch("csv", rows), rounds)
    show("json/csv", json_row / csv_row, wall_json / wall_csv, 1.3)

    # A table with carried columns against the same worlds by --count.
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "subsector.csv")
        write_table(table, 10000)
        read = [cli, "--input", table] + SEED + ["--format", "csv"]
        counted = batch("csv", 10000)
        ratio = instructions(read) / instructions(counted)
        wall_read, wall_counted = alternating_medians(read, counted, rounds * 2)
        show("table/count", ratio, wall_read / wall_counted, 1.5)

    # The report text against the seven dice.
    draws = per_repetition(lambda n: probed("draws", n), 200000)
    report = per_repetition(lambda n: probed("report", n), 200000)
    wall_report, wall_draws = alternating_medians(probed("report", rows), probed("draws", rows), rounds)
    print("    per run: draws %.0f, rules %.0f, run and report %.0f instructions" % (draws, rules, report))
    show("report/draws", report / draws, wall_report / wall_draws, 10)


if __name__ == "__main__":
    main()
