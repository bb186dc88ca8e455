#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Builds the browser page, one file with everything inside: scripts/web.sh [DIR]
# writes DIR/optica.html (default build-web/), which opens from a file://
# address with no server and no network. Extra arguments go to cmake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build-web}
[ $# -gt 0 ] && shift
# Emscripten and MPFR for wasm, as the test command sets them up.
if ! command -v em++ >/dev/null || [ ! -f "${OPTICA_WASM_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/optica/wasm-libs}/prefix/lib/libmpfr.a" ]; then
  if command -v em++ >/dev/null; then
    "$top/scripts/setup.sh" wasm
  else
    "$top/scripts/setup.sh" test
  fi
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake -S "$top" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/wasm.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DOPTICA_WEB=ON "$@" >/dev/null
cmake --build "$dir" --target optica_page -j2
echo "optica: the page is $dir/optica.html"
