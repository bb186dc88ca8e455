#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Ending the program from every arrangement of its windows: the real binary on
# Xvfb + openbox, driven as a user would. Each case starts the program, brings
# the lens window and the ellipsometer each to one state, ends the program by
# one way and checks that it exits with status 0 within 3 s, leaving no window.
#   ending_test.sh PATH_TO_OPTICA [CASE...]
# (a CASE is "LENS_STATE ELIPS_STATE WAY" or a busy case: animating, dragging, error_dismissed, restored)
#
# States of one experiment window:
#   never     not opened
#   open      opened, then the launcher brought back in front of it
#   hidden    opened and closed again (the lens by "&Regresa", the ellipsometer by its
#             title bar), so it still exists but is not shown
#   minimised opened and minimised through the window manager
#   covering  opened, in front of the launcher and over most of it (the pictures),
#             leaving the corner with "&Fin" uncovered
# Ways of ending: fin (a click on "&Fin"), altf (Alt+F with the keyboard focus in
# the launcher, given without raising it, so a covering window stays in front),
# wm (the launcher's title-bar close, sent by the window manager: wmctrl -c).
#
# All 25 pairs of states run, each ended once. The way goes round the pairs in
# order (case i ends by way i mod 3): the fault this guards against depends on
# which windows exist and are shown when the launcher closes, not on how the close
# began (the three ways meet in the launcher's close; when exit waited on the other
# windows, each pair with both of them shown failed by all three ways alike), and
# with five states a row and a column every way meets every state of each window at
# least once. All 75 pairs and ways would take three times as long, in both build
# trees, for no other path. Three more cases are busy states: the ellipsometer animating, a lens drag
# in progress (button held over the bench) when the window manager closes the
# launcher, and an error box that was shown and dismissed. One more, restored: both
# windows minimised and shown again from the launcher, by the picture and by the
# key, then used and the program ended.
#
# Not a case: an error box that is open. It is application-modal, so the launcher
# takes no input while it is shown (clicks, keys and the window manager's close are
# refused), and none of the three ways can reach the launcher until OK.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
optica=$1
shift
source "$here/../../scripts/xsession.sh"
fail() { echo "ending_test: FAIL [$case]: $*" >&2; exit 1; }

launcher_title='^Simulación de experimentos    ZOLT  1999$'
lens_title='^Lens$'
elips_title='^Simulación de Elipsómetro     ZOLT Ver. 2002$'
states=(never open hidden minimised covering)
ways=(fin altf wm)

# xdotool's --sync waits for the window manager without end; a state it never reaches
# fails the check that follows instead of hanging the test.
xsync() { timeout 5 xdotool "$@" || true; }
running() { local s; s=$(ps -o stat= -p "$1" || true); [[ -n $s && $s != Z* ]]; }
hex() { printf '0x%x' "$1"; }
# Window ids from bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
above() { # above A B: window A is stacked above window B
  local order a b i
  read -ra order < <(stacking)
  for i in "${!order[@]}"; do
    [ "${order[i]}" = "$(hex "$1")" ] && a=$i
    [ "${order[i]}" = "$(hex "$2")" ] && b=$i
  done
  [ -n "${a:-}" ] && [ -n "${b:-}" ] && ((a > b))
}
minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -q .; }
# outer X Y W H of a window, from xwininfo (absolute corner of the client, its size)
box() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                  /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
inside() { # inside X Y WINDOW: the screen point lies on the window
  local bx by bw bh
  read -r bx by bw bh < <(box "$3")
  (($1 >= bx && $1 < bx + bw && $2 >= by && $2 < by + bh))
}

shot() { import -window "$1" "$x_work/$2.png"; }
# differ A B: the two screenshots are not the same picture
differ() { [ "$(compare -metric AE "$x_work/$1.png" "$x_work/$2.png" null: 2>&1 || true)" != 0 ]; }

start_program() {
  "$optica" >"$x_work/optica.log" 2>&1 &
  app=$!
  track $app
  ppl=$(wait_window "$launcher_title") || fail "no launcher"
  lens="" elips=""
  # To the right, so that a window can cover its pictures and stay on the screen.
  xsync windowmove --sync "$ppl" 800 400
  sleep 0.2
}

to_front() { xsync windowactivate --sync "$1" 2>/dev/null; sleep 0.2; }

