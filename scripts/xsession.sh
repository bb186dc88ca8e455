# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The one X session of every script (end-to-end tests, benchmarks, screenshots,
# the browser mode): a private scratch folder ($x_work, mode 700) and, with
# start_x, a private X server that takes no TCP connections, with a window
# manager. On exit the processes started with `track` end, newest first: TERM,
# then KILL for one that is still there after 3 s; then the folder goes.
# start_x sets DISPLAY.
#   source scripts/xsession.sh; start_x; program & track $!
# Set x_name before sourcing to name the folder (default optica-e2e).

x_pids=()
x_work=$(mktemp -d "${TMPDIR:-/tmp}/${x_name:-optica-e2e}.XXXXXXXX")
chmod 700 "$x_work"

# stop_pid PID: TERM, up to 3 s to go, then KILL; reaps it when it is our child.
stop_pid() {
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Once, on exit or when called; a signal does not cut it short.
stop_x() {
  local i
  trap '' INT TERM HUP
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    stop_pid "${x_pids[i]}"
  done
  x_pids=()
  rm -rf "$x_work"
}
trap stop_x EXIT

track() { x_pids+=("$1"); }
# untrack PID: forgets a process that has been stopped or waited for, so
# that its number, free again, is never signalled.
untrack() {
  local i
  for i in "${!x_pids[@]}"; do [ "${x_pids[i]}" != "$1" ] || unset 'x_pids[i]'; done
  x_pids=("${x_pids[@]}")
}

# start_x [--auth] [--size WxHxDEPTH]
#   --auth: only clients holding the cookie in $x_work/Xauthority may connect
#   (XAUTHORITY is set to it); without it, any local client may.
#   --size: the screen (default 1280x1024x24).
start_x() {
  local auth="" size=1280x1024x24 cookie n=""
  while [ $# -gt 0 ]; do
    case $1 in
      --auth) auth=yes ;;
      --size) size=$2; shift ;;
      *) echo "start_x: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  # -noreset: without it the server resets when its last client goes (the
  # xdpyinfo probe below), and a client connecting during the reset, openbox,
  # is refused.
  local args=(-displayfd 3 -screen 0 "$size" -nolisten tcp -noreset)
  if [ -n "$auth" ]; then
    export XAUTHORITY=$x_work/Xauthority
    install -m 600 /dev/null "$XAUTHORITY"
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server accepts every cookie in the file whatever display it names;
    # the client entry for the real number is added once Xvfb has told it.
    echo "add :0 MIT-MAGIC-COOKIE-1 $cookie" | xauth -q -f "$XAUTHORITY" source -
    args+=(-auth "$XAUTHORITY")
  fi
  # Xvfb picks a free display itself and writes its number to the pipe, so
  # several scripts can start servers at the same time.
  local fifo=$x_work/displayfd
  mkfifo "$fifo"
  Xvfb "${args[@]}" 3>"$fifo" >"$x_work/xvfb.log" 2>&1 &
  track $!
  read -r -t 20 n <"$fifo" || true
  [ -n "$n" ] || { echo "Xvfb did not start: $(tail -n 3 "$x_work/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$n"
  # Qt prefers a Wayland session named in the environment (a test run from a
  # Wayland desktop) to the X server it is given.
  unset WAYLAND_DISPLAY
  [ -z "$auth" ] || echo "add $DISPLAY MIT-MAGIC-COOKIE-1 $cookie" | xauth -q -f "$XAUTHORITY" source -
  # A loaded machine can take seconds before the server answers.
  for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on :$n" >&2; return 1; }
  openbox --sm-disable >"$x_work/openbox.log" 2>&1 &
  track $!
  # A window mapped while openbox is still starting can stay unmanaged and unmapped.
  for _ in $(seq 300); do
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && return 0
    sleep 0.1
  done
  echo "openbox did not start: $(tail -n 3 "$x_work/openbox.log")" >&2
  return 1
}

# wait_window REGEX: prints the window id once one with that exact title exists.
wait_window() {
  local id
  # Up to 30 s: a start while the other tests compile a tree beside it was seen to take over 10 s.
  for _ in $(seq 300); do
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
