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
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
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

if [ ! -f "$QV_TEST_PREFIX/.qv-ready" ]; then
  echo "setup: preparing the test prefix in $QV_TEST_PREFIX"
  rm -rf "$QV_TEST_PREFIX"
  cp -a "$QV_DEMO_PREFIX" "$QV_TEST_PREFIX"
  rm -f "$QV_TEST_PREFIX/.qv-ready"
  export WINEPREFIX="$QV_TEST_PREFIX"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$QV_TEST_PREFIX/.qv-ready"
fi
echo "setup: ready"
