#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The browser's zoom by its keys needs the browser's own window: a private X
# server with a window manager (scripts/xsession.sh), large enough for the
# bench at 300 %, and zoom_test.mjs on it.
#   zoom_test.sh PAGE MANIFEST [SHOTS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in chromium xdotool import convert Xvfb openbox node; do
  command -v "$tool" >/dev/null || { echo "zoom_test: $tool is missing (scripts/setup.sh test)" >&2; exit 1; }
done
[ $# -ge 2 ] || { echo "usage: $0 PAGE MANIFEST [SHOTS_DIR]" >&2; exit 2; }
args=()
for a in "$@"; do args+=("$(realpath "$a")"); done
x_name=optica-zoom
source "$here/../../scripts/xsession.sh"
start_x --size 2600x1500x24
cd "$here"
node zoom_test.mjs "${args[@]}" &
track $!
test_pid=$!
status=0
wait "$test_pid" || status=$?
untrack "$test_pid"
exit "$status"
