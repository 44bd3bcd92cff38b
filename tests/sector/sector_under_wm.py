#!/usr/bin/python3
"""The sector window under a real X server and window manager (Xvfb and
openbox): `kolvane FILE` opens the file given on the command line, and a
second file dropped on the window over XDND, the protocol file managers drag
with, opens in its place. A screenshot of each, and of the bar chart of
every world (Ctrl+6), is written for a person to look at.

Usage: sector_under_wm.py KOLVANE SCREENSHOT-FOLDER   (needs Xvfb, openbox, python3-xlib)"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import XK, X, Xatom, display
from Xlib.ext import xtest
from Xlib.error import XError
from Xlib.protocol import event

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_checks import TIME_LIMIT, Checks, stop, wait_for  # noqa: E402
from private_display import start_xvfb  # noqa: E402

KOLVANE, SHOTS = sys.argv[1], sys.argv[2]
SCREEN = (1280, 800)
TABLE = ("Hex,Name,Profile,Codes,Starport\r\n0101,Regina,766A500,\"Ag,Ri\",A\r\n"
         "0102,Efate,76XA500,,B\r\n0103,Boughene,8A7C934,In,\"A,B\"\r\n")


def windows(x):
    pending = [x.screen().root]
    while pending:
        window = pending.pop()
        try:
            pending.extend(window.query_tree().children)
        except XError:
            continue
        yield window


def find_window(x, file_name):
    """The client window showing this file (its title starts with the name,
    then the seed) that accepts drops (XdndAware)."""
    name_atom, utf8 = x.intern_atom("_NET_WM_NAME"), x.intern_atom("UTF8_STRING")
    aware = x.intern_atom("XdndAware")
    for window in windows(x):
        try:
            name = window.get_full_property(name_atom, utf8)
            title = name.value.decode() if name is not None else ""
            if (title.startswith(file_name + " (seed ") and title.endswith(" — Kolvane Sector")
                    and window.get_full_property(aware, Xatom.ATOM)):
                return window
        except XError:
            continue
    return None


def find_empty_window(x):
    """The sector window before any table is shown."""
    name_atom, utf8 = x.intern_atom("_NET_WM_NAME"), x.intern_atom("UTF8_STRING")
    for window in windows(x):
        try:
            name = window.get_full_property(name_atom, utf8)
            if name is not None and name.value.decode() == "Kolvane Sector":
                return window
        except XError:
            continue
    return None


def screenshot(x, path):
    """The whole screen as a PNG file."""
    width, height = SCREEN
    image = x.screen().root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    raw = bytearray()
    data = image.data
    for row in range(height):
        raw.append(0)
        line = data[row * width * 4:(row + 1) * width * 4]
        for column in range(width):
            b, g, r = line[column * 4:column * 4 + 3]
            raw += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
    return len(set(bytes(raw[1:width * 3 * 50]))) > 8  # more than a blank screen


def press_keys(x, window, names):
    """Presses the keys together, as a user at the keyboard of the X server
    does (XTEST), with the window focused."""
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    x.sync()
    codes = [x.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
    for code in codes:
        xtest.fake_input(x, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(x, X.KeyRelease, code)
    x.sync()


def drop_file(x, target, path):
    """Drags a file onto the target as a file manager does (XDND version 5):
    enter, position over the window's middle, drop, and hand over the file's
    URI when the target asks for the selection."""
    atom = x.intern_atom
    source = x.screen().root.create_window(0, 0, 1, 1, 0, x.screen().root_depth)
    uri_list = atom("text/uri-list")
    source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)
    geometry = target.get_geometry()
    origin = target.translate_coords(x.screen().root, 0, 0)
    at_x, at_y = -origin.x + geometry.width // 2, -origin.y + geometry.height // 2

    def send(kind, data):
        message = event.ClientMessage(window=target, client_type=atom(kind), data=(32, data))
        target.send_event(message, event_mask=0)
        x.flush()

    send("XdndEnter", [source.id, 5 << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (at_x << 16) | at_y, X.CurrentTime, atom("XdndActionCopy")])
    accepted = finished = False
    dropped = False
    deadline = time.monotonic() + TIME_LIMIT
    while time.monotonic() < deadline and not finished:
        while x.pending_events():
            happened = x.next_event()
            if happened.type == X.ClientMessage and happened.client_type == atom("XdndStatus"):
                accepted = bool(happened.data[1][1] & 1)
                if accepted and not dropped:
                    send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                    dropped = True
            elif happened.type == X.ClientMessage and happened.client_type == atom("XdndFinished"):
                finished = True
            elif happened.type == X.SelectionRequest:
                uri = ("file://" + os.path.abspath(path) + "\r\n").encode()
                happened.requestor.change_property(happened.property, happened.target, 8, uri)
                notify = event.SelectionNotify(time=happened.time, requestor=happened.requestor,
                                               selection=happened.selection, target=happened.target,
                                               property=happened.property)
                happened.requestor.send_event(notify)
                x.flush()
        time.sleep(0.02)
    return accepted, finished


def window_titled(x, test):
    name_atom, utf8 = x.intern_atom("_NET_WM_NAME"), x.intern_atom("UTF8_STRING")
    for window in windows(x):
        try:
            name = window.get_full_property(name_atom, utf8)
            if name is not None and test(name.value.decode()):
                return window
        except XError:
            continue
    return None


def kill_with_an_edit(x, environment, table, checks):
    """A profile edited with the keys, the program killed (SIGKILL) a few
    seconds later: opened again, it asks whether to bring the edit back, and
    Enter brings it, the window marked as holding unsaved edits."""
    name = os.path.basename(table)
    program = subprocess.Popen([KOLVANE, table], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for("the table to edit", lambda: find_window(x, name))
        time.sleep(1.5)  # rolled and shown, the Name cell current
        press_keys(x, window, ["Right"])
        press_keys(x, window, ["Right"])
        press_keys(x, window, ["F2"])
        for key in ["8", "A", "7", "C", "9", "3", "4", "Return"]:
            press_keys(x, window, [key])
        edited = wait_for("the edit's mark in the title", lambda: window_titled(
            x, lambda title: title.startswith(name + " (seed ") and "*" in title), limit=10)
        checks.expect(edited is not None, "no edit was made")
        time.sleep(3.0)  # the edits kept for recovery
    finally:
        program.kill()
        program.wait()
    program = subprocess.Popen([KOLVANE, table], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        wait_for("the offer of the edits", lambda: window_titled(x, lambda title: title == "Kolvane Sector")
                 and window_titled(x, lambda title: title.startswith(name)))
        time.sleep(0.5)
        screenshot(x, os.path.join(SHOTS, "sector-recovery.png"))
        # The question has the focus as it opens; Enter presses its default, Restore.
        subprocess.run(["xdotool", "search", "--name", "^Kolvane Sector$", "windowactivate", "--sync", "key", "Return"],
                       env=environment, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        restored = wait_for("the edit back", lambda: window_titled(
            x, lambda title: title.startswith(name + " (seed ") and "*" in title), limit=10)
        checks.expect(restored is not None, "the edit did not come back")
    except RuntimeError as error:
        checks.expect(False, str(error))
    finally:
        stop(program)


def main():
    folder = tempfile.mkdtemp()
    first, second = os.path.join(folder, "spinward.csv"), os.path.join(folder, "trojan.txt")
    with open(first, "w", encoding="utf-8") as table:
        table.write(TABLE)
    with open(second, "w", encoding="utf-8") as lines:
        lines.write("Regina: 766A500 Ag,Ri A\nMora: 8A7C934 In B\n")
    os.makedirs(SHOTS, exist_ok=True)
    server, name = start_xvfb(*SCREEN)
    # The program's settings and recovery files in folders of this run's own.
    environment = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb",
                       XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_STATE_HOME=os.path.join(folder, "state"))
    manager = subprocess.Popen(["openbox"], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    checks = Checks()
    try:
        x = display.Display(name)
        check = x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        wait_for("the window manager", lambda: x.screen().root.get_full_property(check, Xatom.WINDOW))
        program = subprocess.Popen([KOLVANE, first], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        window = wait_for("the sector window of the file", lambda: find_window(x, "spinward.csv"))
        checks.expect(True, "the sector window of the file")
        time.sleep(1.5)  # the economies rolled and painted
        shot = os.path.join(SHOTS, "sector-opened.png")
        checks.expect(screenshot(x, shot), f"the screenshot {shot} is blank")
        # Ctrl+6 shows the bar chart of every world beside the histogram.
        press_keys(x, window, ["Control_L", "6"])
        time.sleep(0.5)
        shot = os.path.join(SHOTS, "sector-chart.png")
        checks.expect(screenshot(x, shot), f"the screenshot {shot} is blank")
        accepted, finished = drop_file(x, window, second)
        checks.expect(accepted and finished, f"the drop was accepted {accepted}, finished {finished}")
        try:
            wait_for("the dropped file in the window", lambda: find_window(x, "trojan.txt"))
            checks.expect(True, "the dropped file in the window")
        except RuntimeError as error:
            checks.expect(False, str(error))
        time.sleep(1.0)
        screenshot(x, os.path.join(SHOTS, "sector-dropped.png"))
        stop(program)

        # A named pipe nobody writes to, given on the command line: the window
        # opens and waits with Cancel; closed with Ctrl+W, the program ends.
        pipe = os.path.join(folder, "in.csv")
        os.mkfifo(pipe)
        program = subprocess.Popen([KOLVANE, pipe], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        waiting = wait_for("the window waiting on the pipe", lambda: find_empty_window(x))
        time.sleep(1.0)
        screenshot(x, os.path.join(SHOTS, "sector-pipe.png"))
        press_keys(x, waiting, ["Control_L", "w"])
        try:
            program.wait(timeout=10)
            checks.expect(program.returncode == 0, f"closed, the program ended with status {program.returncode}")
        except subprocess.TimeoutExpired:
            checks.expect(False, "the program did not end after its window waiting on a pipe was closed")
        kill_with_an_edit(x, environment, first, checks)
        print(f"screenshots in {SHOTS}")
    finally:
        stop(program, manager, server)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
