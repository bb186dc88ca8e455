#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Sets up, builds and runs every test: the normal build first; then the arm64
# build (cross-built against the sysroot, its programs run under qemu-aarch64,
# compared with the normal build's); then the WebAssembly build of the numeric
# libraries (Emscripten, its tests run under node, compared with the normal
# build's); then the browser page in headless Chromium, against the normal
# build; then the suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the end-to-end tests where the sanitizer can find something the others do not
# reach: tests/e2e/CMakeLists.txt), then the unit and widget tests with the extended
# arithmetic and the fault flags done in software, as on WebAssembly, checked
# bit for bit against the x87 and, on screen, against the normal build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# One line per stage (set-up, each reference, each tree: its build and its
# tests) with its wall-clock time, so that CI's log shows what each costs; and
# which stage failed, after how long.
started=$(date +%s)
stage_name='' stage_began=$started built_at=''
since_start() { printf '%d min %02d s since the start' $((($1 - started) / 60)) $((($1 - started) % 60)); }
# stage NAME: the stage before it ends (its line) and NAME begins.
stage() {
  local now
  now=$(date +%s)
  if [ -n "$stage_name" ]; then
    printf 'optica: stage %-18s %5d s (%s%s)\n' "$stage_name" $((now - stage_began)) \
      "${built_at:+built in $((built_at - stage_began)) s, tested in $((now - built_at)) s; }" "$(since_start "$now")"
  fi
  stage_name=$1 stage_began=$now built_at=''
}
built() { built_at=$(date +%s); }
stage_failed() {
  local status=$? now
  now=$(date +%s)
  if [ $status -ne 0 ] && [ -n "$stage_name" ]; then
    echo "optica: stage $stage_name FAILED after $((now - stage_began)) s ($(since_start "$now"))"
  fi
}
trap stage_failed EXIT
stage setup
"$top/scripts/setup.sh" test

# The reference for the windowing layer's redesign: every readout, description
# and pixel of the program as it was, compared in the normal tree (identity_base).
# Kept as data (tests/reference/); built from its commit only where this machine's
# compiler or glyph libraries are not those it was made with.
stage "reference desktop"
base_manifest=$("$top/scripts/references.sh" path desktop "$top/build-base")
stage "tree build"
"$top/scripts/build.sh" "$top/build" -DOPTICA_WERROR=ON -DOPTICA_IDENTITY_BASE="$base_manifest"
built
(cd "$top/build" && ctest --output-on-failure -j2)

stage "tree build-arm64"
"$top/scripts/build.sh" "$top/build-arm64" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64.cmake" \
  -DOPTICA_HOST_TREE="$top/build" -DOPTICA_WERROR=ON
built
(cd "$top/build-arm64" && ctest --output-on-failure -j2)

stage "tree build-wasm"
"$top/scripts/build.sh" "$top/build-wasm" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/wasm.cmake" \
  -DOPTICA_HOST_TREE="$top/build" -DOPTICA_WERROR=ON
built
(cd "$top/build-wasm" && ctest --output-on-failure -j2)

# The browser page (one HTML file), its Chromium test compared with the normal
# build, and with the page as it first landed for every pixel of its own: that
# page's states as recorded, or recorded anew where Chromium is another version.
stage "reference page"
base_page=$("$top/scripts/references.sh" path page "$top/build-base-page")
stage "tree build-web"
"$top/scripts/web.sh" "$top/build-web" -DOPTICA_HOST_TREE="$top/build" -DOPTICA_PAGE_REFERENCE="$base_page" \
  -DOPTICA_WERROR=ON
built
(cd "$top/build-web" && ctest --output-on-failure -j2)

stage "tree build-asan"
"$top/scripts/build.sh" "$top/build-asan" -DOPTICA_SANITIZE=ON -DOPTICA_WERROR=ON
built
# LeakSanitizer suppressions name system libraries only (tests/lsan.supp);
# UBSan stops with a stack at the first report.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
(cd "$top/build-asan" && ctest --output-on-failure -j2)

# The tests of the program's own code; the packaging, browser and desktop
# tests and the fuzz runs do not depend on how the arithmetic is done.
stage "tree build-soft"
"$top/scripts/build.sh" "$top/build-soft" -DOPTICA_SOFT_EXTENDED=ON -DOPTICA_SOFT_FLAGS=ON -DOPTICA_WERROR=ON \
  -DOPTICA_IDENTITY_REFERENCE="$top/build/tests/widget/identity_manifest" \
  -DOPTICA_CORE_REFERENCE="$top/build/tests/unit/core_identity"
built
(cd "$top/build-soft" &&
  ctest --output-on-failure -j2 -E '^(format|fuzz_.*|e2e_.*|desktop_entry_valid|metainfo_valid)$')
stage ''
now=$(date +%s)
echo "optica: every test passed in $((now - started)) s ($(since_start "$now"))"
