#!/usr/bin/python3
"""The kolvane window opens centred on the screen frame included, under a real
window manager (openbox on a private Xvfb display), which puts its frame and
title bar round the window only after the window is shown.

Usage: centred_with_frame.py KOLVANE    (needs Xvfb, openbox, python3-xlib)"""
import os
import subprocess
import sys
import time

from Xlib import Xatom, display
from Xlib.error import XError

# The private display the window tests and the start-up measurement share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_checks import stop  # noqa: E402
from private_display import start_xvfb  # noqa: E402

KOLVANE = sys.argv[1]
TIME_LIMIT = 20.0
SCREEN = (1280, 1024)


def frame_of(x, title):
    """The outer rectangle of the managed window with this title, once the
    window manager has said how wide its frame is; None until then."""
    extents_atom = x.intern_atom("_NET_FRAME_EXTENTS")
    name_atom = x.intern_atom("_NET_WM_NAME")
    utf8 = x.intern_atom("UTF8_STRING")
    pending = [x.screen().root]
    while pending:
        window = pending.pop()
        try:
            name = window.get_full_property(name_atom, utf8)
            if name is not None and name.value.decode() == title:
                extents = window.get_full_property(extents_atom, Xatom.CARDINAL)
                if extents is None:
                    return None
                left, right, top, bottom = extents.value
                geometry = window.get_geometry()
                origin = window.translate_coords(x.screen().root, 0, 0)
                inner_x, inner_y = -origin.x, -origin.y
                return (inner_x - left, inner_y - top, geometry.width + left + right, geometry.height + top + bottom)
            pending.extend(window.query_tree().children)
        except XError:  # a window that went away while being looked at
            continue
    return None


def centre_offset(frame):
    """How far the frame's centre lies from the screen's, in whole pixels
    (an odd width cannot be centred closer than half a pixel)."""
    left, top, width, height = frame
    return int((left + width / 2) - SCREEN[0] / 2), int((top + height / 2) - SCREEN[1] / 2)


def main():
    server, name = start_xvfb(*SCREEN)
    environment = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
    manager = subprocess.Popen(["openbox"], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        x = display.Display(name)
        # The window manager announces itself on the root window once it runs.
        check = x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = time.monotonic() + TIME_LIMIT
        while x.screen().root.get_full_property(check, Xatom.WINDOW) is None and time.monotonic() < deadline:
            time.sleep(0.05)
        program = subprocess.Popen([KOLVANE], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The window is placed again once its frame is known: wait for the
        # place it settles in, for as long as a slow machine may need.
        deadline = time.monotonic() + TIME_LIMIT
        frame = None
        while time.monotonic() < deadline:
            if server.poll() is not None or manager.poll() is not None:
                print("0 passed, 1 failed\nthe X server or the window manager stopped")
                return 1
            frame = frame_of(x, "Orbilon Kolvane (V1)") or frame
            if frame is not None and centre_offset(frame) == (0, 0):
                break
            time.sleep(0.05)
        if frame is None:
            print("0 passed, 1 failed\nthe window never appeared with a frame")
            return 1
        left, top, width, height = frame
        off_x, off_y = centre_offset(frame)
        framed = width > 543 and height > 303
        centred = off_x == 0 and off_y == 0
        failures = []
        if not framed:
            failures.append(f"the window manager gave no frame: {width}x{height}")
        if not centred:
            failures.append(f"the framed window ({width}x{height} at {left},{top}) is {off_x:+d},{off_y:+d} "
                            "pixels from the screen's centre")
        for failure in failures:
            print(failure)
        print(f"{2 - len(failures)} passed, {len(failures)} failed")
        return 1 if failures else 0
    finally:
        stop(program, manager, server)


if __name__ == "__main__":
    sys.exit(main())
