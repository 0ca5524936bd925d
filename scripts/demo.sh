#!/usr/bin/env bash
# Sets everything up, builds the demo and runs it on $DISPLAY when there is
# one (extra arguments go to the demo, e.g. --look=default); without a display
# it makes the README's screenshots instead and prints their paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" x64 -- mdidemo
exe="$root/build/x64/app/mdidemo.exe"

. "$root/scripts/wine-env.sh"
. "$root/scripts/xvfb.sh"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec wine "$exe" "$@"
fi

# No display: the pictures of the README, made on a virtual one.
echo "demo: no display; screenshots of the demo:"
exec bash "$root/scripts/screenshots.sh"
