#!/usr/bin/python3
"""The sector window as an assistive technology sees it over the real
accessibility bus (AT-SPI): the table of worlds, the detail panes and the
histogram named, with their roles, and the histogram's page opened through
its tab's action, as a screen reader user opens it.

Run inside a private session bus:  dbus-run-session -- sector_accessibility.py KOLVANE"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_checks import (Checks, accessibility_environment, accessible_application,  # noqa: E402
                            descendants, stop, wait_for)
from private_display import start_xvfb  # noqa: E402

KOLVANE = sys.argv[1]
TABLE = "Name,Profile,Codes\r\nRegina,766A500,\"Ag,Ri\"\r\nEfate,76XA500,\r\n"


def main():
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "subsector.csv")
    with open(path, "w", encoding="utf-8") as table:
        table.write(TABLE)
    server, display = start_xvfb(1280, 800)
    environment = accessibility_environment(display)
    program = subprocess.Popen([KOLVANE, path], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    checks = Checks()
    expect = checks.expect

    try:
        app = wait_for("kolvane on the accessibility bus", lambda: accessible_application("kolvane"))
        window = wait_for("the sector window", lambda: next(
            (child for child in descendants(app)
             if child.getRoleName() == "frame" and child.name.startswith("subsector.csv (seed ")), None))

        def named(role, name):
            return [a for a in descendants(window) if a.name == name and (role is None or a.getRoleName() == role)]

        def named_from(role, start):
            return [a for a in descendants(window)
                    if a.name.startswith(start) and (role is None or a.getRoleName() == role)]

        table = wait_for("the table of worlds", lambda: named("table", "Worlds"))[0]
        expect(table.getRoleName() == "table", "the table of worlds is no table")
        # Two rows and their columns: the file's three, the dice, thirty figures.
        cells = table.queryTable()
        expect(cells.nRows == 2, f"the table has {cells.nRows} rows")
        expect(cells.nColumns == 3 + 1 + 30, f"the table has {cells.nColumns} columns")
        expect(cells.getColumnDescription(1) == "Profile" or table.queryTable().getColumnHeader(1).name == "Profile",
               "the second column is not headed Profile")
        # The panes name the world they show.
        report = wait_for("the report of the first world", lambda: named_from("text", "Report of Regina (766A500)"))
        expect(len(report) == 1, "no single report pane that names its world")
        for role, name in [("text", "Seed"),
                           ("spin button", "Runs per world"), ("list", "Problems"), ("label", "Batch total")]:
            expect(len(named(role, name)) == 1, f"no single {role} named {name!r}")
        if report:
            text = report[0].queryText().getText(0, -1)
            expect(text.startswith("ECONOMIC EXTENSIONS"), f"the report pane holds {text[:40]!r}")
        # The other panes are pages of the tab list: opened by their tabs' actions.
        for tab_name, role, pane in [("Explanation", "text", "Explanation of every figure of Regina (766A500)"),
                                     ("Histogram", None, "Final gross world product histogram"),
                                     ("Chart", None, "Final gross world product of every world"),
                                     ("Map", "canvas", "Map of the worlds")]:
            tabs = named("page tab", tab_name)
            expect(len(tabs) == 1, f"no single tab {tab_name!r}")
            if not tabs:
                continue
            actions = tabs[0].queryAction()
            press = [i for i in range(actions.nActions) if actions.getName(i).lower() in ("press", "click", "switch")]
            expect(bool(press), f"the tab {tab_name!r} offers no press action")
            if press:
                actions.doAction(press[0])
            found = wait_for(f"the pane {pane!r}", lambda: named_from(role, pane))
            expect(len(found) == 1, f"no single pane named {pane!r}")
            if pane.endswith("histogram"):
                description = wait_for("the histogram's description",
                                       lambda: found[0].description.startswith("Final gross world product over")
                                       and found[0].description)
                expect("this world's economy" in description, f"the histogram is described as {description!r}")
            if pane == "Map of the worlds":
                # A table without a place column: the map says why it is empty and how to have one.
                expect(found[0].childCount == 0, f"the empty map has {found[0].childCount} children")
                expect(found[0].description.startswith("No map: the table has no column of places"),
                       f"the empty map is described as {found[0].description!r}")
            if pane.endswith("every world"):
                description = found[0].description
                expect(description.startswith("Final gross world product of 1 world, from "),
                       f"the chart is described as {description!r}")
        unnamed = [a.getRoleName() for a in descendants(window)
                   if not a.name and a.getRoleName() in ("table", "text", "push button", "spin button", "list",
                                                         "page tab")]
        expect(not unnamed, f"controls without a name: {unnamed}")
    finally:
        stop(program, server)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
