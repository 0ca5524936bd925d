#!/usr/bin/env bash
# Pictures of the demo for the README, made on a virtual display of their own
# with real input, in the Glaze look and in the default look (--look=default):
# the File menu open with its shadow over two children, then the second child
# maximized (its caption merged into the main form's, its buttons in the menu
# bar); and the Glaze pictures again on a desktop at 150 %. Needs the x86_64
# build of the demo; writes the PNGs into the folder given (docs/screenshots
# by default) and prints their paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x64/app/mdidemo.exe"
out="${1:-$root/docs/screenshots}"
mkdir -p "$out"

. "$root/scripts/wine-env.sh"
# The test prefix: without a window manager its windows hide and close at once.
export WINEPREFIX="$QV_TEST_PREFIX"
. "$root/scripts/xvfb.sh"
qv_start_xvfb
wineserver -p
trap 'wineserver -k 2>/dev/null || true; WINEPREFIX="$QV_HIDPI_PREFIX" wineserver -k 2>/dev/null || true; qv_stop_xvfb' EXIT

# Each step is given time to show on the screen before the next.
step() { xdotool "$@"; sleep 0.5; }

# look, prefix, scale in per cent, and the suffix of the pictures' names.
shoot() {
  local look=$1 prefix=$2 scale=$3 suffix=$4
  WINEPREFIX="$prefix" wine "$exe" --look=$look >/dev/null 2>&1 &
  demo=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^MDI Form$' | head -n 1)
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The main form is centred and keeps its size in both looks: at 100 % the
  # menu bar starts about 22 pixels below its top, the first entry of a
  # popup 34 pixels below the bar's middle, and the second child's caption
  # about 76 pixels below the top; at another scale each distance scales.
  s() { echo $(($1 * scale / 100)); }
  file_x=$((X + $(s 20))) file_y=$((Y + $(s 32)))
  new_child_y=$((file_y + $(s 23)))
  for _ in 1 2; do
    step mousemove $file_x $file_y click 1
    step mousemove $((file_x + $(s 30))) $new_child_y click 1
  done
  step mousemove $file_x $file_y click 1
  step mousemove $((file_x + $(s 30))) $new_child_y
  import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$look-menu$suffix.png"
  step key Escape
  step mousemove $((X + $(s 150))) $((Y + $(s 76))) click --repeat 2 --delay 80 1
  import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$look-maximized$suffix.png"
  kill "$demo" 2>/dev/null || true
  wait "$demo" 2>/dev/null || true
  echo "$out/$look-menu$suffix.png"
  echo "$out/$look-maximized$suffix.png"
}

for look in glaze default; do
  shoot $look "$QV_TEST_PREFIX" 100 ""
done
# The desktop at 150 % (144 DPI): the same pictures, everything half as
# large again.
if [ -f "$QV_HIDPI_PREFIX/.qv-ready" ]; then
  shoot glaze "$QV_HIDPI_PREFIX" 150 "-150"
fi
