#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The program as a native Wayland client on weston (its X11 backend, in a private
# Xvfb, so that xdotool's input reaches it), against the same steps on X11: the
# launcher, a drag on the lens bench, "Solo Retardador" on the ellipsometer and
# "Fin"; on Wayland each experiment window is also minimised and shown again from
# the launcher, by its picture and by its key, before it is used. Its error output must be empty (the protocol trace aside), the three
# titles whole, the client areas the X11 ones pixel for pixel, the readouts the
# same, and the exit status 0.
#   wayland_test.sh PATH_TO_OPTICA [DIR_FOR_SCREENSHOTS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
optica=$1
source "$here/../../scripts/xsession.sh"
shots=${2:-$x_work}
mkdir -p "$shots"
fail() { echo "wayland_test: FAIL: $*" >&2; exit 1; }
note() { echo "wayland_test: $*"; }

ppl_title='Simulación de experimentos    ZOLT  1999'
lens_title='Lens'
elips_title='Simulación de Elipsómetro     ZOLT Ver. 2002'
# Parts of each window that find it on the screen: the launcher's pictures, the
# top of the bench, the ellipsometer's "Stokes" boxes (no edit box: its cursor blinks).
ppl_part=427x110+0+0
lens_part=787x160+0+0
elips_part=630x105+20+136

ends_well() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "$2 did not end the program"
  local status=0
  wait "$1" || status=$?
  if [ $status -ne 0 ]; then
    [ -z "${3:-}" ] || grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$3" >"$shots/$(basename "$3").rest"; tail -n 40 "$shots/$(basename "$3").rest" >&2
    fail "$2 ended the program with status $status"
  fi
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
crop() { convert "$1" -crop "$2" +repage "$3"; }
# The lens bench and its readouts; the ellipsometer's three readout boxes.
lens_readouts() {
  convert "$1" \( +clone -crop 787x160+0+0 \) \( -clone 0 -crop 460x174+0+160 \) -delete 0 -append +repage "$2"
}
elips_readouts() {
  convert "$1" \( +clone -crop 153x105+496+24 \) \( -clone 0 -crop 97x105+32+136 \) \
    \( -clone 0 -crop 105x105+528+136 \) -delete 0 +append +repage "$2"
}
# The drag: pressed 100 pixels right of the lens, below the hint bars, then the
# object tip moved to 200 left of the lens and 40 above the axis.
drag_path() {
  local x y path=()
  for x in $(seq 492 -10 202); do path+=(mousemove $(($1 + x)) $(($2 + 83)) sleep 0.03); done
  for y in 73 63 53 43; do path+=(mousemove $(($1 + 202)) $(($2 + y)) sleep 0.03); done
  echo "mousemove 0 0 sleep 0.1 mousemove $(($1 + 502)) $(($2 + 120)) sleep 0.2 mousedown 1 ${path[*]} mouseup 1"
}
# A quarter-wave plate at 45 degrees on light along x: Ex, Ey, phase, retarder
# axis and retardation typed into their boxes, then "Solo Retardador".
elips_run() {
  local field
  for field in "84 42 1" "84 66 0" "84 90 0" "404 74 45" "404 50 90"; do
    set -- $1 $2 $field
    xdotool mousemove $(($1 + $3)) $(($2 + $4)) sleep 0.2 click 1 key ctrl+a type "$5"
  done
  xdotool mousemove $(($1 + 408)) $(($2 + 116)) sleep 0.2 click 1
}
# The root coordinates of an X window's client area.
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
# Weston's X11 backend follows the X pointer by its relative motion and takes
# its place anew only when it enters weston's window (a window moved under a
# still pointer leaves the two apart): every move onto weston's output first
# goes out of that window, to the screen's corner.
enter() { xdotool mousemove 0 0 sleep 0.1 mousemove "$1" "$2"; }
# The pointer goes there first and clicks a moment later: weston and the client
# see it enter the window before the button.
click() { enter $(($1 + $3)) $(($2 + $4)); xdotool sleep 0.2 click 1; }

start_x
for _ in $(seq 100); do
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && break
  sleep 0.1
done
xdotool mousemove 0 0

