#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The run command on a machine without a display: scripts/serve-browser.sh serves
# the program to a browser. Opens the printed address in headless Chromium and
# checks that the launcher shows in a screenshot, that every listener is on
# 127.0.0.1 and asks for the password, and that ending the command ends it all.
#   browser_test.sh PROGRAM [SCREENSHOT.png]
# The last screenshot is kept in SCREENSHOT.png (default: ./browser_test.png).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
serve=$here/../../scripts/serve-browser.sh

# Is the launcher in this screenshot? Its "Fin" caption and pictures are pure red,
# which the noVNC page never shows (its error banner is a dull red), and its light
# face is a large area on the dark page.
launcher_visible() {
  local shot=$1 red light
  red=$(convert "$shot" -alpha off \
    \( -clone 0 -channel R -separate +channel -threshold 85% \) \
    \( -clone 0 -channel G -separate +channel -negate -threshold 75% \) \
    \( -clone 0 -channel B -separate +channel -negate -threshold 75% \) \
    -delete 0 -evaluate-sequence min -format '%[fx:round(mean*w*h)]' info:)
  light=$(convert "$shot" -alpha off -colorspace Gray -threshold 60% \
    -format '%[fx:round(mean*w*h)]' info:)
  echo "browser_test: screenshot has $red pure red and $light light pixels" >&2
  [ "$red" -ge 40 ] && [ "$light" -ge 50000 ]
}
if [ "${1:-}" = --check ]; then
  launcher_visible "$2"
  exit
fi

fail() { echo "browser_test: FAIL: $*" >&2; exit 1; }

[ $# -ge 1 ] || fail "usage: $0 PROGRAM [SCREENSHOT.png]"
program=$1
shot=${2:-$PWD/browser_test.png}
[ -x "$program" ] || fail "no program at $program"
for tool in chromium python3 convert ss; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh test)"
done

# A private scratch folder; the serving commands started with `track` end with it.
source "$here/../../scripts/xsession.sh"
work=$x_work

# Every process below $1, depth first.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    descendants "$child"
  done
}

# Waits up to $2 seconds for process $1 to end (a zombie counts as ended).
ended_within() {
  local i state
  for ((i = 0; i < $2 * 10; i++)); do
    state=$(ps -o stat= -p "$1" || true)
    [[ -z $state || $state == Z* ]] && return 0
    sleep 0.1
  done
  return 1
}

# Starts the serving command with no display and waits for its address.
start_server() {
  env -u DISPLAY -u WAYLAND_DISPLAY bash "$serve" "$@" >"$work/serve.out" 2>"$work/serve.err" &
  server=$!
  track "$server"
  for _ in $(seq 300); do
    grep -q '^optica: open http' "$work/serve.out" && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/serve.out" "$work/serve.err" >&2
  fail "serve-browser.sh printed no address"
}

# 1. The program exiting ends everything that was started for it.
start_server sleep 2
children=$(descendants "$server")
status=0
ended_within "$server" 30 || fail "serve-browser.sh kept running after its program ended"
wait "$server" || status=$?
untrack "$server"
[ "$status" -eq 0 ] || fail "serve-browser.sh ended with status $status after its program ended normally"
for pid in $children; do
  ! kill -0 "$pid" 2>/dev/null || fail "process $pid ($(ps -o args= -p "$pid")) outlived serve-browser.sh"
done

# 2. The launcher, served to a browser.
start_server "$program"
url=$(sed -n 's/^optica: open //p' "$work/serve.out")
password=$(sed -n 's/.*#password=\([A-Za-z0-9]*\).*/\1/p' <<<"$url")
case $url in
  http://127.0.0.1:[0-9]*/vnc.html\?*) ;;
  *) fail "unexpected address: $url" ;;
esac
[ ${#password} -eq 8 ] || fail "no 8-character password in the address: $url"
echo "browser_test: serving at $url" >&2

# Listeners: the server's processes listen on 127.0.0.1 only (TCP or UDP, no IPv6),
# and both x11vnc and websockify are among them.
children=$(descendants "$server")
pattern=$(echo "$children" | sed 's/.*/pid=&,/' | paste -sd'|')
listeners=$(ss -Htulnp | grep -E "$pattern" || true)
echo "$listeners" | sed 's/^/browser_test: listening: /' >&2
[ -n "$listeners" ] || fail "no listeners found for the server's processes"
while read -r _ _ _ _ local _; do
  case $local in
    127.0.0.1:*) ;;
    *) fail "a listener is bound to $local, not to 127.0.0.1" ;;
  esac
done <<<"$listeners"
grep -q '"x11vnc"' <<<"$listeners" || fail "x11vnc is not listening"
grep -q '"websockify"' <<<"$listeners" || fail "websockify is not listening"
if grep -q '"Xvfb"' <<<"$listeners"; then fail "Xvfb listens on the network"; fi

# The VNC server offers only password authentication (security type 2), never none (1).
vnc_port=$(grep '"x11vnc"' <<<"$listeners" | head -n 1 | awk '{print $5}' | sed 's/.*://')
types=$(python3 - "$vnc_port" <<'EOF'
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
version = s.recv(12)
s.sendall(version)
count = s.recv(1)[0]
print(" ".join(str(b) for b in s.recv(count)))
EOF
)
[[ " $types " == *" 2 "* && " $types " != *" 1 "* ]] ||
  fail "the VNC server offers security types '$types': it must ask for the password (2), never none (1)"

# The password lives in a private folder and on no command line.
passwd=$(ps -o args= --ppid "$server" | sed -n 's/.*-passwdfile \([^ ]*\).*/\1/p' | head -n 1)
[ -n "$passwd" ] || fail "x11vnc was not given a password file"
[ "$(stat -c %a "$passwd")" = 600 ] || fail "$passwd has mode $(stat -c %a "$passwd"), not 600"
[ "$(stat -c %a "$(dirname "$passwd")")" = 700 ] || fail "$(dirname "$passwd") is not private (mode 700)"
command_lines=$(ps -eo args=)
[[ $command_lines != *"$password"* ]] || fail "the password shows on a command line"

# The page, with the password, shows the launcher. No scaling: colours stay exact.
page=${url/resize=scale/resize=off}
if ! python3 "$here/chromium_shot.py" "$page" "$shot" 40 bash "$here/$(basename "$0")" --check; then
  fail "the launcher did not show in the browser within 40 s (last screenshot: $shot)"
fi
echo "browser_test: the launcher shows in the browser (screenshot: $shot)" >&2

# 3. SIGTERM ends the server and everything it started, and removes its folder.
children=$(descendants "$server")
kill -TERM "$server"
ended_within "$server" 30 || fail "serve-browser.sh did not end on SIGTERM"
wait "$server" 2>/dev/null || true
untrack "$server"
for pid in $children; do
  ! kill -0 "$pid" 2>/dev/null || fail "process $pid ($(ps -o args= -p "$pid")) outlived serve-browser.sh"
done
[ ! -e "$(dirname "$passwd")" ] || fail "serve-browser.sh left $(dirname "$passwd") behind"
echo "browser_test: PASS" >&2
