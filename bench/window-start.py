#!/usr/bin/python3
"""Start-up of the kolvane window against a bare Qt window showing one label
and one button (goal: at most 1.15 times its time and its memory).

Both programs run alternately on a private Xvfb display, with no window
manager. For each start it takes the time from exec to the window mapped and
fully painted (the last X Damage event on the window before it stays quiet
for QUIET seconds) and the resident memory once shown (VmRSS from
/proc/PID/status), then prints the medians and their ratios.

Usage: bench/window-start.py [ROUNDS] [KOLVANE] [BARE_WINDOW]
       (defaults: 30 rounds, build/app/kolvane, build/bench/bare_window)
Needs Xvfb and python3-xlib (scripts/install-deps.sh installs both).
"""
import os
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

# The private display the window tests and the start-up measurement share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from private_display import start_xvfb  # noqa: E402

QUIET = 0.4        # seconds without damage that count as "fully painted"
TIME_LIMIT = 20.0  # seconds one start may take before the run is abandoned


def resident_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def measure(program, name, environment):
    """Seconds from exec to the last paint of the first window mapped, and KiB resident then."""
    x = display.Display(name)
    x.damage_query_version()  # the server serves Damage to a client only after this
    root = x.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x.sync()
    damage_event = x.extension_event.DamageNotify if hasattr(x.extension_event, "DamageNotify") else None
    started = time.perf_counter()
    process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watched, mapped, last_paint = set(), None, None
    try:
        while True:
            now = time.perf_counter()
            if now - started > TIME_LIMIT:
                raise RuntimeError(f"{program} did not paint within {TIME_LIMIT} s")
            if last_paint is not None and now - last_paint > QUIET:
                break
            if not x.pending_events():
                select.select([x.fileno()], [], [], 0.01)
            while x.pending_events():
                event = x.next_event()
                if event.type == X.CreateNotify:
                    event.window.damage_create(damage.DamageReportRawRectangles)
                    watched.add(event.window.id)
                elif event.type == X.MapNotify and event.window.id in watched and mapped is None:
                    mapped = event.window.id
                elif damage_event is not None and event.type == damage_event and event.drawable.id == mapped:
                    last_paint = time.perf_counter()
        if process.poll() is not None:
            raise RuntimeError(f"{program} ended with status {process.returncode} before it was measured")
        return last_paint - started, resident_kib(process.pid)
    finally:
        process.terminate()
        process.wait()
        x.close()


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    kolvane = sys.argv[2] if len(sys.argv) > 2 else "build/app/kolvane"
    bare = sys.argv[3] if len(sys.argv) > 3 else "build/bench/bare_window"
    for program in (kolvane, bare):
        if not os.access(program, os.X_OK):
            sys.exit(f"window-start: no program at {program} (build it first)")
    server, name = start_xvfb(1280, 1024)
    environment = {key: value for key, value in os.environ.items() if key not in ("WAYLAND_DISPLAY",)}
    environment.update(DISPLAY=name, QT_QPA_PLATFORM="xcb")
    try:
        probe = display.Display(name)
        if not probe.has_extension("DAMAGE"):
            sys.exit("window-start: the X server has no Damage extension")
        probe.close()
        results = {kolvane: ([], []), bare: ([], [])}
        measure(kolvane, name, environment)  # warm the file cache once for each
        measure(bare, name, environment)
        for _ in range(rounds):
            for program in (kolvane, bare):
                seconds, kib = measure(program, name, environment)
                results[program][0].append(seconds)
                results[program][1].append(kib)
    finally:
        server.terminate()
        server.wait()

    medians = {program: (statistics.median(times), statistics.median(memory))
               for program, (times, memory) in results.items()}
    for label, program in (("kolvane", kolvane), ("bare window", bare)):
        seconds, kib = medians[program]
        print(f"{label:12} start to painted {seconds * 1000:6.1f} ms   resident once shown {kib / 1024:5.1f} MiB")
    time_ratio = medians[kolvane][0] / medians[bare][0]
    memory_ratio = medians[kolvane][1] / medians[bare][1]
    print(f"ratios over {rounds} alternating rounds (median): start-up {time_ratio:.2f}x, memory {memory_ratio:.2f}x"
          " (goal: at most 1.15x each)")


if __name__ == "__main__":
    main()