# 1. X11: the reference, each window read by its own X window.
"$optica" >"$x_work/x11.log" 2>&1 &
app=$!
track $app
ppl=$(wait_window "^$ppl_title\$") || fail "X11: no launcher"
sleep 0.3
[ "$(geometry "$ppl")" = 427x273 ] || fail "X11: launcher client area $(geometry "$ppl")"
import -window "$ppl" "$shots/x11-ppl.png"
read -r px py < <(corner "$ppl")
# x11_open NAME TITLE X Y SIZE SHOT: the launcher's button at X,Y opens the window
# of that title with that client size; SHOT is its picture as first shown.
x11_open() {
  local id
  click "$px" "$py" "$3" "$4"
  xdotool mousemove 0 0
  id=$(wait_window "^$2\$") || fail "X11: no $1"
  sleep 0.3
  [ "$(geometry "$id")" = "$5" ] || fail "X11: $1 client area $(geometry "$id")"
  import -window "$id" "$6"
  echo "$id"
}
lens=$(x11_open "lens window" "$lens_title" 80 56 787x334 "$shots/x11-lens-fresh.png")
read -r lx ly < <(corner "$lens")
xdotool $(drag_path "$lx" "$ly") mousemove 0 0
sleep 0.3
import -window "$lens" "$shots/x11-lens.png"
click "$lx" "$ly" 648 268
wait_gone "^$lens_title\$" || fail "X11: Regresa did not hide the lens window"
elips=$(x11_open ellipsometer "$elips_title" 208 56 658x565 "$shots/x11-elips-fresh.png")
read -r ex ey < <(corner "$elips")
elips_run "$ex" "$ey"
xdotool mousemove 0 0
sleep 0.3
import -window "$elips" "$shots/x11-elips.png"
click "$ex" "$ey" 329 212
wait_gone "^$elips_title\$" || fail "X11: Regresa did not hide the ellipsometer"
click "$px" "$py" 364 224
ends_well $app "X11: Fin" "$x_work/x11.log"

# 2. Weston in that X server, with no XWayland: the program can only be a Wayland client.
export XDG_RUNTIME_DIR=$x_work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$x_work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
locking=false
EOF
weston --backend=x11-backend.so --use-pixman --width=1100 --height=900 --socket=optica-wayland \
  --config="$x_work/weston.ini" >"$x_work/weston.log" 2>&1 &
track $!
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/optica-wayland" ] && grep -q 'x11 output .*window id' "$x_work/weston.log" && break
  sleep 0.1
done
wid=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$x_work/weston.log")
[ -n "$wid" ] || { cat "$x_work/weston.log" >&2; fail "weston did not start"; }
sleep 1

