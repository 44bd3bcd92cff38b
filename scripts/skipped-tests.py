#!/usr/bin/env python3
"""Lists the tests that a ctest run skipped, each with its reason, from the
run's JUnit record (ctest --output-junit FILE). Exits 1 when any test was
skipped, 0 when every test ran, 2 on a record it cannot read."""

import sys
import xml.etree.ElementTree as ElementTree


def reason_of(output: str) -> str:
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    # GoogleTest: "file:line: Skipped", the message, then "[  SKIPPED ] name".
    for index, line in enumerate(lines):
        if line.endswith(": Skipped"):
            message = []
            for following in lines[index + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                message.append(following)
            if message:
                return " ".join(message)
    # Qt Test: "SKIP   : Class::test() reason".
    for line in lines:
        if line.startswith("SKIP   :"):
            return line[len("SKIP   :"):].strip()
    return lines[-1] if lines else "(the test printed no reason)"


def main() -> int:
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        print("usage: scripts/skipped-tests.py CTEST-JUNIT-FILE", file=sys.stderr)
        return 2
    try:
        suite = ElementTree.parse(sys.argv[1]).getroot()
    except (OSError, ElementTree.ParseError) as error:
        print(f"skipped-tests: cannot read {sys.argv[1]}: {error}", file=sys.stderr)
        return 2
    skipped = []
    for case in suite.iter("testcase"):
        if case.find("skipped") is not None:
            skipped.append((case.get("name"), reason_of(case.findtext("system-out") or "")))
    if not skipped:
        return 0
    print(f"\n{len(skipped)} skipped test(s), not run:")
    for name, reason in skipped:
        print(f"  {name}: {reason}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
