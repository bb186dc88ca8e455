#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Fails when a C++ file of the tree is not as clang-format-14 would write it
# (the tree's .clang-format), naming each place. Mend with
#   clang-format-14 -i FILE...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
command -v clang-format-14 >/dev/null ||
  { echo "check-format: clang-format-14 is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files and new ones not yet added; the build trees are ignored.
  mapfile -d '' listed < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  # A copy without its git folder: every C++ file outside the build trees.
  mapfile -d '' listed < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
files=()
for f in "${listed[@]}"; do
  if [ -f "$f" ]; then files+=("$f"); fi # not one deleted but not yet committed
done
[ ${#files[@]} -gt 0 ] || { echo "check-format: no C++ files under $top" >&2; exit 1; }
clang-format-14 --dry-run -Werror "${files[@]}"
echo "check-format: ${#files[@]} files as clang-format-14 writes them"
