# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Cross build for Debian 12 arm64 against the sysroot scripts/setup.sh makes:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake
# The sysroot is OPTICA_SYSROOT (cache variable or environment), by default
# ~/.cache/optica/sysroot-arm64/root. Test programs run through qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT OPTICA_SYSROOT)
  if(DEFINED ENV{OPTICA_SYSROOT})
    set(OPTICA_SYSROOT "$ENV{OPTICA_SYSROOT}/root")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(OPTICA_SYSROOT "$ENV{XDG_CACHE_HOME}/optica/sysroot-arm64/root")
  else()
    set(OPTICA_SYSROOT "$ENV{HOME}/.cache/optica/sysroot-arm64/root")
  endif()
endif()
set(OPTICA_SYSROOT "${OPTICA_SYSROOT}" CACHE PATH "The arm64 sysroot (scripts/setup.sh sysroot)")
if(NOT EXISTS "${OPTICA_SYSROOT}/usr/lib/aarch64-linux-gnu/libQt6Core.so.6")
  message(FATAL_ERROR "No arm64 sysroot in ${OPTICA_SYSROOT}: run scripts/setup.sh sysroot")
endif()
# try_compile projects see the toolchain file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OPTICA_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${OPTICA_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH "${OPTICA_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's moc, rcc and uic (the same Qt 6.4) generate the code.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${OPTICA_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${OPTICA_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${OPTICA_SYSROOT}/usr/share/pkgconfig")

# ctest, gtest's test discovery and add_test run the arm64 programs through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${OPTICA_SYSROOT}")
