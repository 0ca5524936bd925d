#!/usr/bin/env bash
# Builds and runs every benchmark: the native ones (any *_bench that
# bench/CMakeLists.txt adds, built optimised), then the Windows ones (any
# *_bench target of the x86_64 build) under Wine on a virtual display. Each
# ends its output with "target ..." lines.
# Usage: scripts/bench.sh [extra arguments passed to every native benchmark]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" >/dev/null
"$root/scripts/build.sh" bench
status=0
for exe in "$root"/build/bench/bench/*_bench; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" "$@" || status=1
  echo
done

windows_benches=(frame_redraw_bench control_repaint_bench popup_bench resize_bench many_children_bench)
"$root/scripts/build.sh" x64 -- "${windows_benches[@]}"
. "$root/scripts/wine-env.sh"
export WINEPREFIX="$QV_TEST_PREFIX"
. "$root/scripts/xvfb.sh"
qv_start_xvfb
wineserver -p
trap 'wineserver -k 2>/dev/null || true; qv_stop_xvfb' EXIT
wine wineboot >/dev/null 2>&1 </dev/null || true
for name in "${windows_benches[@]}"; do
  exe=$(find "$root/build/x64" -name "$name.exe" | head -n 1)
  echo "== $name (Windows, under Wine)"
  wine "$exe" || status=1
  echo
done
exit $status
