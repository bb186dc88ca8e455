#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Sets up, builds and runs every test: the normal build first; then the arm64
# build (cross-built against the sysroot, its programs run under qemu-aarch64,
# compared with the normal build's); then the WebAssembly build of the numeric
# libraries (Emscripten, its tests run under node, compared with the normal
# build's); then the browser page in headless Chromium, against the normal
# build; then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the unit and widget tests with the extended
# arithmetic and the fault flags done in software, as on WebAssembly, checked
# bit for bit against the x87 and, on screen, against the normal build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# One line per stage with its wall-clock time, so that CI's log shows what
# each tree and each reference costs.
started=$(date +%s)
stage_began=$started
stage_done() {
  local now
  now=$(date +%s)
  printf 'optica: stage %-28s %4d s (%d min %02d s since the start)\n' "$1" $((now - stage_began)) \
    $(((now - started) / 60)) $(((now - started) % 60))
  stage_began=$now
}
"$top/scripts/setup.sh" test
stage_done setup

# The reference for the windowing layer's redesign: every readout, description
# and pixel of the program as it was, compared in the normal tree (identity_base).
base_manifest=$("$top/scripts/base-tree.sh" "$top/build-base")
stage_done "reference build-base"
"$top/scripts/build.sh" "$top/build" -DOPTICA_WERROR=ON -DOPTICA_IDENTITY_BASE="$base_manifest"
(cd "$top/build" && ctest --output-on-failure -j2)
stage_done "tree build"

"$top/scripts/build.sh" "$top/build-arm64" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64.cmake" \
  -DOPTICA_HOST_TREE="$top/build" -DOPTICA_WERROR=ON
(cd "$top/build-arm64" && ctest --output-on-failure -j2)
stage_done "tree build-arm64"

"$top/scripts/build.sh" "$top/build-wasm" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/wasm.cmake" \
  -DOPTICA_HOST_TREE="$top/build" -DOPTICA_WERROR=ON
(cd "$top/build-wasm" && ctest --output-on-failure -j2)
stage_done "tree build-wasm"

# The browser page (one HTML file), its Chromium test compared with the normal
# build, and the page as it first landed for every pixel of its own.
base_page=$("$top/scripts/base-page.sh" "$top/build-base-page")
stage_done "reference build-base-page"
"$top/scripts/web.sh" "$top/build-web" -DOPTICA_HOST_TREE="$top/build" -DOPTICA_PAGE_REFERENCE="$base_page" \
  -DOPTICA_WERROR=ON
(cd "$top/build-web" && ctest --output-on-failure -j2)
stage_done "tree build-web"

"$top/scripts/build.sh" "$top/build-asan" -DOPTICA_SANITIZE=ON -DOPTICA_WERROR=ON
# LeakSanitizer suppressions name system libraries only (tests/lsan.supp);
# UBSan stops with a stack at the first report.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
(cd "$top/build-asan" && ctest --output-on-failure -j2)
stage_done "tree build-asan"

# The tests of the program's own code; the packaging, browser and desktop
# tests and the fuzz runs do not depend on how the arithmetic is done.
"$top/scripts/build.sh" "$top/build-soft" -DOPTICA_SOFT_EXTENDED=ON -DOPTICA_SOFT_FLAGS=ON -DOPTICA_WERROR=ON \
  -DOPTICA_IDENTITY_REFERENCE="$top/build/tests/widget/identity_manifest" \
  -DOPTICA_CORE_REFERENCE="$top/build/tests/unit/core_identity"
(cd "$top/build-soft" &&
  ctest --output-on-failure -j2 -E '^(format|fuzz_.*|e2e_.*|desktop_entry_valid|metainfo_valid)$')
stage_done "tree build-soft"
now=$(date +%s)
echo "optica: every test passed in $(((now - started) / 60)) min $(((now - started) % 60)) s"
