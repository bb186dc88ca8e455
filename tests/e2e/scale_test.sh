#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The windows enlarged for a projector: at each screen scale from 1 to 3 in
# steps of 0.25 (QT_SCALE_FACTOR, as a desktop's scale sets it), where no Qt
# widget lies over the drawing the screen must be the window's surface (read
# with Ctrl+C from the clipboard) scaled by the same factor, each screen pixel
# the surface pixel under its centre: no stray line, no smoothing, no caption
# off its place. The lens bench after a drag (many partial repaints) and the
# ellipsometer as opened.
#   scale_test.sh PATH_TO_OPTICA [FACTOR...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
optica=$1
shift
factors=("$@")
[ ${#factors[@]} -gt 0 ] || factors=(1 1.25 1.5 1.75 2 2.25 2.5 2.75 3)
source "$here/../../scripts/xsession.sh"
fail() { echo "scale_test: FAIL [$f]: $*" >&2; exit 1; }

xsync() { timeout 5 xdotool "$@" || true; }
# at X Y: a logical client point in the window's pixels at the present factor.
at() { python3 -c "import sys; f = float(sys.argv[1]); print(*(int(int(v) * f + f / 2) for v in sys.argv[2:]))" "$f" "$@"; }
# expect NAME W H GEOMETRY...: the screen against the clipboard's surface scaled
# by the factor, in the parts given in logical pixels (W x H: the client area).
expect() {
  local name=$1 w=$2 h=$3 sw sh cw ch
  shift 3
  xdotool key ctrl+c
  sleep 0.3
  xclip -selection clipboard -t image/png -o >"$x_work/surface.png"
  # Qt gives the window a whole number of screen pixels and reads its logical
  # size back from them: at some factors one logical pixel less than designed.
  read -r cw ch <<<"$(identify -format '%w %h' "$x_work/surface.png")" || fail "$name: no picture on the clipboard"
  ((cw <= w && cw >= w - 1 && ch <= h && ch >= h - 1)) || fail "$name: the surface is ${cw}x$ch, not about ${w}x$h"
  import -window "$win" "$x_work/screen.png"
  read -r sw sh <<<"$(identify -format '%w %h' "$x_work/screen.png")"
  # Each screen pixel the surface pixel under its centre.
  python3 "$here/scale_check.py" "$x_work/surface.png" "$x_work/screen.png" "$f" "$@" ||
    { cp "$x_work/screen.png" "$x_work/surface.png" "${keep:-$x_work}/" 2>/dev/null || true; fail "$name (${sw}x$sh on the screen)"; }
}

start_x --size 2560x2048x24
for f in "${factors[@]}"; do
  QT_SCALE_FACTOR=$f "$optica" >"$x_work/optica.log" 2>&1 &
  app=$!
  track $app
  ppl=$(wait_window '^Simulación de experimentos    ZOLT  1999$') || fail "no launcher"
  xsync windowactivate --sync "$ppl"
  xdotool key alt+l
  win=$(wait_window '^Lens$') || fail "no lens window"
  xsync windowactivate --sync "$win"
  sleep 0.3
  # A focus 100 right of the lens, the object dragged to 200 left of it and 40 up.
  xdotool mousemove --window "$win" $(at 502 120) click 1 sleep 0.1 mousemove --window "$win" $(at 450 83) mousedown 1
  for x in 400 300 250 202; do xdotool mousemove --window "$win" $(at $x 60) sleep 0.05; done
  xdotool mousemove --window "$win" $(at 202 43) sleep 0.1 mouseup 1
  sleep 0.3
  expect lens 787 334 787x160+0+0 460x174+0+160
  xsync windowactivate --sync "$ppl"
  xdotool key alt+e
  win=$(wait_window '^Simulación de Elipsómetro     ZOLT Ver. 2002$') || fail "no ellipsometer"
  xsync windowactivate --sync "$win"
  sleep 0.5
  # Below the boxes and buttons, and the margin left of them from top to foot.
  expect ellipsometer 658 565 658x315+0+250 6x565+0+0
  kill $app
  wait $app || true
  untrack $app
  echo "scale_test: ok [$f]"
done
echo "scale_test: passed"
