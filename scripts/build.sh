#!/usr/bin/env bash
# Configures and builds one or more configurations under build/:
#   x64    Windows x86_64 (runs under Wine here)
#   x86    Windows i686, the suite and the demo (compiled and linked only:
#          32-bit programs cannot run here, so neither can their tests)
#   native Linux, the code that needs no Win32, with AddressSanitizer and UndefinedBehaviorSanitizer
#   bench  Linux, optimised, with the benchmarks
#   clang  Windows x86_64 with Clang and lld against the same mingw-w64
#          runtime: the suite, the demo and the tests
#   examples  the example programs for Windows x86_64 built from the suite's
#          sources (examples/subdirectory adds the suite as a subdirectory)
#   consumer  the example programs built against the installed suite: installs
#          build/x64 (built first) into a prefix, moves the prefix, and builds
#          a copy of examples/ that knows nothing but that prefix; also a
#          copy of from_form whose description is broken (build/consumer)
# Usage: scripts/build.sh [x64|x86|native|bench|clang|examples|consumer ...] [-- ninja targets]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
configs=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; targets=("$@"); break ;;
    *) configs+=("$1"); shift ;;
  esac
done
[ ${#configs[@]} -gt 0 ] || configs=(x64 x86 native)

# With ccache the examples' second compile of the suite, and any rebuild of an
# unchanged file, comes from the cache. Precompiled headers need the sloppiness.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  export CCACHE_BASEDIR="$root"
fi

for c in "${configs[@]}"; do
  dir="$root/build/$c"
  source="$root"
  case "$c" in
    x64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    x86) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF) ;;
    native) args=(-DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
    bench) args=(-DQV_BENCHMARKS=ON -DQV_TESTS=OFF -DCMAKE_BUILD_TYPE=Release) ;;
    clang) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/clang-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    examples)
      dir="$root/build/examples-subdirectory"
      source="$root/examples/subdirectory"
      args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    consumer)
      bash "$root/scripts/consumer.sh" "$dir"
      continue ;;
    *) echo "build: unknown configuration $c" >&2; exit 2 ;;
  esac
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -G Ninja -S "$source" -B "$dir" "${args[@]}" >/dev/null
  fi
  echo "build: $c"
  if ! ninja -C "$dir" "${targets[@]}" >"$dir/build.log" 2>&1; then
    grep -E 'error|FAILED' "$dir/build.log" | head -40
    echo "build: $c failed (full log: $dir/build.log)" >&2
    exit 1
  fi
done
