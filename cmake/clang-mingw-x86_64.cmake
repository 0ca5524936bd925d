# Clang and lld for the same target and runtime as cmake/mingw-x86_64.cmake:
# the mingw-w64 headers and import libraries, and the C++ library of the
# mingw-w64 GCC (libstdc++, posix threads). Debian's Clang does not find
# that GCC by itself (its folder is named "12-posix", not a version), so its
# folders are given here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QvTriple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${QvTriple})
set(CMAKE_CXX_COMPILER_TARGET ${QvTriple})
set(CMAKE_RC_COMPILER ${QvTriple}-windres)
set(CMAKE_AR /usr/bin/${QvTriple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${QvTriple}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJCOPY /usr/bin/${QvTriple}-objcopy CACHE FILEPATH "")
set(CMAKE_SYSROOT /usr/${QvTriple})

execute_process(COMMAND ${QvTriple}-g++-posix -print-libgcc-file-name
  OUTPUT_VARIABLE QvLibGcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(QvGccDir "${QvLibGcc}" DIRECTORY)
set(CMAKE_CXX_FLAGS_INIT
  "-nostdinc++ -isystem ${QvGccDir}/include/c++ -isystem ${QvGccDir}/include/c++/${QvTriple} -isystem ${QvGccDir}/include/c++/backward")
# The posix-thread libstdc++ needs winpthread, which GCC's driver adds and
# Clang's does not; lld takes archives in any order. The C++ flags come to
# the link too, where the header folders mean nothing.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${QvGccDir} -lpthread -Wno-unused-command-line-argument")

set(CMAKE_FIND_ROOT_PATH /usr/${QvTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
