#!/usr/bin/env python3
"""The kolvane program as a user starts it: --help and --version answer on
standard output without a display, and without a usable display the program
says what is missing in one line and exits with status 1."""
import os
import subprocess
import sys

KOLVANE, MANUAL, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]


def without_display(**extra):
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    environment.update(extra)
    return environment


def run(arguments, environment):
    return subprocess.run([KOLVANE, *arguments], env=environment, capture_output=True, timeout=30, check=False)


def check_answer(name, arguments, wanted_in_stdout):
    """An answer on stdout, nothing on stderr, status 0, with no display at all."""
    result = run(arguments, without_display())
    stdout = result.stdout.decode()
    problems = []
    if result.returncode != 0:
        problems.append(f"status {result.returncode}")
    if result.stderr:
        problems.append(f"stderr {result.stderr.decode()!r}")
    for wanted in wanted_in_stdout:
        if wanted not in stdout:
            problems.append(f"stdout lacks {wanted!r}: {stdout!r}")
    return name, problems


def check_no_display(name, environment, wanted_in_line, arguments=()):
    """One line on stderr naming what is missing and kolvane-cli; status 1."""
    result = run(list(arguments), environment)
    lines = result.stderr.decode().splitlines()
    problems = []
    if result.returncode != 1:
        problems.append(f"status {result.returncode}")
    if len(lines) != 1:
        problems.append(f"stderr has {len(lines)} lines: {lines!r}")
    elif wanted_in_line not in lines[0] or "kolvane-cli" not in lines[0]:
        problems.append(f"the line does not name {wanted_in_line!r} and kolvane-cli: {lines[0]!r}")
    if result.stdout:
        problems.append(f"stdout {result.stdout.decode()!r}")
    return name, problems


def check_mistake(name, arguments, wanted_line):
    """A mistake in the arguments is told in one line and status 2, before
    any display is looked for."""
    result = run(arguments, without_display())
    lines = result.stderr.decode().splitlines()
    problems = []
    if result.returncode != 2:
        problems.append(f"status {result.returncode}")
    if lines != [wanted_line]:
        problems.append(f"stderr {lines!r}")
    return name, problems


def check_manual():
    """The manual page documents the options the program answers."""
    text = open(MANUAL, encoding="utf-8").read()
    options = ("\\-\\-help", "\\-\\-version", "\\-\\-sheet", ".SH EXIT STATUS")
    problems = [f"the manual page lacks {option}" for option in options if option not in text]
    return "manual page", problems


def main():
    checks = [
        check_answer("--help", ["--help"], ["Usage: kolvane", "--version", "kolvane-cli", "--sheet TABLE"]),
        check_answer("--version", ["--version"], [f"kolvane {VERSION}\n"]),
        check_answer("--help after another argument", ["-x", "--help"], ["Usage: kolvane"]),
        check_no_display("no display set", without_display(), "DISPLAY"),
        check_no_display("a display that cannot be reached", without_display(DISPLAY=":987"), '":987"'),
        check_no_display("a platform that cannot start", without_display(QT_QPA_PLATFORM="nonesuch"), '"nonesuch"'),
        check_no_display("a table to open, no display", without_display(), "DISPLAY", [MANUAL]),
        check_no_display("the sector window, no display", without_display(), "DISPLAY", ["--sector"]),
        check_no_display("a file named like an option, after --", without_display(), "DISPLAY", ["--", "-dash.csv"]),
        check_mistake("a mistyped option", ["--shet", "t.csv"],
                      "kolvane: unknown option '--shet'; did you mean '--sheet'?"),
        check_mistake("a file named like an option", ["-dash.csv"],
                      "kolvane: unknown option '-dash.csv' (see --help for the options); "
                      "to open a file of that name: kolvane -- -dash.csv"),
        check_mistake("a sheet's option without --sheet", ["t.csv", "--handout"],
                      "kolvane: --handout is for a sheet: kolvane --sheet TABLE --handout ..."),
        check_manual(),
    ]
    failed = 0
    for name, problems in checks:
        for problem in problems:
            print(f"{name}: {problem}")
        failed += bool(problems)
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
