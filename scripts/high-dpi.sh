#!/usr/bin/env bash
# Runs a Windows program on a desktop scaled to 150 % (144 DPI): a prefix of
# its own whose runtime gives every program that DPI, on the caller's display.
# Usage: scripts/high-dpi.sh program.exe [arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
qv_require_prefix high-dpi "$QV_HIDPI_PREFIX" || exit 1
trap 'wineserver -k 2>/dev/null || true' EXIT
wine "$@"
