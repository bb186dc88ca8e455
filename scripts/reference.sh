#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Sourced by the scripts that build a reference from the history (base-tree.sh,
# base-page.sh): reference DIR COMMIT BUILD... puts COMMIT's files in DIR/src
# and runs BUILD in DIR, unless DIR already holds that commit's build.
reference() {
  local dir=$1 commit=$2
  shift 2
  if ! git -C "$top" cat-file -e "$commit^{commit}" 2>/dev/null; then
    echo "optica: the reference commit $commit is not in this clone (a shallow clone?); clone with its history" >&2
    exit 1
  fi
  if [ "$(cat "$dir/made" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$dir"
    mkdir -p "$dir/src"
    git -C "$top" archive "$commit" | tar -x -C "$dir/src"
    "$@"
    echo "$commit" >"$dir/made"
  fi
}
