#!/usr/bin/env bash
# Builds Kolvane and runs the whole test suite, installing what it needs first.
set -euo pipefail
exec "$(dirname "$0")/scripts/run-suite.sh" default "$@"
