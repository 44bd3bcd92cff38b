#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any finding aborts its test.
set -euo pipefail
exec "$(dirname "$0")/run-suite.sh" sanitize "$@"
