#!/usr/bin/env python3
"""The command line's report under each real locale of the suite: the figures
of one world, rolled with known dice, use that locale's separators."""
import os
import re
import subprocess
import sys

CLI = sys.argv[1]
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "LocaleTable.h")


def locale_rows():
    """The rows of the shared table: name and the four expected figures."""
    text = open(TABLE, encoding="utf-8").read()
    pattern = re.compile(r'\{"([^"]+)", \'.\', (?:\'.\'|std::nullopt), "([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)"\}')
    return pattern.findall(text)


def world():
    text = open(TABLE, encoding="utf-8").read()
    value = lambda name: re.search(name + r' = "([^"]*)"', text).group(1)
    dice = re.search(r"kLocaleWorldDice\[\] = \{([^}]*)\}", text).group(1).replace(" ", "")
    return [value("kLocaleWorld"), "--codes", value("kLocaleWorldCodes"), "--starport", value("kLocaleWorldStarport"),
            "--dice", dice, "--format", "report"]


def main():
    rows = locale_rows()
    if len(rows) < 5:
        print(f"expected the five locales of the table, found {len(rows)}")
        return 1
    failures = 0
    for name, trade, product, budget, expenses in rows:
        environment = {key: value for key, value in os.environ.items() if not key.startswith("LC_")}
        environment["LC_ALL"] = name
        result = subprocess.run([CLI, *world()], env=environment, capture_output=True, check=False)
        lines = result.stdout.decode("utf-8").splitlines()
        expected = {
            10: f"Resource Trade: {trade} Excess",
            11: f"Base Gross World Product: {product} RU",
            16: f"Government Budget: {budget} RU",
            17: f"Civilian Expenses: {expenses} RU",
        }
        for index, line in expected.items():
            shown = lines[index] if index < len(lines) else None
            if result.returncode != 0 or shown != line:
                failures += 1
                print(f"{name}: line {index + 1} is {shown!r}, expected {line!r} (status {result.returncode}, "
                      f"stderr {result.stderr.decode(errors='replace')!r})")
    checked = len(rows) * 4
    print(f"{checked - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
