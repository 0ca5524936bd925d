#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine, and
# prepares the Wine prefix. Safe to run again: every step checks first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
packages=(
  cmake ninja-build g++ make ccache
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
  clang lld
  wine wine64 fonts-wine
  xvfb xserver-xephyr xauth xdotool x11-utils x11-xserver-utils imagemagick
  googletest libbenchmark-dev libpixman-1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# A 32-bit loader makes the wine launcher pick it and fail on this kernel.
if dpkg-query -W -f='${Status}' wine32 2>/dev/null | grep -q 'install ok installed'; then
  apt-get remove -y -qq wine32 >/dev/null
fi

# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"

if [ ! -f "$QV_DEMO_PREFIX/.qv-ready" ]; then
  echo "setup: creating the Wine prefix in $QV_DEMO_PREFIX"
  rm -rf "$QV_DEMO_PREFIX"
  mkdir -p "$QV_DEMO_PREFIX"
  export WINEPREFIX="$QV_DEMO_PREFIX"
  wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # Without a window manager the X server would otherwise own the frame.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  # Wine 8 does not pick up its own fonts from /usr/share: without them the
  # frame-control glyphs come out as letters.
  mkdir -p "$QV_DEMO_PREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$QV_DEMO_PREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  wineserver -w
  touch "$QV_DEMO_PREFIX/.qv-ready"
fi

# A copy of a prepared prefix with one more registry setting.
derive_prefix() {
  local from=$1 to=$2 what=$3 key=$4 name=$5 type=$6 value=$7
  [ -f "$to/.qv-ready" ] && return 0
  echo "setup: preparing the $what in $to"
  rm -rf "$to"
  cp -a "$from" "$to"
  rm -f "$to/.qv-ready"
  WINEPREFIX="$to" wine reg add "$key" /v "$name" /t "$type" /d "$value" /f >/dev/null 2>&1
  WINEPREFIX="$to" wineserver -w
  touch "$to/.qv-ready"
}

x11='HKCU\Software\Wine\X11 Driver'
# Windows the runtime hands to a window manager wait for one on every hide.
derive_prefix "$QV_DEMO_PREFIX" "$QV_TEST_PREFIX" "test prefix" "$x11" Managed REG_SZ N
# The runtime reads a virtual display's screens through Xinerama only when
# it does not ask RandR, which reports one output however many screens the
# display has.
derive_prefix "$QV_TEST_PREFIX" "$QV_DUAL_PREFIX" "two-monitor test prefix" "$x11" UseXRandR REG_SZ N
# A desktop scaled to 150 %: the runtime gives every program 144 DPI.
derive_prefix "$QV_TEST_PREFIX" "$QV_HIDPI_PREFIX" "150 % test prefix" 'HKCU\Control Panel\Desktop' LogPixels \
  REG_DWORD 144
echo "setup: ready"