open_window() { # open_window lens|elips: a click on its picture in the launcher
  to_front "$ppl"
  if [ "$1" = lens ]; then
    xdotool mousemove --window "$ppl" 80 56 click 1
    lens=$(wait_window "$lens_title") || fail "the lens picture opened no window"
  else
    xdotool mousemove --window "$ppl" 208 56 click 1
    elips=$(wait_window "$elips_title") || fail "the ellipsometer picture opened no window"
  fi
}

hide_window() {
  if [ "$1" = lens ]; then
    xdotool mousemove --window "$lens" 648 268 click 1 # "&Regresa"
    wait_gone "$lens_title" || fail "Regresa did not hide the lens window"
  else
    wmctrl -i -c "$elips"
    wait_gone "$elips_title" || fail "the title bar's close did not hide the ellipsometer"
  fi
  running $app || fail "closing an experiment window ended the program"
}

cover() { # cover WINDOW: in front of the launcher, over its pictures, its right edge left of "&Fin"
  local px py w h
  read -r px py _ _ < <(box "$ppl")
  read -r _ _ w h < <(box "$1")
  to_front "$1"
  xsync windowmove --sync "$1" $((px + 300 - w)) $((py + 120 - h / 2))
  sleep 0.3
}

# set_up LENS_STATE ELIPS_STATE: opens what the states need (each window hidden again
# before the next opens over it), then arranges them.
set_up() {
  [ "$1" = never ] || open_window lens
  [ "$1" != hidden ] || hide_window lens
  [ "$2" = never ] || open_window elips
  [ "$2" != hidden ] || hide_window elips
  to_front "$ppl"
  [ "$1" != covering ] || cover "$lens"
  [ "$2" != covering ] || cover "$elips"
  [ "$1" != minimised ] || xsync windowminimize --sync "$lens"
  [ "$2" != minimised ] || xsync windowminimize --sync "$elips"
}

# check_state NAME STATE TITLE ID: the window really is as the case says.
check_state() {
  local px py
  read -r px py _ _ < <(box "$ppl")
  case $2 in
    never | hidden) ! visible "$3" || fail "the $1 window is shown" ;;
    minimised) minimised "$4" || fail "the $1 window is not minimised" ;;
    open)
      visible "$3" || fail "the $1 window is not shown"
      above "$ppl" "$4" || fail "the $1 window is not behind the launcher"
      ;;
    covering)
      visible "$3" || fail "the $1 window is not shown"
      above "$4" "$ppl" || fail "the $1 window is not in front of the launcher"
      inside $((px + 80)) $((py + 56)) "$4" || fail "the $1 window does not cover the launcher's pictures"
      ! inside $((px + 364)) $((py + 224)) "$4" || fail "the $1 window covers Fin"
      ;;
  esac
}

end_by() {
  case $1 in
    fin) xdotool mousemove --window "$ppl" 364 224 click 1 ;;
    altf)
      xsync windowfocus --sync "$ppl"
      sleep 0.2
      xdotool key alt+f
      ;;
    wm) wmctrl -i -c "$ppl" ;;
  esac
}

check_ended() {
  local status=0
  for _ in $(seq 60); do
    running $app || break
    sleep 0.05
  done
  running $app && fail "still running 3 s after the launcher was closed ($(xdotool search --pid $app --onlyvisible --name . 2>/dev/null | wc -l) windows shown)"
  wait $app || status=$?
  untrack $app
  [ $status -eq 0 ] || { cat "$x_work/optica.log" >&2; fail "ended with status $status"; }
  [ -z "$(xdotool search --pid $app 2>/dev/null)" ] || fail "a window of the program is left"
  for title in "$launcher_title" "$lens_title" "$elips_title"; do
    ! visible "$title" || fail "a window titled $title is left on the screen"
  done
  echo "ending_test: ok [$case]"
}

