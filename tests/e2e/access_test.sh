#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The real program read by a real screen-reader client: a private session bus
# with the accessibility bus on it (as a desktop with a screen reader running
# has), Xvfb with openbox, and access_check.py driving both experiments with
# key presses only while it reads the accessible tree and its events.
#   access_test.sh PATH_TO_OPTICA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${OPTICA_A11Y_SESSION:-}" ]; then
  OPTICA_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
optica=$1
source "$here/../../scripts/xsession.sh"
fail() { echo "access_test: FAIL: $*" >&2; exit 1; }

start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$x_work/a11y.log" 2>&1 &
track $!
# What a screen reader announces on starting: programs then turn their
# accessibility on by themselves.
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null 2>&1 && break
  sleep 0.1
done

# The pointer is parked in a corner, away from every window: keys only.
xdotool mousemove 0 0
"$optica" >"$x_work/optica.log" 2>&1 &
app=$!
track $app
wait_window '^Simulación de experimentos    ZOLT  1999$' >/dev/null || fail "no launcher"

/usr/bin/python3 "$here/access_check.py" || { cat "$x_work/optica.log" >&2; fail "see above"; }

# access_check.py ended with Alt+F on the launcher.
for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "Alt+F did not end the program"
status=0
wait $app || status=$?
untrack $app
[ $status -eq 0 ] || { cat "$x_work/optica.log" >&2; fail "the program ended with status $status"; }
echo "access_test: passed"
