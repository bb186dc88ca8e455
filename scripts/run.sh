#!/usr/bin/env bash
# Sets up, builds and starts optica on the user's display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" run
"$top/scripts/build.sh" "$top/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "optica: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); serving the program to a web browser on this machine instead"
  exec "$top/scripts/serve-browser.sh" "$top/build/Test/optica"
fi
exec "$top/build/Test/optica"
