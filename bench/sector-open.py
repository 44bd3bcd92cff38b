#!/usr/bin/python3
"""Opening a large table in the sector window, beside kolvane-cli.

Writes a table of WORLDS worlds (10,000 by default), then, each ROUNDS times
and alternately under a private Xvfb display:
  - kolvane --sector with KOLVANE_SECTOR_TIMING set: the window's start-up alone;
  - kolvane FILE with KOLVANE_SECTOR_TIMING set: start-up, reading and rolling
    to every economy shown, and the longest time the window did not answer;
  - kolvane-cli --input FILE --seed 1 --format csv --output OUT.
Prints the medians, the ratio (window time less its start-up, over the CLI's;
the goal is at most 2) and the peak memory of each.

The window's times are taken two ways: from exec to the moment the window
has painted (the program prints the steady clock's reading then, which this
script compares with the same clock's reading at launch), which is what the
goal is about; and the whole process to its exit, which adds the teardown of
a window holding the table.

Usage: bench/sector-open.py [WORLDS] [ROUNDS]   (from the source folder, after a build)"""
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from private_display import start_xvfb  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_tables import table_from_arguments  # noqa: E402

BUILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
KOLVANE = os.path.join(BUILD, "app", "kolvane")
CLI = os.path.join(BUILD, "cli", "kolvane-cli")


def timed(command, environment):
    """Wall time, standard error and the steady clock's reading at launch (ns)."""
    launched = time.monotonic_ns()
    result = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=600, check=False)
    elapsed = (time.monotonic_ns() - launched) / 1e9
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed: {result.stderr}")
    return elapsed, result.stderr, launched


TIMING = re.compile(r"(\d+) rows shown after (\d+) ms; longest stall (\d+) ms; steady clock (\d+) ns")


def shown(command, environment, worlds):
    """Seconds from exec to the window painted, the whole process's seconds,
    and the longest stall (ms) of one window run."""
    elapsed, said, launched = timed(command, environment)
    found = TIMING.search(said)
    if not found or int(found.group(1)) != worlds:
        sys.exit(f"the window did not show the table: {said!r}")
    return (int(found.group(4)) - launched) / 1e9, elapsed, int(found.group(3))


def peak_of(command, environment):
    """The peak memory of one run alone, from /proc via a wrapper process."""
    script = ("import resource,subprocess,sys;subprocess.run(sys.argv[1:],check=True,capture_output=True);"
              "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", script, *command], env=environment, capture_output=True, text=True,
                         check=True, timeout=600)
    return int(out.stdout.strip())


def main():
    worlds, rounds, folder, table = table_from_arguments(10000, 5)
    output = os.path.join(folder, "out.csv")
    server, display = start_xvfb(1280, 800)
    window_env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", KOLVANE_SECTOR_TIMING="1",
                      XDG_CONFIG_HOME=folder)
    cli_command = [CLI, "--input", table, "--seed", "1", "--format", "csv", "--output", output]
    starts, opens, start_exits, open_exits, clis, stalls = [], [], [], [], [], []
    try:
        for _ in range(rounds):
            start_shown, start_exit, _ = shown([KOLVANE, "--sector"], window_env, 0)
            open_shown, open_exit, stall = shown([KOLVANE, table], window_env, worlds)
            starts.append(start_shown)
            start_exits.append(start_exit)
            opens.append(open_shown)
            open_exits.append(open_exit)
            stalls.append(stall)
            clis.append(timed(cli_command, os.environ)[0])
        window_peak = peak_of([KOLVANE, table], window_env)
        start_peak = peak_of([KOLVANE, "--sector"], window_env)
        cli_peak = peak_of(cli_command, os.environ)
    finally:
        server.terminate()
        server.wait()
    start, opened, cli = statistics.median(starts), statistics.median(opens), statistics.median(clis)
    start_exit, open_exit = statistics.median(start_exits), statistics.median(open_exits)
    print(f"{worlds} worlds, median of {rounds} rounds")
    print(f"window start-up, exec to the empty window painted:   {start * 1000:.0f} ms")
    print(f"window, exec to every economy shown and painted:     {opened * 1000:.0f} ms")
    print(f"kolvane-cli to CSV, exec to exit:                    {cli * 1000:.0f} ms")
    print(f"ratio (window less start-up) / CLI:                  {(opened - start) / cli:.2f} (goal at most 2)")
    print(f"  the same with each window run to its exit:         {(open_exit - start_exit) / cli:.2f} "
          f"({open_exit * 1000:.0f} ms less {start_exit * 1000:.0f} ms)")
    print(f"longest time the window did not answer: {max(stalls)} ms (median {statistics.median(stalls):.0f} ms)")
    print(f"peak memory: window {window_peak / 1024:.1f} MiB (empty window {start_peak / 1024:.1f} MiB), "
          f"kolvane-cli {cli_peak / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
