#!/usr/bin/python3
"""The kolvane window as an assistive technology sees it over the real
accessibility bus (AT-SPI): every control named, with its role and its
enabled state, and "New Economy" pressed through its accessible action.

Run inside a private session bus:  dbus-run-session -- accessibility_over_atspi.py KOLVANE
It starts its own Xvfb display; the session bus starts the accessibility bus
when the program first asks for it."""
import os
import subprocess
import sys

# The private display the window tests and the start-up measurement share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from desktop_checks import (Checks, accessibility_environment, accessible_application,  # noqa: E402
                            descendants, stop, wait_for)
from private_display import start_xvfb  # noqa: E402

KOLVANE = sys.argv[1]


def main():
    server, display = start_xvfb(1024, 768)
    environment = accessibility_environment(display)
    program = subprocess.Popen([KOLVANE], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    checks = Checks()
    try:
        import pyatspi  # after DISPLAY is set: the library may look for the bus on the display
        from pyatspi import STATE_ENABLED, STATE_SENSITIVE, STATE_SHOWING

        def control(role, name):
            """The one control of the window with this role and name."""
            found = [a for a in descendants(window) if a.getRoleName() == role and a.name == name]
            return found[0] if len(found) == 1 else None

        app = wait_for("kolvane on the accessibility bus", lambda: accessible_application("kolvane"))
        window = wait_for("the window", lambda: next(
            (child for child in descendants(app) if child.getRoleName() == "frame"), None))
        checks.expect(window.name == "Orbilon Kolvane (V1)", f"the window is named {window.name!r}")
        # The names are given once the bus listens: wait for the last one given.
        wait_for("the named lists", lambda: control("list", "Gas Giants"))

        def enabled(accessible):
            states = accessible.getState()
            return states.contains(STATE_ENABLED) and states.contains(STATE_SENSITIVE)

        # Role, name, enabled at open, and a description where the name needs one.
        expected = [
            ("list", "Population", False, "Choosing a value enters it at once and opens the next list."),
            ("list", "Government", False, None),
            ("list", "Law Level", False, None),
            ("list", "Tech Level", False, None),
            ("list", "Population Multiplier", True, None),
            ("list", "Planetoid Belts", True, None),
            ("list", "Gas Giants", True, None),
            ("text", "Instructions", True, "What the window asks for next."),
            ("text", "Economy report", True, None),
            ("push button", "New Economy", True, None),
            ("push button", "View Economy", False, None),
            ("push button", "Save Economy", False, None),
            ("push button", "Print Economy", False, None),
            ("push button", "Quit", True, None),
            ("check box", "Ag", False, "Trade code"),
            ("check box", "Wa", False, "Trade code"),
            ("check box", "D", False, "Starport type"),
            ("label", "Population", False, None),
            ("label", "Instructions", True, None),
        ]
        for role, name, is_enabled, description in expected:
            found = control(role, name)
            checks.expect(found is not None, f"no single {role} named {name!r}")
            if found is None:
                continue
            checks.expect(enabled(found) == is_enabled, f"{role} {name!r} enabled is {enabled(found)}")
            if description is not None:
                checks.expect(found.description == description,
                              f"{role} {name!r} is described as {found.description!r}")
        picture = [a for a in descendants(window) if a.name == "Orbilon Kolvane (V1)" and a is not window]
        checks.expect(len(picture) == 1 and picture[0].description == "Title picture",
                      "the title picture is not named after the program")
        unnamed = [a.getRoleName() for a in descendants(window)
                   if not a.name and a.getRoleName() in ("list", "text", "push button", "check box", "image")]
        checks.expect(not unnamed, f"controls without a name: {unnamed}")

        # "New Economy" through its action, as a screen reader user presses it.
        new_economy = control("push button", "New Economy")
        actions = new_economy.queryAction()
        press = [i for i in range(actions.nActions) if actions.getName(i) in ("Press", "press", "click")]
        checks.expect(bool(press), "New Economy offers no press action")
        if press:
            actions.doAction(press[0])
            population = control("list", "Population")
            wait_for("the population list to open", lambda: enabled(population))
            checks.expect(population.childCount == 11, f"the population list offers {population.childCount} items")
            instructions = control("text", "Instructions").queryText()
            prompt = instructions.getText(0, -1)
            checks.expect(prompt == "Input Population Exponent for world.", f"the instructions say {prompt!r}")
            checks.expect(not picture[0].getState().contains(STATE_SHOWING) if picture else False,
                          "the title picture still shows")
    finally:
        stop(program, server)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
