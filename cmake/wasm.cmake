# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# WebAssembly (wasm32) with Debian's Emscripten, against the GMP and MPFR that
# scripts/setup.sh builds for it:
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm.cmake
# The libraries are in OPTICA_WASM_LIBS (cache variable or environment; by
# default ~/.cache/optica/wasm-libs), under prefix/. Only the numeric libraries
# and their tests build here (no Qt); the tests run under node.
if(NOT OPTICA_WASM_LIBS)
  if(DEFINED ENV{OPTICA_WASM_LIBS})
    set(OPTICA_WASM_LIBS "$ENV{OPTICA_WASM_LIBS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(OPTICA_WASM_LIBS "$ENV{XDG_CACHE_HOME}/optica/wasm-libs")
  else()
    set(OPTICA_WASM_LIBS "$ENV{HOME}/.cache/optica/wasm-libs")
  endif()
endif()
set(OPTICA_WASM_LIBS "${OPTICA_WASM_LIBS}" CACHE PATH "GMP and MPFR for wasm (scripts/setup.sh wasm)")
if(NOT EXISTS "${OPTICA_WASM_LIBS}/prefix/lib/libmpfr.a")
  message(FATAL_ERROR "No MPFR for wasm in ${OPTICA_WASM_LIBS}/prefix: run scripts/setup.sh wasm")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OPTICA_WASM_LIBS)

# Emscripten's JavaScript tools need Debian's node modules (acorn), which a
# node installed from elsewhere does not look in.
if(NOT "$ENV{NODE_PATH}" MATCHES "/usr/share/nodejs")
  set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
endif()

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH "${OPTICA_WASM_LIBS}/prefix")

# One exception mode for every library of a program (ours, GoogleTest's,
# libc++'s): the JavaScript-based one, which node and every browser run.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# The programs read and write the host's files (the vectors and manifests of
# the x86-64 tree) through node, exit with main's status, and may grow; one
# .js file each, the .wasm inside it, so that no fetch of a file is needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1")

# GMP after MPFR in a static link (mini-gmp, where MPFR was built over it, is
# inside libmpfr.a and there is no libgmp).
if(EXISTS "${OPTICA_WASM_LIBS}/prefix/lib/libgmp.a")
  set(OPTICA_GMP_LIBRARY "${OPTICA_WASM_LIBS}/prefix/lib/libgmp.a" CACHE FILEPATH "")
endif()

# No Qt for wasm here: the numeric libraries only.
set(OPTICA_GUI OFF CACHE BOOL "" FORCE)
