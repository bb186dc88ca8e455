#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The ellipsometer's animation ("Solo Polarizador", its 100 ms timer): the
# desktop program's CPU time per second of it (all its threads' time on a
# processor, in nanoseconds from /proc/PID/task/*/schedstat, the real binary
# on Xvfb with openbox) and the page's main-thread time per second
# (bench/web/animation.mjs, beside a plain page's), each beside the same
# window still (not a test):
#   bench/animation.sh build/Test/optica build-web/optica.html [SECONDS] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
optica=$1 page=$2 seconds=${3:-10} rounds=${4:-3}
source "$here/../scripts/xsession.sh"
start_x

# The process's CPU nanoseconds, its threads' together (utime and stime in
# /proc/PID/stat come in steps of 10 ms: 1 ms per second over 10 s, where the
# animation takes a few).
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns}'; }
# CPU milliseconds per second of wall time over the span.
busy() {
  local c0 t0 c1 t1
  c0=$(cpu "$1") t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu "$1") t1=$(date +%s%N)
  awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" 'BEGIN { printf "%.1f", c / 1e6 / (t / 1e9) }'
}

animating=() still=()
for r in $(seq "$rounds"); do
  "$optica" >"$x_work/optica.log" 2>&1 &
  app=$!
  track $app
  ppl=$(wait_window '^Simulación de experimentos    ZOLT  1999$')
  xdotool mousemove --window "$ppl" 208 56 click 1
  elips=$(wait_window '^Simulación de Elipsómetro     ZOLT Ver. 2002$')
  sleep 0.5
  s=$(busy $app)
  xdotool mousemove --window "$elips" 248 116 click 1 # Solo Polarizador
  sleep 0.5
  a=$(busy $app)
  echo "round $r: desktop animating $a ms per s, desktop still $s ms per s"
  animating+=("$a") still+=("$s")
  stop_pid $app
  untrack $app
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "desktop animating: $(median "${animating[@]}") ms per s"
echo "desktop still: $(median "${still[@]}") ms per s"
node "$here/web/animation.mjs" "$page" "$seconds" "$rounds"
