#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Displays that are named but do not answer: a stale Wayland socket, an X display
# with no server, both, and a platform asked for whose plugin is not there. Each
# time the program says so in one line of its own and ends with status 1 (Qt
# alone aborts). Then scripts/run.sh, given a dead display, serves the program
# to a browser instead.
#   no_display_test.sh PATH_TO_OPTICA BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
optica=$1
build=$2
source "$top/scripts/xsession.sh"
fail() { echo "no_display_test: FAIL: $*" >&2; exit 1; }

export XDG_RUNTIME_DIR=$x_work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A socket left behind by a compositor that is gone: the file is there, nobody listens.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$XDG_RUNTIME_DIR/wayland-stale"
[ -S "$XDG_RUNTIME_DIR/wayland-stale" ] || fail "could not make the stale socket"
dead=""
for n in $(seq 90 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { dead=":$n"; break; }
done
[ -n "$dead" ] || fail "no free X display number"

# expect NAME LINE ENV...: the program under `env ENV...` prints LINE alone and ends with 1.
advice="start optica from a desktop session"
browser="or use it from a web browser: scripts/run.sh serves it there"
expect() {
  local name=$1 line=$2 status=0
  shift 2
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
    >"$x_work/out" 2>"$x_work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$x_work/out" ] || [ "$(cat "$x_work/err")" != "$line" ]; then
    sed 's/^/  stderr: /' "$x_work/err" >&2
    fail "$name: status $status (wanted 1) and the output above (wanted only: $line)"
  fi
  echo "no_display_test: $name: $line"
}

expect "stale Wayland socket" \
  "optica: no display could be opened (WAYLAND_DISPLAY=wayland-stale, DISPLAY not set); $advice, $browser" \
  WAYLAND_DISPLAY=wayland-stale "$optica"
expect "dead X display" \
  "optica: no display could be opened (WAYLAND_DISPLAY not set, DISPLAY=$dead); $advice, $browser" \
  DISPLAY="$dead" "$optica"
expect "both dead" \
  "optica: no display could be opened (WAYLAND_DISPLAY=wayland-stale, DISPLAY=$dead); $advice, $browser" \
  WAYLAND_DISPLAY=wayland-stale DISPLAY="$dead" "$optica"

# Wayland asked for, without Qt's Wayland plugin, on a display that works: a copy
# of the program whose qt.conf points at plugins holding only the X11 platform.
start_x
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
[ -f "$plugins/platforms/libqwayland-generic.so" ] || fail "Qt's Wayland plugin is not installed (qt6-wayland)"
mkdir -p "$x_work/bare/plugins/platforms"
ln -s "$plugins/platforms/libqxcb.so" "$x_work/bare/plugins/platforms/"
cp "$optica" "$x_work/bare/optica"
printf '[Paths]\nPlugins = %s\n' "$x_work/bare/plugins" >"$x_work/bare/qt.conf"
expect "QT_QPA_PLATFORM=wayland without the plugin" \
  "optica: no display could be opened (QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY not set, DISPLAY=$DISPLAY); $advice with QT_QPA_PLATFORM unset or its Qt plugin installed, $browser" \
  DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland "$x_work/bare/optica"
# The same copy with the X11 platform starts: the plugin folder is not what failed.
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$x_work/bare/optica" >"$x_work/bare.log" 2>&1 &
track $!
wait_window '^Simulación de experimentos    ZOLT  1999$' >/dev/null ||
  { cat "$x_work/bare.log" >&2; fail "the copy of the program did not start on X11"; }

# scripts/run.sh on a dead display (its build tree is this one: nothing to build).
env -u WAYLAND_DISPLAY DISPLAY="$dead" OPTICA_RUN_BUILD="$build" bash "$top/scripts/run.sh" \
  >"$x_work/run.out" 2>"$x_work/run.err" &
run=$!
track $run
for _ in $(seq 600); do
  grep -q '^optica: open http' "$x_work/run.out" && break
  kill -0 $run 2>/dev/null || break
  sleep 0.1
done
grep -q '^optica: open http://127.0.0.1:' "$x_work/run.out" ||
  { cat "$x_work/run.out" "$x_work/run.err" >&2; fail "run.sh on a dead display served nothing to a browser"; }
grep -qx "optica: the display does not answer (WAYLAND_DISPLAY not set, DISPLAY=$dead); serving the program to a web browser on this machine instead" \
  "$x_work/run.out" || { cat "$x_work/run.out" >&2; fail "run.sh did not say why it serves to a browser"; }
if grep -q 'no display could be opened' "$x_work/run.err"; then fail "run.sh passed the program's line on as well"; fi
stop_pid $run
echo "no_display_test: run.sh on a dead display serves the program to a browser"
echo "no_display_test: passed"
