#!/usr/bin/env bash
# Runs a Windows program on a desktop scaled to 150 % (144 DPI): a prefix of
# its own whose runtime gives every program that DPI, on the caller's display.
# Usage: scripts/high-dpi.sh program.exe [arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
export WINEPREFIX="$QV_HIDPI_PREFIX"
if [ ! -f "$QV_HIDPI_PREFIX/.qv-ready" ]; then
  echo "high-dpi: no prefix in $QV_HIDPI_PREFIX (run scripts/setup.sh)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "high-dpi: needs a display" >&2
  exit 1
fi
trap 'wineserver -k 2>/dev/null || true' EXIT
wine "$@"
