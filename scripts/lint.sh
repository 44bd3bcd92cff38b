#!/usr/bin/env bash
# Static checks: the layout of every C++ file against .clang-format, and
# clang-tidy's checks from .clang-tidy over the product code (needs the
# default build's compile_commands.json, so run ./test.sh or ./run.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 0 ]; then
  echo "usage: scripts/lint.sh   (no arguments; needs the default build, from ./test.sh or ./run.sh)" >&2
  exit 2
fi

git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "clang-format: clean"

[ -f build/compile_commands.json ] || { echo "lint: build/compile_commands.json is missing; build first" >&2; exit 1; }
run-clang-tidy -p build -quiet -j"$(nproc)" "$(pwd)/(generator|workbook|batch|exact|report|charts|sheet|delivery|guided_input|window|sector|app|cli)/" >build/clang-tidy.log 2>&1 || {
  grep -E "(warning|error):" build/clang-tidy.log >&2 || tail -n 40 build/clang-tidy.log >&2
  exit 1
}
echo "clang-tidy: clean"
