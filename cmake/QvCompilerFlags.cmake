# Warnings for the suite's own sources (and its tests and demo), chosen by
# compiler: GCC and Clang read the same names but differ in what -Wextra
# holds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()

# The vector kernels name the instruction set they need inside the file for
# GCC; Clang takes no such pragma, so it gets the same choice per file.
function(qv_kernel_instruction_set Source)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i686|i386")
    # The pragma GCC reads is unknown to Clang, which says so for each file.
    set_source_files_properties(${Source} TARGET_DIRECTORY qv_portable PROPERTIES
      COMPILE_OPTIONS "${ARGN};-Wno-unknown-pragmas")
  endif()
endfunction()
