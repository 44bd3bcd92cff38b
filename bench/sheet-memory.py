#!/usr/bin/python3
"""Peak memory of kolvane --sheet as a sheet grows: the referee's sheet of
tables of 10,000 and 100,000 worlds, each with its place column (so with the
map on its first page) and without. The pages are painted into the file one
after another, each world's block made when its page is, so the memory grows
with the table (its rows and economies, and the map's page), not with the
sheet's pages. Prints each run's peak resident memory, time and pages; exits
1 when the 100,000-world sheet needs more than GOAL MB (default 600).

Usage: bench/sheet-memory.py [--kolvane PATH] [--goal MB]   (from the source folder, after a build)"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_tables import write_table  # noqa: E402

KOLVANE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "app", "kolvane")


def peak_of(command):
    """Seconds and peak resident memory in MB of one run of the command."""
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    start = time.monotonic()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"kolvane --sheet failed with status {os.waitstatus_to_exitcode(status)}: {process.stderr.read().decode()}")
    return time.monotonic() - start, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kolvane", default=KOLVANE)
    parser.add_argument("--goal", type=float, default=600)
    arguments = parser.parse_args()
    folder = tempfile.mkdtemp()
    worst = 0
    for worlds in (10000, 100000):
        placed = os.path.join(folder, f"placed-{worlds}.csv")
        write_table(placed, worlds)
        unplaced = os.path.join(folder, f"unplaced-{worlds}.csv")
        with open(placed, encoding="utf-8") as source, open(unplaced, "w", encoding="utf-8") as target:
            for line in source:
                target.write(line.split(",", 1)[1])  # without the Hex column: no map
        for name, table in (("with its map", placed), ("without a map", unplaced)):
            output = os.path.join(folder, "sheet.pdf")
            seconds, peak = peak_of([arguments.kolvane, "--sheet", table, "--seed", "1", "--paper", "a4",
                                     "--output", output])
            info = subprocess.run(["pdfinfo", output], capture_output=True, text=True, check=True).stdout
            pages = int(re.search(r"^Pages:\s+(\d+)", info, re.MULTILINE).group(1))
            print(f"{worlds:,} worlds, {name}: {peak:.0f} MB peak, {seconds:.1f} s, {pages:,} pages")
            if worlds == 100000:
                worst = max(worst, peak)
    print(f"goal: the 100,000-world sheet within {arguments.goal:.0f} MB: {'met' if worst <= arguments.goal else 'missed'}")
    return 0 if worst <= arguments.goal else 1


if __name__ == "__main__":
    sys.exit(main())
