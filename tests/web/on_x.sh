#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# A page test that needs the browser's own window: a private X server of SIZE
# with a window manager (scripts/xsession.sh), and node TEST on it.
#   on_x.sh SIZE TOOLS TEST PAGE MANIFEST [SHOTS_DIR]
# TOOLS: the programs the test needs beyond Xvfb, openbox and node, comma-separated.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 5 ] || { echo "usage: $0 SIZE TOOLS TEST PAGE MANIFEST [SHOTS_DIR]" >&2; exit 2; }
size=$1 tools=$2 test=$3
shift 3
for tool in ${tools//,/ } Xvfb openbox node; do
  command -v "$tool" >/dev/null || { echo "$test: $tool is missing (scripts/setup.sh test)" >&2; exit 1; }
done
args=()
for a in "$@"; do args+=("$(realpath "$a")"); done
x_name=optica-${test%%.*}
source "$here/../../scripts/xsession.sh"
start_x --size "$size"
cd "$here"
node "$test" "${args[@]}" &
track $!
test_pid=$!
status=0
wait "$test_pid" || status=$?
untrack "$test_pid"
exit "$status"
