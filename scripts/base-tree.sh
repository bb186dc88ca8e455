#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Builds the identity manifest of the program as it stood before its windowing
# layer took its own types (the last commit of the Qt-only layer), the
# reference that every later build's readouts, descriptions and pixels are
# held to: scripts/base-tree.sh DIR prints the manifest program's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
commit=d19e9303ec1d81684e5fe8f62f043a4e24643813
source "$top/scripts/reference.sh"
build_tree() {
  cmake -S "$dir/src" -B "$dir/tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir/tree" -j2 --target identity_manifest >/dev/null
}
reference "$dir" "$commit" build_tree
echo "$dir/tree/tests/widget/identity_manifest"
