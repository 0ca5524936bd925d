# Sourced by the scripts: the environment every Wine run of this project uses.
# The demo runs in one prefix; the tests and benchmarks in a copy of it whose
# windows Wine does not hand to a window manager: without one (a virtual
# display), Wine otherwise waits about two seconds for the manager every time
# a window is hidden or destroyed.
: "${QV_CACHE:=${XDG_CACHE_HOME:-$HOME/.cache}/qvsuite}"
QV_DEMO_PREFIX="$QV_CACHE/wineprefix"
QV_TEST_PREFIX="$QV_CACHE/wineprefix-test"
# The test prefix again, for the tests that need a desktop of two monitors.
QV_DUAL_PREFIX="$QV_CACHE/wineprefix-dual"
# The test prefix again, with the desktop at 144 DPI (150 %).
QV_HIDPI_PREFIX="$QV_CACHE/wineprefix-hidpi"
export WINEPREFIX="${WINEPREFIX:-$QV_DEMO_PREFIX}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

# For a script that runs a program in one of the derived prefixes on the
# caller's display: selects the prefix, or says what is missing.
# Usage: qv_require_prefix script-name prefix
qv_require_prefix() {
  export WINEPREFIX="$2"
  if [ ! -f "$2/.qv-ready" ]; then
    echo "$1: no prefix in $2 (run scripts/setup.sh)" >&2
    return 1
  fi
  if [ -z "${DISPLAY:-}" ]; then
    echo "$1: needs a display" >&2
    return 1
  fi
}
