#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build first, then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test

"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j2)

"$top/scripts/build.sh" "$top/build-asan" -DOPTICA_SANITIZE=ON
(cd "$top/build-asan" && ctest --output-on-failure -j2)
