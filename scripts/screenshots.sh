#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Takes the README's pictures of the three windows, and of the lens bench in
# use, on a private X server; then, when the page is built, the page's on a
# projector (full screen, and at 150 %), a tablet and a phone on its side
# (tests/web/pictures.mjs, headless Chromium).
#   scripts/screenshots.sh [PATH_TO_OPTICA [PATH_TO_PAGE]]
#   (defaults: build/Test/optica, build-web/optica.html)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
optica=${1:-$top/build/Test/optica}
page=${2:-$top/build-web/optica.html}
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
# A press 98 pixels right of the lens plane (x = 402, axis y = 83), then a drag
# of the object tip from beyond 2f (a real image) to inside f (a virtual one).
path=()
for x in $(seq 500 -25 175) 150; do path+=(mousemove --window "$lens" "$x" 50 sleep 0.03); done
xdotool mousemove --window "$lens" 500 120 mousedown 1 "${path[@]}"
sleep 0.5
import -window "$lens" "$top/docs/lens-real.png"
path=()
for x in $(seq 175 25 325) 350; do path+=(mousemove --window "$lens" "$x" 55 sleep 0.03); done
xdotool "${path[@]}"
sleep 0.5
import -window "$lens" "$top/docs/lens-virtual.png"
xdotool mouseup 1
xdotool windowmove --sync "$lens" 0 0
xdotool windowactivate --sync "$ppl" 2>/dev/null || true
xdotool mousemove --window "$ppl" 208 56 click 1
elips=$(wait_window '^Simulación de Elipsómetro')
sleep 0.5
import -window "$elips" "$top/docs/elips-window.png"
echo "screenshots: docs/launcher.png docs/lens-window.png docs/lens-real.png docs/lens-virtual.png docs/elips-window.png"
if [ -f "$page" ]; then
  node "$top/tests/web/pictures.mjs" "$page" "$top/docs"
else
  echo "screenshots: no page at $page (scripts/web.sh): the page's pictures left out"
fi
