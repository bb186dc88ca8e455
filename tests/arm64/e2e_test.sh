#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The arm64 program under qemu-aarch64 against the x86-64 program, on one X
# server: the same clicks, drags and typing in both, from the launcher through
# both experiment windows to "Fin". The x86-64 run writes a screenshot of the
# readouts after every step; the arm64 run must show the same pixels there.
#   e2e_test.sh ARM64_OPTICA X86_64_OPTICA SYSROOT [DIR_FOR_SCREENSHOTS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
[ $# -ge 3 ] || { echo "usage: $0 ARM64_OPTICA X86_64_OPTICA SYSROOT [DIR]" >&2; exit 2; }
arm=$1 host=$2 sysroot=$3
source "$top/scripts/xsession.sh"
shots=${4:-$x_work/shots}
rm -rf "$shots"
mkdir -p "$shots"
fail() { echo "arm64_e2e: FAIL: $*" >&2; exit 1; }
note() { echo "arm64_e2e: $*" >&2; }
for f in "$arm" "$host"; do [ -x "$f" ] || fail "no program $f"; done
file -b "$arm" | grep -q 'ARM aarch64' || fail "$arm is not an arm64 program"
file -b "$host" | grep -q 'x86-64' || fail "$host is not an x86-64 program"

ppl_title='^Simulación de experimentos    ZOLT  1999$'
lens_title='^Lens$'
elips_title='^Simulación de Elipsómetro     ZOLT Ver. 2002$'

# A program that ended but is not yet waited for is still there for kill -0.
running() { local s; s=$(ps -o stat= -p "$1" || true); [[ -n $s && $s != Z* ]]; }
# wait_title REGEX: the window id once it is visible; emulated programs get 120 s.
wait_title() {
  local id start=$SECONDS
  while [ $((SECONDS - start)) -lt 120 ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    running "$app" || { echo "arm64_e2e: the program ended" >&2; return 1; }
    sleep 0.2
  done
  import -window root "$shots/screen-$run.png" 2>/dev/null || true
  return 1
}
wait_gone_long() {
  local start=$SECONDS
  while [ $((SECONDS - start)) -lt 120 ]; do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.2
  done
  return 1
}

# What is compared: the lens bench and the readouts under it; the ellipsometer's
# three readout boxes (Vector resultante, Stokes entrada, Stokes salida), not
# the animation.
crop() {
  case $2 in
    lens) convert "$1" \( +clone -crop 787x160+0+0 \) \( -clone 0 -crop 460x174+0+160 \) \
            -delete 0 -append +repage "$3" ;;
    elips) convert "$1" \( +clone -crop 153x105+496+24 \) \( -clone 0 -crop 97x105+32+136 \) \
             \( -clone 0 -crop 105x105+528+136 \) -delete 0 +append +repage "$3" ;;
  esac
}
grab() { import -window "$1" "$x_work/raw.png" 2>/dev/null && crop "$x_work/raw.png" "$2" "$3"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

step=0
# check WINDOW KIND NAME: the x86-64 run keeps the picture once it holds still
# for about a second; the arm64 run waits (up to 120 s) until its picture is that one,
# and is still that one a second later.
check() {
  local win=$1 kind=$2 name
  step=$((step + 1))
  name=$(printf '%02d-%s' "$step" "$3")
  if [ "$run" = x86-64 ]; then
    local prev=$x_work/prev.png still=0
    grab "$win" "$kind" "$prev"
    for _ in $(seq 100); do
      sleep 0.4
      grab "$win" "$kind" "$shots/x86-64-$name.png"
      if same "$prev" "$shots/x86-64-$name.png"; then
        still=$((still + 1))
        [ $still -ge 2 ] && return 0
      else
        still=0
        cp "$shots/x86-64-$name.png" "$prev"
      fi
    done
    fail "the x86-64 program's $kind window never held still at step $name"
  fi
  local want=$shots/x86-64-$name.png got=$shots/arm64-$name.png start=$SECONDS
  while [ $((SECONDS - start)) -lt 120 ]; do
    grab "$win" "$kind" "$got" || true
    if same "$got" "$want"; then
      sleep 1
      grab "$win" "$kind" "$got"
      same "$got" "$want" && return 0
    fi
    sleep 0.5
  done
  compare "$got" "$want" "$shots/diff-$name.png" 2>/dev/null || true
  fail "step $name: the arm64 program shows other pixels than the x86-64 program ($shots/arm64-$name.png, $shots/x86-64-$name.png)"
}

# Ellipsometer fields and buttons, in the window's coordinates.
field_at=("84 42" "84 66" "84 90" "212 74" "404 50" "404 74") # Ex Ey Fase AngPol Retardo AngRet
declare -A button_at=([polarizador]="248 116" [retardador]="408 116" [ambos]="336 148")
# Ex Ey Fase AngPol Retardo AngRet button: a quarter-wave plate on light along
# x, fields whose readouts run to every digit, a readout that is a tie (0.125)
# and one a hair below a tie.
experiments=(
  "1 0 0 45 90 45 retardador"
  "0.7 1.3 30 20 60 75 ambos"
  "2.5 1 -45 -60 33.3 71.5 polarizador"
  "0.125 0 0 0 90 0 polarizador"
  "0.004999999999999999995 0 0 0 90 0 polarizador"
)

session() {
  run=$1
  shift
  step=0
  XDG_CACHE_HOME=$x_work/cache "$@" >"$x_work/$run.log" 2>&1 &
  app=$!
  track $app
  local began=$SECONDS ppl lens elips
  ppl=$(wait_title "$ppl_title") || { cat "$x_work/$run.log" >&2; fail "$run: no launcher titled as it should be"; }
  note "$run: launcher after $((SECONDS - began)) s"
  xdotool mousemove 0 0

  # The lens: a drag from the lens's right along the axis and up, checked at
  # each stop, then a second drag from where the first ended.
  xdotool mousemove --window "$ppl" 80 56 click 1
  lens=$(wait_title "$lens_title") || fail "$run: clicking the lens picture opened no window titled Lens"
  check "$lens" lens open
  xdotool mousemove --window "$lens" 502 120 mousedown 1
  check "$lens" lens press
  for point in "330 83" "202 83" "202 43"; do
    xdotool mousemove --window "$lens" $point
    check "$lens" lens "drag-${point/ /-}"
  done
  xdotool mouseup 1
  xdotool mousemove --window "$lens" 202 43 mousedown 1 mousemove --window "$lens" 260 110
  check "$lens" lens "drag-260-110"
  xdotool mousemove --window "$lens" 150 20 mouseup 1 mousemove 0 0
  check "$lens" lens "release-150-20"
  xdotool mousemove --window "$lens" 648 268 click 1 mousemove 0 0
  wait_gone_long "$lens_title" || fail "$run: Regresa did not hide the lens window"

  # The ellipsometer: each experiment typed into the fields, then its button.
  xdotool mousemove --window "$ppl" 208 56 click 1
  elips=$(wait_title "$elips_title") || fail "$run: no ellipsometer window"
  local e values i
  for e in "${experiments[@]}"; do
    read -r -a values <<<"$e"
    for i in 0 1 2 3 4 5; do
      xdotool mousemove --window "$elips" ${field_at[i]} click 1 key ctrl+a type -- "${values[i]}"
    done
    xdotool mousemove --window "$elips" ${button_at[${values[6]}]} click 1 mousemove 0 0
    check "$elips" elips "${values[6]}-${e// /_}"
  done
  xdotool mousemove --window "$elips" 329 212 click 1
  wait_gone_long "$elips_title" || fail "$run: Regresa did not hide the ellipsometer"

  # "Fin" ends the program with status 0.
  xdotool mousemove --window "$ppl" 364 224 click 1
  local start=$SECONDS
  while running $app && [ $((SECONDS - start)) -lt 60 ]; do sleep 0.2; done
  running $app && fail "$run: Fin did not end the program"
  local status=0
  wait $app || status=$?
  [ $status -eq 0 ] || { cat "$x_work/$run.log" >&2; fail "$run: the program ended with status $status"; }
  note "$run: $step steps the same, Fin after $((SECONDS - began)) s"
}

start_x
session x86-64 "$host"
session arm64 "$top/scripts/arm64-run.sh" "$sysroot" "$arm"
note "PASS"
