#!/usr/bin/env bash
# Sets up, builds and starts optica on the user's display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" run
"$top/scripts/build.sh" "$top/build"
exec "$top/build/Test/optica"
