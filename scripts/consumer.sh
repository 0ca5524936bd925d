#!/usr/bin/env bash
# Builds the example programs the way a project outside this repository
# does: installs the x86_64 build of the suite (scripts/build.sh x64 first)
# into a prefix, moves the prefix elsewhere (the package must not remember
# where it was installed), copies examples/ into a folder of its own and
# configures that copy with nothing but the compilers and
# -DCMAKE_PREFIX_PATH. Beside the two examples it builds from_broken_form,
# from_form.cpp with a description that does not read.
# Usage: scripts/consumer.sh DIR   (the build goes into DIR/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
rm -rf "$dir"
mkdir -p "$dir/src"
cmake --install "$root/build/x64" --prefix "$dir/installed" >"$dir/install.log"
mv "$dir/installed" "$dir/prefix"

# Only the files a reader copies, and the compilers.
cp "$root/examples/CMakeLists.txt" "$root/examples/from_code.cpp" "$root/examples/from_form.cpp" \
  "$root/examples/from_form.rc" "$root/examples/from_form.form" "$dir/src/"
grep -v CMAKE_CROSSCOMPILING_EMULATOR "$root/cmake/mingw-x86_64.cmake" >"$dir/toolchain.cmake"

# The Hello item names a handler the form does not publish.
sed 's/OnClick = HelloItemClick/OnClick = NoSuchHandler/' "$dir/src/from_form.form" >"$dir/src/broken_form.form"
cmp -s "$dir/src/from_form.form" "$dir/src/broken_form.form" && { echo "consumer: could not break the description" >&2; exit 1; }
echo 'TMAINFORM RCDATA "broken_form.form"' >"$dir/src/broken_form.rc"
cat >>"$dir/src/CMakeLists.txt" <<'CMAKE'

add_executable(from_broken_form WIN32 from_form.cpp broken_form.rc)
target_link_libraries(from_broken_form PRIVATE QvSuite::suite)
set_source_files_properties(broken_form.rc PROPERTIES OBJECT_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/broken_form.form)
CMAKE

cmake -G Ninja -S "$dir/src" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$dir/prefix" >"$dir/configure.log"
echo "build: consumer"
if ! ninja -C "$dir/build" >"$dir/build.log" 2>&1; then
  grep -E 'error|FAILED' "$dir/build.log" | head -40
  echo "build: consumer failed (full log: $dir/build.log)" >&2
  exit 1
fi
