#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The page heard through the real screen reader, as the desktop program is by
# tests/e2e/orca_test.sh: the same session (a private X server, session bus,
# accessibility bus, speech-dispatcher writing what it says to a file), Orca,
# and Chromium in a window with its accessibility on, showing the page. The
# keys go through the X server (xdotool) as a keyboard sends them;
# orca_check.py works the page by the desktop walk's keys and checks what
# Orca said at each step, then Orca's log.
#   orca_test.sh PAGE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
e2e=$here/../e2e
if [ -z "${OPTICA_ORCA_SESSION:-}" ]; then
  OPTICA_ORCA_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
page=$(realpath "$1")
for tool in chromium xdotool Xvfb openbox orca speech-dispatcher; do
  command -v "$tool" >/dev/null || { echo "orca_test: $tool is missing (scripts/setup.sh test)" >&2; exit 1; }
done
x_name=optica-orca-page
source "$here/../../scripts/xsession.sh"
fail() { echo "orca_test: FAIL: $*" >&2; exit 1; }
began=$(date +%s)
source "$e2e/orca_session.sh"
orca_session
xdotool mousemove 0 0

export LANG=es_ES.UTF-8
log=$x_work/orca-page.txt
orca_alone
orca --debug-file="$log" >"$x_work/orca-page.out" 2>&1 &
orca=$!
track $orca
/usr/bin/python3 "$e2e/orca_check.py" wait-orca "$speech" 1 || fail "Orca did not start"
# The browser as a student starts it, in Spanish, with its accessibility on
# (Chromium turns it on by itself only for a screen reader it has seen before).
# A Spanish browser: its languages (the page's decimal comma) in a profile made beforehand.
mkdir -p "$x_work/chromium/Default"
echo '{"intl": {"accept_languages": "es-ES,es", "selected_languages": "es-ES,es"}, "translate": {"enabled": false}}' \
  >"$x_work/chromium/Default/Preferences"
LANGUAGE=es_ES:es chromium --user-data-dir="$x_work/chromium" --no-first-run --no-default-browser-check --password-store=basic \
  --disable-gpu --disable-background-networking --disable-component-update --disable-sync --disable-quic \
  --no-sandbox --disable-features=Translate --force-renderer-accessibility --lang=es-ES --window-position=0,0 --window-size=1260,1000 \
  "file://$page" >"$x_work/chromium.log" 2>&1 &
track $!
wait_window '^optica - Chromium$' >/dev/null || { tail -5 "$x_work/chromium.log" >&2; fail "no browser window"; }
/usr/bin/python3 "$e2e/orca_check.py" "${OPTICA_ORCA_WALK:-page}" "$speech" || fail "the page walk, see above"
kill -TERM $orca
for _ in $(seq 150); do kill -0 $orca 2>/dev/null || break; sleep 0.1; done
stop_pid $orca
/usr/bin/python3 "$e2e/orca_check.py" log-page "$log" || fail "Orca's log of the page walk"
[ -n "${OPTICA_ORCA_LOGS:-}" ] && cp "$speech" "$log" "$OPTICA_ORCA_LOGS"/ 2>/dev/null
echo "orca_test: passed in $(($(date +%s) - began)) s"
