#!/usr/bin/python3
"""The economy sheet of a large table rendered to PDF by kolvane --sheet.

Writes a table of WORLDS worlds (1,000 by default) and renders its sheet
ROUNDS times (3 by default) each way: the referee's sheet; the referee's
sheet with every figure explained, each world's histogram and the bar chart;
and the players' handout. kolvane --sheet runs as a script runs it, with no
display. Prints for each the median time in seconds, the pages of the PDF
file, its size and the peak memory of one run.

Usage: bench/sheet-render.py [WORLDS] [ROUNDS]   (from the source folder, after a build)"""
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_tables import table_from_arguments  # noqa: E402

KOLVANE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "app", "kolvane")
KINDS = [
    ("referee's sheet", []),
    ("referee's sheet, explained, histograms, chart", ["--explain", "--histograms", "--chart"]),
    ("players' handout", ["--handout"]),
]


def run(command):
    """Wall time in seconds and peak memory in KiB of one run of the command alone."""
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    start = time.monotonic()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - start
    error = process.stderr.read().decode()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"kolvane --sheet failed with status {process.returncode}: {error}")
    return elapsed, usage.ru_maxrss


def pages_of(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.MULTILINE).group(1))


def main():
    worlds, rounds, folder, table = table_from_arguments(1000, 3)
    output = os.path.join(folder, "sheet.pdf")
    print(f"kolvane --sheet of a table of {worlds:,} worlds, A4, median of {rounds} rounds")
    for name, options in KINDS:
        command = [KOLVANE, "--sheet", table, "--seed", "1", "--paper", "a4", "--output", output, *options]
        times, peaks = [], []
        for _ in range(rounds):
            elapsed, peak = run(command)
            times.append(elapsed)
            peaks.append(peak)
        print(f"{name}: {statistics.median(times):.2f} s, {pages_of(output)} pages, "
              f"{os.path.getsize(output) / 1e6:.1f} MB, peak memory {max(peaks) / 1024:.0f} MiB")


if __name__ == "__main__":
    main()
