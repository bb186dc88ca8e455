#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Builds the browser page as it first landed, the reference that later pages'
# readouts, descriptions and surfaces (the labels' glyphs included) are held
# to: scripts/base-page.sh DIR prints the page's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
commit=31f26be672eca83ce1ca9695495f827ea011ac31
source "$top/scripts/reference.sh"
build_page() {
  "$dir/src/scripts/web.sh" "$dir/tree" -DBUILD_TESTING=OFF >/dev/null
}
reference "$dir" "$commit" build_page
echo "$dir/tree/optica.html"
