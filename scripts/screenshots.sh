#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Takes the README's pictures of the three windows on a private X server.
#   scripts/screenshots.sh [PATH_TO_OPTICA]   (default: build/Test/optica)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
optica=${1:-$top/build/Test/optica}
source "$top/scripts/xsession.sh"
start_x
"$optica" >/dev/null 2>&1 &
track $!
ppl=$(wait_window '^Simulación de experimentos')
sleep 0.5
import -window "$ppl" "$top/docs/launcher.png"
xdotool mousemove --window "$ppl" 80 56 click 1
lens=$(wait_window '^Lens$')
sleep 0.5
import -window "$lens" "$top/docs/lens-window.png"
xdotool windowmove --sync "$lens" 0 0
xdotool windowactivate --sync "$ppl" 2>/dev/null || true
xdotool mousemove --window "$ppl" 208 56 click 1
elips=$(wait_window '^Simulación de Elipsómetro')
sleep 0.5
import -window "$elips" "$top/docs/elips-window.png"
echo "screenshots: docs/launcher.png docs/lens-window.png docs/elips-window.png"
