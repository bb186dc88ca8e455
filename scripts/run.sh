#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Sets up, builds and starts optica on the user's display.
#   scripts/run.sh [CMAKE_OPTION...]
# Its own build tree (build-run/, or OPTICA_RUN_BUILD) has testing off and builds
# only the program, so the first run needs only the run packages and later runs
# start at once. Options go to the first configure of that tree.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${OPTICA_RUN_BUILD:-$top/build-run}
"$top/scripts/setup.sh" run
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "$@" >/dev/null
fi
cmake --build "$build" -j2 --target optica
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "optica: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); serving the program to a web browser on this machine instead"
  exec "$top/scripts/serve-browser.sh" "$build/Test/optica"
fi
exec "$build/Test/optica"
