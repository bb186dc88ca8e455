#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Runs an X program on a virtual screen and serves that screen to a web browser on
# this machine:   scripts/serve-browser.sh PROGRAM [ARGUMENTS...]
#
# Xvfb (with a cookie, no TCP) + openbox + x11vnc + noVNC's websockify. Both TCP
# listeners are bound to 127.0.0.1 only; the VNC password is made at random at
# start and lives in a private temporary folder. Everything ends with this script:
# when the program exits, on Ctrl+C and on SIGTERM/SIGHUP.
set -euo pipefail

novnc=/usr/share/novnc
screen_size=1024x768x24

say() { echo "optica: $*"; }
die() { echo "optica: $*" >&2; exit 1; }

[ $# -ge 1 ] || die "usage: $0 PROGRAM [ARGUMENTS...]"
command -v "$1" >/dev/null || die "cannot run $1"
for tool in Xvfb openbox xprop xdpyinfo x11vnc websockify xauth ss; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/setup.sh run installs it)"
done
[ -f "$novnc/vnc.html" ] || die "noVNC is missing ($novnc; Debian package novnc)"

# The private folder, the X server with its cookie and openbox, and the teardown
# of everything started here, newest first.
here=$(cd "$(dirname "$0")" && pwd)
x_name=optica-serve
source "$here/xsession.sh"
run=$x_work
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Waits until process $1 listens on TCP port $2 (true) or has exited (false).
listening() {
  local pid=$1 port=$2
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    [[ $(ss -Hltnp "sport = :$port" 2>/dev/null) == *"pid=$pid,"* ]] && return 0
    sleep 0.1
  done
  return 1
}

port_taken() { [ -n "$(ss -Hltn "sport = :$1")" ]; }

# serve_on_free_port START FIRST LAST: START PORT starts a server in the
# background; tried on each free port from FIRST to LAST until the server
# listens there (its port in served_port), a server that does not being ended.
serve_on_free_port() {
  local start=$1 port pid
  for port in $(seq "$2" "$3"); do
    port_taken "$port" && continue
    "$start" "$port"
    pid=$!
    track "$pid"
    if listening "$pid" "$port"; then served_port=$port; return 0; fi
    stop_pid "$pid"
    untrack "$pid"
  done
  return 1
}

# A random word of $1 letters and digits.
random_word() {
  local chars=""
  while [ ${#chars} -lt "$1" ]; do
    chars+=$(LC_ALL=C tr -dc 'A-Za-z0-9' < <(head -c 256 /dev/urandom))
  done
  printf '%s' "${chars:0:$1}"
}

start_x --auth --size "$screen_size" || die "the X server did not start"

# VNC: VNC's password check uses at most 8 characters.
password=$(random_word 8)
(umask 077 && printf '%s\n' "$password" >"$run/vncpasswd")
start_vnc() {
  x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -noipv6 -rfbport "$1" \
    -passwdfile "$run/vncpasswd" -forever -shared -o "$run/x11vnc.log" >/dev/null 2>&1 &
}
start_web() {
  websockify --web "$novnc" "127.0.0.1:$1" "127.0.0.1:$vnc_port" >"$run/websockify.log" 2>&1 &
}
serve_on_free_port start_vnc 5900 5999 || die "x11vnc found no free port: $(tail -n 3 "$run/x11vnc.log")"
vnc_port=$served_port
serve_on_free_port start_web 6080 6179 || die "websockify found no free port: $(tail -n 3 "$run/websockify.log")"
web_port=$served_port

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$run/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
"$@" &
program=$!
track "$program"

# The password goes in the fragment, which the browser never sends to the server.
say "open http://127.0.0.1:$web_port/vnc.html?autoconnect=true&resize=scale#password=$password"
say "password $password (made for this run); Ctrl+C here ends the program and the server"

status=0
wait "$program" || status=$?
untrack "$program"
exit "$status"
