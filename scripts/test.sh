#!/usr/bin/env bash
# Sets everything up, builds all configurations and runs every test: the
# portable tests natively under the sanitizers, then every test of the x86_64
# build under Wine on a virtual display, then makes the README's screenshots
# of the demo (docs/screenshots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" x64 x86 native

. "$root/scripts/wine-env.sh"
export WINEPREFIX="$QV_TEST_PREFIX"
. "$root/scripts/xvfb.sh"

status=0
echo "test: native (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --test-dir "$root/build/native" --output-on-failure || status=1

qv_start_xvfb
wineserver -p
trap 'wineserver -k 2>/dev/null || true; qv_stop_xvfb' EXIT
# Start Wine's background services now, detached from CTest: started by the
# first test they would inherit its output pipes and CTest would wait for
# them to close.
wine wineboot >/dev/null 2>&1 </dev/null || true
echo "test: x86_64 under Wine on $DISPLAY"
ctest --test-dir "$root/build/x64" --output-on-failure || status=1
wineserver -k 2>/dev/null || true
qv_stop_xvfb
trap - EXIT
echo "test: screenshots of the demo"
bash "$root/scripts/screenshots.sh" || status=1
exit $status
