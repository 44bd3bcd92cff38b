#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any finding aborts its test.
#
# The tests labelled every-outcome (every dice outcome of a world rolled one
# by one, and a million sampled runs, against the exact counts) are left
# out: they check the counts, which the plain run does, and under the
# sanitizers they would take most of an hour. The exact counting itself is
# still run here by the exact, sheet, window and command-line tests.
set -euo pipefail
exec "$(dirname "$0")/run-suite.sh" sanitize -LE every-outcome "$@"
