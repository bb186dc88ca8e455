#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Takes the pictures of the teacher's guide (docs/guia/*.png): the guide's own
# test does every activity on the program's windows, created as the program
# start creates them, and saves each window after its activity.
#   scripts/guide-pictures.sh [BUILD_DIR]   (default: build; needs test_guide built)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake --build "$build" -j2 --target test_guide
mkdir -p "$top/docs/guia"
OPTICA_GUIDE_PICTURES="$top/docs/guia" QT_QPA_PLATFORM=offscreen \
  "$build/tests/widget/test_guide" --gtest_filter='Guide.*'
echo "pictures: $(cd "$top" && ls docs/guia/*.png | tr '\n' ' ')"
