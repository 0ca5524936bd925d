#!/usr/bin/env bash
# Sets everything up, builds the demo and runs it: on $DISPLAY when there is
# one, otherwise on a virtual display, where a screenshot is saved and its path
# printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" x64 -- mdidemo
exe="$root/build/x64/app/mdidemo.exe"

. "$root/scripts/wine-env.sh"
. "$root/scripts/xvfb.sh"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec wine "$exe"
fi

qv_start_xvfb
trap 'wineserver -k 2>/dev/null || true; qv_stop_xvfb' EXIT
wine "$exe" &
# Give Wine time to start the program and the demo time to show itself.
for _ in $(seq 60); do
  xdotool search --name "MDI Form" >/dev/null 2>&1 && break
  sleep 0.5
done
sleep 2
shot="$root/build/demo-screenshot.png"
import -display "$DISPLAY" -window root "$shot"
echo "demo: no display; screenshot saved to $shot"
