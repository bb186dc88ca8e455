# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The one X session of every script (end-to-end tests, benchmarks, screenshots):
# a private scratch folder ($x_work) and, with start_x, a private X server with a
# window manager. On exit the processes started with `track` end, newest first:
# TERM, then KILL for one that is still there after 3 s; then the folder goes.
# start_x sets DISPLAY.
#   source scripts/xsession.sh; start_x; program & track $!

x_pids=()
x_work=$(mktemp -d "${TMPDIR:-/tmp}/optica-e2e.XXXXXXXX")

# stop_pid PID: TERM, up to 3 s to go, then KILL; reaps it when it is our child.
stop_pid() {
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

stop_x() {
  local i
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    stop_pid "${x_pids[i]}"
  done
  rm -rf "$x_work"
}
trap stop_x EXIT

track() { x_pids+=("$1"); }

start_x() {
  # Xvfb picks a free display itself and writes its number to the pipe, so
  # several test scripts can start servers at the same time.
  local fifo=$x_work/displayfd n=""
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$x_work/xvfb.log" 2>&1 &
  track $!
  read -r -t 20 n <"$fifo" || true
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; cat "$x_work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$n"
  # Qt prefers a Wayland session named in the environment (a test run from a
  # Wayland desktop) to the X server it is given.
  unset WAYLAND_DISPLAY
  # A loaded machine can take seconds before the server answers.
  for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on :$n" >&2; return 1; }
  openbox >"$x_work/openbox.log" 2>&1 &
  track $!
  sleep 0.5
}

# wait_window REGEX: prints the window id once one with that exact title exists.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_gone REGEX: succeeds once no visible window has that title.
wait_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

geometry() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }
position() { xdotool getwindowgeometry "$1" | awk '/Position/ {print $2}'; }