# Weston's output, and where a window's part is on it (root coordinates of the
# corner of its client area).
screen() { import -window "$wid" "$1"; }
# seek REF PART TRIES: prints where the part is, after up to TRIES looks.
seek() {
  local at
  for _ in $(seq "$3"); do
    screen "$x_work/screen.png"
    at=$(python3 "$here/find_image.py" "$x_work/screen.png" "$1" "$2" 2>/dev/null) && { echo "$at"; return 0; }
    sleep 0.2
  done
  return 1
}
# found NAME AT: root coordinates of AT, or the test fails naming the window.
found() {
  [ -n "$2" ] || {
    cp "$x_work/screen.png" "$shots/wayland-screen.png"
    cp "$x_work/wayland.err" "$shots/wayland.err"
    explain >&2
    fail "Wayland: the $1 is not on the screen as on X11 ($shots/wayland-screen.png)"
  }
  read -r at_x at_y <<<"$2"
  echo "$((wx + at_x)) $((wy + at_y))"
}
# What the program did, when a window it should show is not found: whether it is
# still running, what it wrote besides the protocol trace, and what the trace says
# of the pointer's buttons and the windows' titles.
explain() {
  kill -0 "$app" 2>/dev/null && note "the program is running" || note "the program has ended"
  grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$x_work/wayland.err" | tail -n 20 || true
  note "pointer buttons received: $(grep -cE 'wl_pointer@[0-9]+\.button\(' "$x_work/wayland.err")"
  grep -oE 'set_title\("[^"]*"\)' "$x_work/wayland.err" | sed 's/^/wayland_test: /' || true
}
locate() { found "$1" "$(seek "$2" "$3" 25)"; }
# open_window NAME REF PART X Y KEY: clicks the launcher's button at X,Y and locates
# the window it opens. Weston now and then takes a click on a window it has just
# activated as the activation alone; the click is given again then (showing a
# window already shown changes nothing), and last the button's accelerator KEY.
open_window() {
  local at="" i
  for i in 1 2 3; do
    if [ $i -lt 3 ]; then
      click "$px" "$py" "$4" "$5" >&2
    else
      xdotool key "$6" >&2
    fi
    away >&2
    at=$(seek "$2" "$3" 15) && break
    [ $i -lt 3 ] && note "the $1 did not open on click $i" >&2 || note "the $1 did not open on $6 either" >&2
  done
  [ $i = 1 ] || [ -z "$at" ] || note "the $1 opened on try $i" >&2
  found "$1" "$at"
}
# minimise NAME REF PART X Y W: a click on the minimise button of Qt's title bar (63
# pixels left of the right edge of the client area at X,Y, W wide, and 18 above it);
# the window must leave the screen.
minimise() {
  click "$4" "$5" $(($6 - 63)) -18
  away
  ! seek "$2" "$3" 5 >/dev/null || fail "Wayland: the $1 did not minimise"
}
# bring_back NAME REF PART picture X Y | key KEY: the launcher's picture at X,Y, or
# KEY with the launcher focused by a click on its face, shows the minimised window
# again; it is located anew (the compositor places it). Two tries, as in open_window.
bring_back() {
  local at="" i
  for i in 1 2; do
    if [ "$4" = picture ]; then
      click "$px" "$py" "$5" "$6" >&2
    else
      click "$px" "$py" 300 150 >&2
      xdotool key "$5" >&2
    fi
    away >&2
    at=$(seek "$2" "$3" 15) && break
  done
  found "$1, minimised and shown again by the launcher's $4" "$at"
}
# Weston draws its pointer on its output: parked at the output's last pixel, which
# no window covers (weston places a window wholly inside the output), only the
# tip of the arrow shows.
read -r wx wy < <(corner "$wid")
away() { enter $((wx + 1099)) $((wy + 899)); sleep 0.3; }

# (Under LeakSanitizer: no table of the suppressed system-library leaks at exit;
# with OPTICA_KEEP_LOADED no library unloaded, the sanitizer's runtime preloaded first.)
preload=${LD_PRELOAD:-}
if [ -n "${OPTICA_KEEP_LOADED:-}" ]; then
  preload="$(ldd "$optica" | awk '/libasan/ {print $3}') $OPTICA_KEEP_LOADED"
fi
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=optica-wayland WAYLAND_DEBUG=1 LD_PRELOAD="$preload" \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" "$optica" >"$x_work/wayland.out" 2>"$x_work/wayland.err" &
app=$!
track $app
away
read -r px py < <(locate launcher "$shots/x11-ppl.png" $ppl_part)
note "launcher at $px,$py on weston"
read -r lx ly < <(open_window "lens window" "$shots/x11-lens-fresh.png" "$lens_part" 80 56 alt+l)
note "lens window at $lx,$ly"
# Minimised, then shown again by the picture; minimised, then shown again by Alt+L.
minimise "lens window" "$shots/x11-lens-fresh.png" "$lens_part" "$lx" "$ly" 787
read -r lx ly < <(bring_back "lens window" "$shots/x11-lens-fresh.png" "$lens_part" picture 80 56)
minimise "lens window" "$shots/x11-lens-fresh.png" "$lens_part" "$lx" "$ly" 787
read -r lx ly < <(bring_back "lens window" "$shots/x11-lens-fresh.png" "$lens_part" key alt+l)
note "lens window minimised and shown again twice, now at $lx,$ly"
xdotool $(drag_path "$lx" "$ly")
away
screen "$x_work/screen.png"
crop "$x_work/screen.png" "787x334+$((lx - wx))+$((ly - wy))" "$shots/wayland-lens.png"
click "$lx" "$ly" 648 268
away
read -r ex ey < <(open_window ellipsometer "$shots/x11-elips-fresh.png" "$elips_part" 208 56 alt+e)
note "ellipsometer at $ex,$ey"
minimise ellipsometer "$shots/x11-elips-fresh.png" "$elips_part" "$ex" "$ey" 658
read -r ex ey < <(bring_back ellipsometer "$shots/x11-elips-fresh.png" "$elips_part" key alt+e)
minimise ellipsometer "$shots/x11-elips-fresh.png" "$elips_part" "$ex" "$ey" 658
read -r ex ey < <(bring_back ellipsometer "$shots/x11-elips-fresh.png" "$elips_part" picture 208 56)
note "ellipsometer minimised and shown again twice, now at $ex,$ey"
elips_run "$ex" "$ey"
away
screen "$x_work/screen.png"
crop "$x_work/screen.png" "658x565+$((ex - wx))+$((ey - wy))" "$shots/wayland-elips.png"
click "$ex" "$ey" 329 212
away
# The lens window again: the compositor places it anew (not checked, reported).
# A show after a hide wipes the bench: it looks as it did when first opened.
read -r lx2 ly2 < <(open_window "lens window, opened again" "$shots/x11-lens-fresh.png" "$lens_part" 80 56 alt+l)
note "lens window opened again at $lx2,$ly2 (left at $lx,$ly)"
click "$lx2" "$ly2" 648 268
away
click "$px" "$py" 364 224
ends_well $app "Wayland: Fin" "$x_work/wayland.err"

