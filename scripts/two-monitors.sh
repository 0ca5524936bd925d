#!/usr/bin/env bash
# Runs a Windows test program on a desktop of two monitors side by side, each
# 1280 x 1024: a nested X server with two Xinerama screens, shown on the
# display the caller runs on, and a prefix of its own (the runtime keeps the
# monitors it found for as long as its server runs).
# Usage: scripts/two-monitors.sh program.exe [arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
qv_require_prefix two-monitors "$QV_DUAL_PREFIX" || exit 1
n=
for candidate in $(seq 150 199); do
  if [ ! -e "/tmp/.X$candidate-lock" ] && [ ! -e "/tmp/.X11-unix/X$candidate" ]; then
    n=$candidate
    break
  fi
done
[ -n "$n" ] || { echo "two-monitors: no free display number" >&2; exit 1; }
Xephyr ":$n" +xinerama -screen 1280x1024 -screen 1280x1024 -origin 1280,0 -nolisten tcp -noreset >/dev/null 2>&1 &
nested=$!
cleanup() {
  DISPLAY=":$n" wineserver -k 2>/dev/null || true
  kill "$nested" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=":$n"
printf '*customization: -color\n' | xrdb -nocpp -merge - || true
# A server of the caller's for this prefix would still know the old display.
wineserver -k 2>/dev/null || true
wine "$@"
