#!/usr/bin/env bash
# Builds every benchmark (native, optimised) and runs them one after the
# other. A benchmark is any executable named *_bench that bench/CMakeLists.txt
# adds; each ends its output with "target ..." lines.
# Usage: scripts/bench.sh [extra arguments passed to every benchmark]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" bench
status=0
for exe in "$root"/build/bench/bench/*_bench; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" "$@" || status=1
  echo
done
exit $status
