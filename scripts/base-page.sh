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
if ! git -C "$top" cat-file -e "$commit^{commit}" 2>/dev/null; then
  echo "optica: the reference commit $commit is not in this clone (a shallow clone?); clone with its history" >&2
  exit 1
fi
if [ "$(cat "$dir/made" 2>/dev/null)" != "$commit" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/src"
  git -C "$top" archive "$commit" | tar -x -C "$dir/src"
  "$dir/src/scripts/web.sh" "$dir/tree" -DBUILD_TESTING=OFF >/dev/null
  echo "$commit" >"$dir/made"
fi
echo "$dir/tree/optica.html"
