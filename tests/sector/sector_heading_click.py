#!/usr/bin/python3
"""A referee's first minutes with a table, under a real X server, window
manager and accessibility bus: `kolvane FILE --seed 1105` opens the table, a
click with xdotool on a column heading sorts the table by it (read back over
AT-SPI, as a screen reader reads it), a second click reverses the order, and
the same table opened again with a plain `kolvane FILE` gets the seed it had.
Screenshots of each step are written for a person to look at.

Run inside a private session bus:
  dbus-run-session -- sector_heading_click.py KOLVANE SCREENSHOT-FOLDER
(needs Xvfb, openbox, xdotool, ImageMagick's import, python3-pyatspi)"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_checks import (Checks, accessibility_environment, accessible_application,  # noqa: E402
                            descendants, start_window_manager, stop, wait_for)
from private_display import start_xvfb  # noqa: E402

KOLVANE, SHOTS = sys.argv[1], sys.argv[2]
TABLE = ("Hex,Name,Profile,Codes,Starport\r\n"
         "0101,Regina,A788935,\"Ag,Ri\",A\r\n"
         "0102,Efate,8A7C934,In,B\r\n"
         "0103,Boughene,5435322,Po,C\r\n"
         "0104,Jewell,766A500,,D\r\n"
         "0105,Mora,3435322,,A\r\n")


def screenshot(environment, name):
    path = os.path.join(SHOTS, name)
    subprocess.run(["import", "-window", "root", path], env=environment, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def sector_window(app, file_name):
    """The frame of the sector window showing this file, its title naming the seed."""
    return next((child for child in descendants(app)
                 if child.getRoleName() == "frame" and child.name.startswith(file_name + " (seed ")), None)


def column_of(table, heading):
    cells = table.queryTable()
    for column in range(cells.nColumns):
        header = cells.getColumnHeader(column)
        if header is not None and header.name == heading:
            return column
    return None


def column_texts(table, column):
    cells = table.queryTable()
    return [cells.getAccessibleAt(row, column).name for row in range(cells.nRows)]


def heading_extents(table, column):
    import pyatspi
    extents = table.queryTable().getColumnHeader(column).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (extents.x, extents.y, extents.width, extents.height)


def settled_extents(table, column):
    """The heading's place once the window manager has stopped moving the window."""
    def still():
        first = heading_extents(table, column)
        time.sleep(0.3)
        return first if first == heading_extents(table, column) and first[2] > 0 else None
    return wait_for("the heading to stay in place", still)


def click_heading(table, heading, environment):
    """Clicks the middle of a column's heading with the X server's own
    pointer, as a user does, and says whether the heading was on the screen."""
    column = column_of(table, heading)
    if column is None:
        return False
    left, top, width, height = settled_extents(table, column)
    x, y = left + width // 2, top + height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=environment, check=True)
    return True


def start(arguments, environment):
    return subprocess.Popen([KOLVANE, *arguments], env=environment, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def main():
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "subsector.csv")
    with open(path, "w", encoding="utf-8") as table:
        table.write(TABLE)
    os.makedirs(SHOTS, exist_ok=True)
    server, display = start_xvfb(1280, 800)
    environment = accessibility_environment(display)
    # The program's settings (the seeds it keeps per file) in a folder of this run's own.
    environment["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    manager = start_window_manager(environment)
    checks = Checks()
    expect = checks.expect
    program = None
    try:
        program = start([path, "--seed", "1105"], environment)
        app = wait_for("kolvane on the accessibility bus", lambda: accessible_application("kolvane"))
        window = wait_for("the sector window", lambda: sector_window(app, "subsector.csv"))
        expect(window.name.startswith("subsector.csv (seed 1105)"), f"the window is titled {window.name!r}")
        table = wait_for("the table of worlds", lambda: next(
            (a for a in descendants(window) if a.getRoleName() == "table" and a.name == "Worlds"), None))
        # Rolled: the dice are there.
        wait_for("the economies", lambda: column_texts(table, column_of(table, "Dice"))[0])
        screenshot(environment, "heading-before.png")
        name, profile = column_of(table, "Name"), column_of(table, "Profile")
        expect(name is not None and profile is not None, "no Name or Profile heading")
        if name is None or profile is None:
            return checks.summary()
        expect(column_texts(table, name) == ["Regina", "Efate", "Boughene", "Jewell", "Mora"],
               f"the file's order is {column_texts(table, name)}")

        expect(click_heading(table, "Profile", environment), "the Profile heading is not on the screen")
        ascending = wait_for("the table sorted by profile",
                             lambda: column_texts(table, profile) == sorted(column_texts(table, profile))
                             and column_texts(table, profile))
        expect(ascending == ["3435322", "5435322", "766A500", "8A7C934", "A788935"],
               f"sorted by profile: {ascending}")
        expect(column_texts(table, name) == ["Mora", "Boughene", "Jewell", "Efate", "Regina"],
               f"the names follow their rows: {column_texts(table, name)}")
        time.sleep(0.5)
        screenshot(environment, "heading-ascending.png")

        expect(click_heading(table, "Profile", environment), "the Profile heading is gone after a click")
        descending = wait_for("the order reversed",
                              lambda: column_texts(table, profile) == sorted(column_texts(table, profile),
                                                                             reverse=True)
                              and column_texts(table, profile))
        expect(descending[0] == "A788935", f"reversed: {descending}")
        time.sleep(0.5)
        screenshot(environment, "heading-descending.png")
        stop(program)
        # The accessibility registry lets the ended program go first: until
        # it has, it may keep a new one waiting to be listed.
        wait_for("the first kolvane to leave the accessibility bus",
                 lambda: accessible_application("kolvane") is None, limit=60)

        # Opened again without a seed: the seed it had.
        program = start([path], environment)
        again = wait_for("the window again", lambda: sector_window(
            wait_for("kolvane again", lambda: accessible_application("kolvane")), "subsector.csv"))
        expect(again.name.startswith("subsector.csv (seed 1105)"), f"opened again, the window is titled {again.name!r}")
        time.sleep(1.0)
        screenshot(environment, "reopened.png")
        print(f"screenshots in {SHOTS}")
    finally:
        stop(program, manager, server)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
