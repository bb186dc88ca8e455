#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Both experiments from the launcher to their readouts with key presses only,
# checked against the same experiments made with the mouse in a second run of
# the program: the lens window and the ellipsometer's readouts must be the
# same pixels on the screen.
#   keyboard_test.sh PATH_TO_OPTICA [DIR_FOR_SCREENSHOTS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
optica=$1
source "$here/../../scripts/xsession.sh"
shots=${2:-$x_work}
mkdir -p "$shots"
fail() { echo "keyboard_test: FAIL: $*" >&2; exit 1; }

ppl_title='^Simulación de experimentos    ZOLT  1999$'
elips_title='^Simulación de Elipsómetro     ZOLT Ver. 2002$'

# Waits until the window with that title has the keyboard.
wait_active() {
  local id
  id=$(wait_window "$1") || return 1
  for _ in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
keys() { xdotool key --delay 20 "$@"; sleep 0.3; }
shot() { import -window "$1" "$2"; }
# The ellipsometer's three readout boxes (Vector resultante, Stokes entrada, Stokes salida).
readouts() {
  convert "$1" \( +clone -crop 153x105+496+24 \) \( -clone 0 -crop 97x105+32+136 \) \
    \( -clone 0 -crop 105x105+528+136 \) -delete 0 +append +repage "$2"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
ends_well() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "$2 did not end the program"
  local status=0
  wait "$1" || status=$?
  untrack "$1"
  [ $status -eq 0 ] || fail "the program ended with status $status"
}

start_x
# The pointer is parked in a corner before the program starts: no window of
# the keyboard run is ever under it, so the program gets no mouse event.
xdotool mousemove 0 0

# 1. Keyboard only.
"$optica" >"$x_work/keys.log" 2>&1 &
app=$!
track $app
wait_active "$ppl_title" >/dev/null || fail "the launcher never had the keyboard"
keys alt+l
lens=$(wait_active '^Lens$') || fail "Alt+L opened no lens window"
# Tab, Tab: the bench. Focus 100 pixels right of the lens, then the object tip
# 200 left of the lens and 40 above the axis.
keys Tab Tab $(printf 'shift+Right %.0s' {1..10}) Return
keys $(printf 'shift+Left %.0s' {1..30}) $(printf 'shift+Up %.0s' {1..4})
shot "$lens" "$shots/keys-lens-cursor.png"
keys Tab # the focus leaves the bench, and the keyboard's pointer with it
shot "$lens" "$shots/keys-lens.png"
keys alt+r
wait_gone '^Lens$' || fail "Alt+R did not hide the lens window"
wait_active "$ppl_title" >/dev/null || fail "the launcher did not get the keyboard back"
keys alt+e
elips=$(wait_active "$elips_title") || fail "Alt+E opened no ellipsometer"
# A quarter-wave plate at 45 degrees on light polarized along x: Ex 1, Ey 0,
# phase 0, polarizer as it is, retarder axis 45, retardation 90, "Solo Retardador".
keys ctrl+a 1 Tab ctrl+a 0 Tab ctrl+a 0 Tab Tab ctrl+a 4 5 Tab ctrl+a 9 0 Tab Tab space
sleep 0.3
shot "$elips" "$x_work/keys-elips.png"
readouts "$x_work/keys-elips.png" "$shots/keys-readouts.png"
keys alt+r
wait_gone "$elips_title" || fail "Alt+R did not hide the ellipsometer"
wait_active "$ppl_title" >/dev/null || fail "the launcher did not get the keyboard back"
keys alt+f
ends_well $app "Alt+F"

# 2. The same with the mouse, in a fresh program.
"$optica" >"$x_work/mouse.log" 2>&1 &
app=$!
track $app
ppl=$(wait_window "$ppl_title") || fail "no launcher in the mouse run"
xdotool mousemove --window "$ppl" 80 56 click 1
lens=$(wait_window '^Lens$') || fail "no lens window in the mouse run"
sleep 0.3
# The same x as the keyboard's focus (402 + 100), pressed below the hint
# bars, then through every point the arrow keys went: what a move leaves
# beyond the bench stays there, so the path counts, not only its end.
path=()
for x in $(seq 492 -10 202); do path+=(mousemove --window "$lens" "$x" 83 sleep 0.03); done
for y in 73 63 53 43; do path+=(mousemove --window "$lens" 202 "$y" sleep 0.03); done
xdotool mousemove --window "$lens" 502 120 mousedown 1 "${path[@]}" mouseup 1
xdotool mousemove 0 0 # no tooltip over the picture
sleep 0.3
shot "$lens" "$shots/mouse-lens.png"
xdotool mousemove --window "$lens" 648 268 click 1
wait_gone '^Lens$' || fail "Regresa did not hide the lens window"
xdotool mousemove --window "$ppl" 208 56 click 1
elips=$(wait_window "$elips_title") || fail "no ellipsometer in the mouse run"
sleep 0.3
# Ex, Ey, phase, retarder axis, retardation: clicked, then typed over.
for field in "84 42 1" "84 66 0" "84 90 0" "404 74 45" "404 50 90"; do
  set -- $field
  xdotool mousemove --window "$elips" "$1" "$2" click 1 key ctrl+a type "$3"
done
xdotool mousemove --window "$elips" 408 116 click 1 # "Solo Retardador"
xdotool mousemove 0 0
sleep 0.3
shot "$elips" "$x_work/mouse-elips.png"
readouts "$x_work/mouse-elips.png" "$shots/mouse-readouts.png"
xdotool mousemove --window "$elips" 329 212 click 1
wait_gone "$elips_title" || fail "Regresa did not hide the ellipsometer in the mouse run"
xdotool mousemove --window "$ppl" 364 224 click 1
ends_well $app "Fin"

# The bench, and the captions beside the buttons (the focused one shows it
# only after keyboard use).
bench_and_readouts() {
  convert "$1" \( +clone -crop 787x160+0+0 \) \( -clone 0 -crop 460x174+0+160 \) -delete 0 -append +repage "$2"
}
bench_and_readouts "$shots/keys-lens.png" "$x_work/keys-lens-part.png"
bench_and_readouts "$shots/mouse-lens.png" "$x_work/mouse-lens-part.png"
same "$x_work/keys-lens-part.png" "$x_work/mouse-lens-part.png" ||
  fail "the lens window after the keys differs from the same moves with the mouse ($shots)"
same "$shots/keys-readouts.png" "$shots/mouse-readouts.png" ||
  fail "the ellipsometer's readouts after the keys differ from the mouse run's ($shots)"
# The keyboard's pointer is seen on the screen while the bench has the focus,
# and is gone with the focus: the left side of its ring around the tip (202, 43).
[ "$(convert "$shots/keys-lens-cursor.png" -format '%[pixel:p{195,43}]' info:)" = "srgb(255,0,255)" ] ||
  fail "no keyboard pointer at the object tip while the bench has the focus"
same "$shots/keys-lens-cursor.png" "$shots/keys-lens.png" && fail "the keyboard pointer was never shown"
echo "keyboard_test: passed"
