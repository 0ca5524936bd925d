#!/usr/bin/env bash
# Sets everything up, builds all configurations and runs every test: the
# portable tests natively under the sanitizers, then every test of the x86_64
# build under Wine on a virtual display, and the example programs, built as
# another project would build them (against the installed package, and from
# the suite's sources), driven by real input; then makes the README's
# screenshots of the demo (docs/screenshots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The examples build against the suite installed into a prefix of their own
# (consumer) and with the suite's sources as a subdirectory (examples), which
# keeps the README's instructions true. The i686 build keeps the code 32-bit
# clean; the Clang build (the suite, the demo and the tests, compiled and
# linked) keeps it building with a second compiler.
bash "$root/scripts/build.sh" x64 x86 native examples consumer clang

. "$root/scripts/wine-env.sh"
export WINEPREFIX="$QV_TEST_PREFIX"
. "$root/scripts/xvfb.sh"

status=0
# The README quotes the examples whole, each after a comment naming its file.
for file in examples/CMakeLists.txt examples/subdirectory/CMakeLists.txt examples/from_code.cpp examples/from_form.rc \
  examples/from_form.form examples/from_form.cpp; do
  quoted=$(awk -v mark="<!-- $file -->" '$0 == mark { at = 1; next } at == 1 && /^```/ { at = 2; next }
    at == 2 && /^```/ { exit } at == 2' "$root/README.md")
  if [ "$quoted" != "$(cat "$root/$file")" ]; then
    echo "test: README.md does not quote $file as it is" >&2
    status=1
  fi
done
echo "test: native (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --test-dir "$root/build/native" --output-on-failure || status=1

qv_start_xvfb
wineserver -p
trap 'wineserver -k 2>/dev/null || true; qv_stop_xvfb' EXIT
# Start Wine's background services now, detached from CTest: started by the
# first test they would inherit its output pipes and CTest would wait for
# them to close.
wine wineboot >/dev/null 2>&1 </dev/null || true
echo "test: the examples under Wine on $DISPLAY"
for dir in "$root/build/consumer/build" "$root/build/examples-subdirectory"; do
  bash "$root/scripts/run-example.sh" "$dir/from_code.exe" "Example from code" || status=1
  bash "$root/scripts/run-example.sh" "$dir/from_form.exe" "Example from a form description" || status=1
done
bash "$root/scripts/run-example.sh" --unreadable "$root/build/consumer/build/from_broken_form.exe" \
  "Example from a form description: the form cannot be read" || status=1
echo "test: x86_64 under Wine on $DISPLAY"
ctest --test-dir "$root/build/x64" --output-on-failure || status=1
wineserver -k 2>/dev/null || true
qv_stop_xvfb
trap - EXIT
echo "test: screenshots of the demo"
bash "$root/scripts/screenshots.sh" || status=1
exit $status