run_case() { # run_case LENS_STATE ELIPS_STATE WAY, or run_case BUSY_CASE
  case="$*"
  if [ $# -eq 1 ]; then
    "$1"
    return
  fi
  start_program
  set_up "$1" "$2"
  check_state lens "$1" "$lens_title" "$lens"
  check_state ellipsometer "$2" "$elips_title" "$elips"
  end_by "$3"
  check_ended
}

# The ellipsometer animating ("Solo Polarizador" starts its timer), the lens open.
animating() {
  start_program
  set_up open open
  xdotool mousemove --window "$elips" 248 116 click 1
  sleep 0.2
  shot "$elips" tick1
  sleep 0.3
  shot "$elips" tick2
  differ tick1 tick2 || fail "the ellipsometer does not animate"
  to_front "$ppl"
  end_by fin
  check_ended
}

# A drag on the bench in progress: the focus set by a first press, then the button
# held down on the object and moved; the window manager closes the launcher.
dragging() {
  start_program
  set_up open open
  xdotool mousemove --window "$elips" 248 116 click 1
  to_front "$lens"
  xdotool mousemove --window "$lens" 560 40 click 1
  xdotool mousemove --window "$lens" 150 60 mousedown 1
  sleep 0.2
  shot "$lens" pressed
  xdotool mousemove --window "$lens" 170 50
  sleep 0.2
  shot "$lens" dragged
  differ pressed dragged || fail "the lens window draws nothing on the drag"
  end_by wm
  check_ended
  xdotool mouseup 1
}

# An error box shown and dismissed: a text that is no number in Ex, then "Solo Polarizador".
error_dismissed() {
  start_program
  set_up open covering
  xdotool mousemove --window "$elips" 84 42 click 1 key ctrl+a type 'abc'
  xdotool mousemove --window "$elips" 248 116 click 1
  box_id=$(wait_window '^optica$') || fail "no error box"
  xsync windowactivate --sync "$box_id" 2>/dev/null
  xdotool key Return
  wait_gone '^optica$' || fail "the error box did not close on Return"
  running $app || fail "the program ended with the error box"
  end_by altf
  check_ended
}

# Both windows minimised, then each shown from the launcher (lens by its picture,
# ellipsometer by Alt+E; again minimised, then lens by Alt+L and ellipsometer by its
# picture): each must come back mapped, in front, and take input.
restored() {
  local way
  start_program
  set_up minimised minimised
  for way in picture key; do
    [ $way = picture ] || { xsync windowminimize --sync "$lens"; xsync windowminimize --sync "$elips"; }
    minimised "$lens" && minimised "$elips" || fail "the windows are not minimised ($way)"
    to_front "$ppl"
    if [ $way = picture ]; then
      xdotool mousemove --window "$ppl" 80 56 click 1
      restored_check lens "$lens" "$lens_title" "the lens picture"
      to_front "$ppl"
      xsync windowfocus --sync "$ppl"
      xdotool key alt+e
      restored_check ellipsometer "$elips" "$elips_title" "Alt+E"
    else
      xsync windowfocus --sync "$ppl"
      xdotool key alt+l
      restored_check lens "$lens" "$lens_title" "Alt+L"
      to_front "$ppl"
      xdotool mousemove --window "$ppl" 208 56 click 1
      restored_check ellipsometer "$elips" "$elips_title" "the ellipsometer picture"
    fi
  done
  # Used: a drag on the bench draws, "Solo Polarizador" animates.
  to_front "$lens"
  shot "$lens" before
  xdotool mousemove --window "$lens" 560 120 click 1 mousemove --window "$lens" 150 60 mousedown 1
  xdotool mousemove --window "$lens" 170 50 sleep 0.2 mouseup 1
  sleep 0.2
  shot "$lens" after
  differ before after || fail "the restored lens window draws nothing on a drag"
  to_front "$elips"
  xdotool mousemove --window "$elips" 248 116 click 1
  sleep 0.2
  shot "$elips" tick1
  sleep 0.3
  shot "$elips" tick2
  differ tick1 tick2 || fail "the restored ellipsometer does not animate"
  to_front "$ppl"
  end_by fin
  check_ended
}

# restored_check NAME ID TITLE HOW: the window came back (mapped, not hidden, in front of the launcher).
restored_check() {
  for _ in $(seq 30); do
    ! minimised "$2" && xwininfo -id "$2" | grep -q 'IsViewable' && break
    sleep 0.1
  done
  ! minimised "$2" || fail "$4 left the $1 window minimised"
  xwininfo -id "$2" | grep -q 'IsViewable' || fail "$4 did not map the $1 window"
  visible "$3" || fail "$4 did not show the $1 window"
  above "$2" "$ppl" || fail "$4 did not bring the $1 window in front of the launcher"
}

start_x

if [ $# -gt 0 ]; then
  for c in "$@"; do
    # shellcheck disable=SC2086
    run_case $c
  done
  exit 0
fi

i=0
for l in "${states[@]}"; do
  for e in "${states[@]}"; do
    run_case "$l" "$e" "${ways[i % 3]}"
    i=$((i + 1))
  done
done
for c in animating dragging error_dismissed restored; do
  run_case $c
done

echo "ending_test: passed"
