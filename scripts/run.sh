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
# A display that is named but does not answer (a stale variable in an SSH
# session): the program says so in one line and ends with status 1. That line
# is caught here, and the program is served to a browser instead.
said=$(mktemp "${TMPDIR:-/tmp}/optica-run.XXXXXXXX")
trap 'rm -f "$said"' EXIT
catch_no_display() {
  local line
  while IFS= read -r line; do
    case $line in
      "optica: no display could be opened"*) printf '%s\n' "$line" >"$said" ;;
      *) printf '%s\n' "$line" >&2 ;;
    esac
  done
}
status=0
{ "$build/Test/optica" 2>&1 1>&3 3>&- | catch_no_display; } 3>&1 || status=$?
if [ "$status" -eq 1 ] && [ -s "$said" ]; then
  found=$(sed 's/^[^(]*(\([^)]*\)).*/\1/' "$said")
  echo "optica: the display does not answer ($found); serving the program to a web browser on this machine instead"
  exec "$top/scripts/serve-browser.sh" "$build/Test/optica"
fi
exit "$status"
