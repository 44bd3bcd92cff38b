"""A private X display for the window's tests and start-up measurement."""
import os
import subprocess
import sys


def start_xvfb(width=1024, height=768):
    """Starts Xvfb on a display number it picks itself (so runs side by side
    never collide) and returns the server and its display name, ":N"."""
    read_end, write_end = os.pipe()
    command = ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
               "-nolisten", "tcp", "-noreset"]
    server = subprocess.Popen(command, pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        sys.exit("could not start Xvfb")
    return server, f":{number}"