# 3. What the Wayland run showed and said.
lens_readouts "$shots/x11-lens.png" "$x_work/x11-lens-part.png"
lens_readouts "$shots/wayland-lens.png" "$x_work/wayland-lens-part.png"
same "$x_work/x11-lens-part.png" "$x_work/wayland-lens-part.png" ||
  fail "the lens bench and readouts after the drag differ from X11 ($shots)"
elips_readouts "$shots/x11-elips.png" "$x_work/x11-elips-part.png"
elips_readouts "$shots/wayland-elips.png" "$x_work/wayland-elips-part.png"
same "$x_work/x11-elips-part.png" "$x_work/wayland-elips-part.png" ||
  fail "the ellipsometer's readouts differ from X11 ($shots)"
note "the lens and ellipsometer readouts are the X11 ones, pixel for pixel"

# Nothing but the protocol trace on the error output: no word from Qt.
other=$(grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$x_work/wayland.err" || true)
[ -z "$other" ] || { echo "$other" >&2; fail "the program wrote the lines above on Wayland"; }
[ ! -s "$x_work/wayland.out" ] || fail "the program wrote on its output: $(head -3 "$x_work/wayland.out")"
grep -q 'xdg_wm_base' "$x_work/wayland.err" || fail "no xdg-shell toplevel in the protocol trace"
# Each title sent whole; each window's buffer its client area plus the same frame.
for title in "$ppl_title" "$lens_title" "$elips_title"; do
  grep -qF -- "xdg_toplevel@" "$x_work/wayland.err" &&
    grep -qF -- ".set_title(\"$title\")" "$x_work/wayland.err" || fail "the title '$title' was never sent"
done
frames=""
for window in "launcher 427 273" "lens 787 334" "ellipsometer 658 565"; do
  set -- $window
  # The window geometry Qt gives the compositor: the client area and Qt's own title bar.
  geometry=$(grep -oE 'set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' "$x_work/wayland.err" |
    sed 's/.*(0, 0, \([0-9]*\), \([0-9]*\))/\1 \2/' | sort -u |
    awk -v w="$2" -v h="$3" '$1 > w && $1 < w + 40 && $2 > h && $2 < h + 60 {print $1 - w "x" $2 - h}')
  [ -n "$geometry" ] && [ "$(wc -l <<<"$geometry")" = 1 ] ||
    fail "no single window geometry for the $1 round $2x$3: '$geometry'"
  frames+="$geometry "
done
read -r f1 f2 f3 <<<"$frames"
[ "$f1" = "$f2" ] && [ "$f2" = "$f3" ] || fail "the windows' frames differ ($frames): a client area is not the designed one"
note "client areas 427x273, 787x334, 658x565 (frame $f1 round each); titles sent whole"
echo "wayland_test: passed"
