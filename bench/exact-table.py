#!/usr/bin/env python3
"""A table of worlds with --exact against the same table rolled 10,000 times
per world with --stats: the two in turn, so that a machine busy with other
work slows both alike, with the wall and processor time of each, their ratio
(the goal: --exact at most twice the sampled statistics) and peak memory.

Usage: bench/exact-table.py [KOLVANE-CLI] [WORLDS] [ROUNDS]
       (defaults: build/cli/kolvane-cli, 1000 worlds, 1 round)
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_tables import write_table  # noqa: E402

SAMPLED_RUNS = 10000
GOAL = 2.0


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command):
    """Wall seconds, processor seconds and peak memory (MB) of one run."""
    start, start_cpu = time.perf_counter(), children_cpu()
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=True, env=dict(os.environ, LC_ALL="C"))
    peak = int(result.stderr.decode().strip().split("\n")[-1]) / 1024
    return time.perf_counter() - start, children_cpu() - start_cpu, peak


def main():
    cli = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/cli/kolvane-cli")
    worlds = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    if not os.access(cli, os.X_OK):
        sys.exit("exact-table.py: no kolvane-cli at %s (build it first)" % cli)
    folder = os.path.join(os.environ.get("TMPDIR", "/tmp"), "kolvane-exact-table-%d" % os.getpid())
    os.makedirs(folder)
    try:
        table = os.path.join(folder, "sector.csv")
        write_table(table, worlds)
        commands = {
            "exact": [cli, "--input", table, "--exact", "--format", "csv"],
            "sampled": [cli, "--input", table, "--stats", "--count", str(SAMPLED_RUNS), "--seed", "1",
                        "--format", "csv"],
        }
        print("A table of %d worlds: --exact against --stats --count %d, %d round(s)" % (worlds, SAMPLED_RUNS,
                                                                                       rounds))
        results = {name: [] for name in commands}
        for _ in range(rounds):
            for name, command in commands.items():
                results[name].append(timed(command))
        for name, runs in results.items():
            print("%-8s wall %.1f s, processor %.1f s, peak memory %.0f MB (median of %d)"
                  % (name, statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs),
                     statistics.median(r[2] for r in runs), len(runs)))
        wall = statistics.median(r[0] for r in results["exact"]) / statistics.median(r[0] for r in results["sampled"])
        cpu = statistics.median(r[1] for r in results["exact"]) / statistics.median(r[1] for r in results["sampled"])
        print("exact/sampled: %.2f wall, %.2f processor time; goal at most %.1f: %s"
              % (wall, cpu, GOAL, "met" if cpu <= GOAL else "MISSED"))
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
