#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The real program on a real X server: the launcher, opening, hiding and
# reopening both experiment windows, and "&Fin" ending the process.
#   launcher_test.sh PATH_TO_OPTICA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
optica=$1
source "$here/../../scripts/xsession.sh"
fail() { echo "launcher_test: FAIL: $*" >&2; exit 1; }

start_x
"$optica" >"$x_work/optica.log" 2>&1 &
app=$!
track $app

ppl=$(wait_window '^Simulación de experimentos    ZOLT  1999$') || fail "no launcher window with the exact title"
[ "$(geometry "$ppl")" = 427x273 ] || fail "launcher client size $(geometry "$ppl"), not 427x273"
# Its client area centred on the 1280 x 1024 screen, whatever frame openbox puts round it.
client_at=$(xwininfo -id "$ppl" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x "," y}')
[ "$client_at" = 426,375 ] || fail "launcher client area at $client_at, not centred at 426,375"
[ -z "$(xdotool search --onlyvisible --name '^Lens$')" ] || fail "the lens window is visible at start"

# The first picture opens the lens window.
xdotool mousemove --window "$ppl" 80 56 click 1
lens=$(wait_window '^Lens$') || fail "clicking the lens picture opened no window titled Lens"
[ "$(geometry "$lens")" = 787x334 ] || fail "lens client size $(geometry "$lens"), not 787x334"

# Moved, then closed with "&Regresa": hidden, the process goes on.
xdotool windowmove --sync "$lens" 40 50
sleep 0.3
left=$(position "$lens")
xdotool mousemove --window "$lens" 648 268 click 1
wait_gone '^Lens$' || fail "Regresa did not hide the lens window"
sleep 0.3
kill -0 $app 2>/dev/null || fail "the program ended when the lens window closed"

# Opened again: the same window, where it was left.
xdotool mousemove --window "$ppl" 80 56 click 1
lens2=$(wait_window '^Lens$') || fail "the lens window did not come back"
[ "$lens2" = "$lens" ] || fail "a new lens window was made instead of showing the old one ($lens2 vs $lens)"
sleep 0.3
[ "$(position "$lens")" = "$left" ] || fail "the lens window came back at $(position "$lens"), left at $left"
xdotool mousemove --window "$lens" 648 268 click 1
wait_gone '^Lens$' || fail "Regresa did not hide the lens window the second time"

# The second picture opens the ellipsometer; Alt+R hides it.
xdotool mousemove --window "$ppl" 208 56 click 1
elips=$(wait_window '^Simulación de Elipsómetro     ZOLT Ver. 2002$') || fail "no ellipsometer window with the exact title"
[ "$(geometry "$elips")" = 658x565 ] || fail "ellipsometer client size $(geometry "$elips"), not 658x565"
xdotool windowactivate --sync "$elips" 2>/dev/null || true
sleep 0.3
xdotool key alt+r
wait_gone '^Simulación de Elipsómetro' || fail "Alt+R did not hide the ellipsometer"
kill -0 $app 2>/dev/null || fail "the program ended when the ellipsometer closed"

# "&Fin" with the lens window open still ends the program, with status 0.
xdotool mousemove --window "$ppl" 80 56 click 1
wait_window '^Lens$' >/dev/null || fail "the lens window did not open before Fin"
xdotool mousemove --window "$ppl" 364 224 click 1
for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "Fin did not end the program"
status=0
wait $app || status=$?
untrack $app
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "launcher_test: passed"
