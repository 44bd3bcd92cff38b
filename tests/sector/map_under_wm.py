#!/usr/bin/python3
"""The map pane as a referee and a screen reader meet it, under a real X
server, window manager and accessibility bus: `kolvane FILE --seed 1105`
opens a 40-world subsector, Ctrl+7 (typed with xdotool) shows the map, which
AT-SPI reads as a canvas named "Map of the worlds" with one child per world,
named, where its hex is drawn; a click with the X server's pointer on a
world's hex selects it (the report pane names it) and the Right arrow moves
to another world. Run in English and in German, whose numbers the hover text
follows; a screenshot of each for a person to look at.

Run inside a private session bus:
  dbus-run-session -- map_under_wm.py KOLVANE TABLE SCREENSHOT-FOLDER
(needs Xvfb, openbox, xdotool, ImageMagick's import, python3-pyatspi)"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_checks import (Checks, accessibility_environment, accessible_application,  # noqa: E402
                            descendants, start_window_manager, stop, wait_for)
from private_display import start_xvfb  # noqa: E402

KOLVANE, TABLE, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]


def screenshot(environment, name):
    path = os.path.join(SHOTS, name)
    subprocess.run(["import", "-window", "root", path], env=environment, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def extents(accessible):
    import pyatspi
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def settled(accessible):
    """Its place once the window manager has stopped moving the window."""
    def still():
        first = extents(accessible)
        time.sleep(0.3)
        return first if first == extents(accessible) and first[2] > 0 else None
    return wait_for("the map to stay in place", still)


def named_worlds():
    """The table's names of the worlds (a profile of seven digits) whose hex is a subsector's."""
    with open(TABLE, encoding="utf-8") as table:
        return {row["Name"] for row in csv.DictReader(table)
                if re.fullmatch(r"0[1-8](0[1-9]|10)", row["Hex"]) and re.fullmatch(r"[0-9A-F]{7}", row["Profile"])}


def run(locale, checks):
    expect = checks.expect
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "subsector-40.csv")
    shutil.copyfile(TABLE, path)
    server, display = start_xvfb(1400, 900)
    environment = accessibility_environment(display)
    environment["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    environment["LC_ALL"] = locale
    import pyatspi  # only once the display is set
    manager = start_window_manager(environment)
    program = None
    try:
        program = subprocess.Popen([KOLVANE, path, "--seed", "1105"], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        app = wait_for("kolvane on the accessibility bus", lambda: accessible_application("kolvane"))
        window = wait_for("the sector window", lambda: next(
            (a for a in descendants(app) if a.getRoleName() == "frame" and a.name.startswith("subsector-40.csv")),
            None))
        wait_for("the economies", lambda: any(a.name.startswith("Report of ") for a in descendants(window)))
        subprocess.run(["xdotool", "search", "--sync", "--name", "subsector-40.csv", "windowactivate", "--sync"],
                       env=environment, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+7"], env=environment, check=True)
        canvas = wait_for("the map", lambda: next(
            (a for a in descendants(window) if a.name == "Map of the worlds" and a.childCount > 0), None))
        expect(canvas.getRoleName() == "canvas", f"the map's role is {canvas.getRoleName()!r}")
        expect(canvas.description.startswith("Map of "), f"the map is described as {canvas.description[:60]!r}")
        left, top, width, height = settled(canvas)
        worlds = [canvas.getChildAtIndex(i) for i in range(canvas.childCount)]
        names = {world.name for world in worlds}
        expected = named_worlds()
        expect(names == expected, f"the map's worlds differ from the table's: {sorted(names ^ expected)}")
        boxes = [extents(world) for world in worlds]
        inside = all(left <= x and x + w <= left + width + 1 and top <= y and y + h <= top + height + 1
                     for x, y, w, h in boxes)
        expect(inside, "a world's hex lies outside the map")
        expect(all(world.getRoleName() == "image" for world in worlds), "a world is not an image of the map")
        # What hovering tells, in the locale's numbers: German's decimal comma.
        figure = r"final gross world product [\d.]+,\d+$" if locale.startswith("de") else \
            r"final gross world product [\d,]+\.\d+$"
        wrong = [world.description for world in worlds if not re.search(figure, world.description)]
        expect(not wrong, f"hover texts not in the numbers of {locale}: {wrong[:3]}")
        # A click on a world's hex selects it: the report pane names it.
        target = next(world for world in worlds if world.name == "Vantor")
        x, y, w, h = extents(target)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1"],
                       env=environment, check=True)
        wait_for("the report of Vantor", lambda: any(a.name.startswith("Report of Vantor") for a in
                                                     descendants(window)))
        selected = [world.name for world in worlds if world.getState().contains(pyatspi.STATE_SELECTED)]
        expect(selected == ["Vantor"], f"selected on the map: {selected}")
        time.sleep(0.5)
        screenshot(environment, f"map-{locale.split('.')[0]}.png")
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Right"], env=environment, check=True)
        moved = wait_for("another world", lambda: next(
            (a.name for a in descendants(window) if a.name.startswith("Report of ")
             and not a.name.startswith("Report of Vantor")), None))
        expect(moved.startswith("Report of "), f"after Right the report is {moved!r}")
        time.sleep(0.3)
        screenshot(environment, f"map-{locale.split('.')[0]}-right.png")
    finally:
        stop(program, manager, server)


def main():
    os.makedirs(SHOTS, exist_ok=True)
    checks = Checks()
    for locale in ("C.UTF-8", "de_DE.UTF-8"):
        run(locale, checks)
    print(f"screenshots in {SHOTS}")
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
