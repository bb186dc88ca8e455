#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Ctrl+C in each experiment window puts its drawing on the clipboard as a
# picture, read back as another program would (xclip, image/png) while the
# program runs: the client area's size, and where no Qt widget lies over the
# drawing (the bench and the readouts; below the ellipsometer's boxes), the
# pixels the screen shows.
#   clipboard_test.sh PATH_TO_OPTICA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
optica=$1
source "$here/../../scripts/xsession.sh"
fail() { echo "clipboard_test: FAIL: $*" >&2; exit 1; }

xsync() { timeout 5 xdotool "$@" || true; }
size() { identify -format '%wx%h' "$1"; }
# same A B GEOMETRY...: the parts of both pictures are the same pixels.
same() {
  local a=$1 b=$2 g
  shift 2
  for g in "$@"; do
    convert "$a" -crop "$g" +repage -alpha off "$x_work/a.png"
    convert "$b" -crop "$g" +repage -alpha off "$x_work/b.png"
    [ "$(compare -metric AE "$x_work/a.png" "$x_work/b.png" null: 2>&1 || true)" = 0 ] || return 1
  done
}
# copy WINDOW NAME: Ctrl+C there, then the clipboard's picture and the screen's.
copy() {
  xsync windowactivate --sync "$1"
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.3
  xclip -selection clipboard -t TARGETS -o | grep -qx image/png || fail "$2: no image/png on the clipboard after Ctrl+C"
  xclip -selection clipboard -t image/png -o >"$x_work/$2-clip.png"
  import -window "$1" "$x_work/$2-screen.png"
}

start_x
"$optica" >"$x_work/optica.log" 2>&1 &
app=$!
track $app
ppl=$(wait_window '^Simulación de experimentos    ZOLT  1999$') || fail "no launcher"

xdotool mousemove --window "$ppl" 80 56 click 1
lens=$(wait_window '^Lens$') || fail "no lens window"
sleep 0.3
# A focus 100 right of the lens, the object dragged to 200 left of it and 40 up.
xdotool mousemove --window "$lens" 502 120 click 1 sleep 0.1 mousemove --window "$lens" 450 83 mousedown 1
for x in 400 300 202; do xdotool mousemove --window "$lens" $x 60 sleep 0.05; done
xdotool mousemove --window "$lens" 202 43 sleep 0.1 mouseup 1
copy "$lens" lens
[ "$(size "$x_work/lens-clip.png")" = 787x334 ] || fail "lens: the picture is $(size "$x_work/lens-clip.png"), not the client area"
same "$x_work/lens-clip.png" "$x_work/lens-screen.png" 787x160+0+0 460x174+0+160 ||
  fail "lens: the picture is not the bench and readouts the screen shows"
# The surface, not the screen: where the buttons are it holds the face colour.
! same "$x_work/lens-clip.png" "$x_work/lens-screen.png" 787x334+0+0 || fail "lens: the picture is the screen, buttons and all"

xsync windowactivate --sync "$ppl"
sleep 0.2
xdotool mousemove --window "$ppl" 208 56 click 1
elips=$(wait_window '^Simulación de Elipsómetro     ZOLT Ver. 2002$') || fail "no ellipsometer"
sleep 0.3
# Still: below the group boxes and buttons (the two field panels, the trace and
# their captions) the picture is what the screen shows.
copy "$elips" elips
[ "$(size "$x_work/elips-clip.png")" = 658x565 ] || fail "ellipsometer: the picture is $(size "$x_work/elips-clip.png")"
same "$x_work/elips-clip.png" "$x_work/elips-screen.png" 658x315+0+250 ||
  fail "ellipsometer: the picture is not the panels and trace the screen shows"
# Animating ("Solo Polarizador"): a new copy holds the fields and the trace drawn since.
cp "$x_work/elips-clip.png" "$x_work/still.png"
xdotool mousemove --window "$elips" 248 116 click 1
sleep 0.5
copy "$elips" elips
! same "$x_work/elips-clip.png" "$x_work/still.png" 658x315+0+250 || fail "ellipsometer: the copy during the animation is the still one"

kill -0 $app || fail "the program ended"
echo "clipboard_test: passed"
