#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The real program heard through the real screen reader: a private session bus,
# Xvfb with openbox, the accessibility bus, speech-dispatcher whose one output
# module writes each utterance and its language to a file instead of sound,
# and Orca with its debug file. orca_check.py works both experiments with
# key presses only and checks what was spoken at each step; then a shorter
# walk on an English desktop. Both runs end with Orca's log checked.
#   orca_test.sh PATH_TO_OPTICA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${OPTICA_ORCA_SESSION:-}" ]; then
  OPTICA_ORCA_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
optica=$1
source "$here/../../scripts/xsession.sh"
fail() { echo "orca_test: FAIL: $*" >&2; exit 1; }
began=$(date +%s)

source "$here/orca_session.sh"
orca_session

# listen LANG PART N: Orca (started for the Nth time) and the program on a
# desktop in LANG, the walk PART.
listen() {
  local lang=$1 part=$2 n=$3 orca app status=0
  local log=$x_work/orca-$part.txt
  orca_alone
  LANG=$lang orca --debug-file="$log" >"$x_work/orca-$part.out" 2>&1 &
  orca=$!
  track $orca
  LANG=$lang /usr/bin/python3 "$here/orca_check.py" wait-orca "$speech" $n || fail "Orca did not start"
  LANG=$lang "$optica" >"$x_work/optica-$part.log" 2>&1 &
  app=$!
  track $app
  wait_window '^Simulación de experimentos    ZOLT  1999$' >/dev/null || fail "no launcher"
  LANG=$lang /usr/bin/python3 "$here/orca_check.py" "$part" "$speech" || {
    cat "$x_work/optica-$part.log" >&2
    fail "the $part walk, see above"
  }
  # The walk ended with Alt+F on the launcher.
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -0 $app 2>/dev/null && fail "Alt+F did not end the program"
  wait $app || status=$?
  [ $status -eq 0 ] || { cat "$x_work/optica-$part.log" >&2; fail "the program ended with status $status"; }
  # Orca writes its whole debug file as it ends, which can take seconds.
  kill -TERM $orca
  for _ in $(seq 150); do kill -0 $orca 2>/dev/null || break; sleep 0.1; done
  stop_pid $orca
  /usr/bin/python3 "$here/orca_check.py" log-$part "$log" || fail "Orca's log of the $part walk"
}

# OPTICA_ORCA_LOGS=DIR keeps what was said and Orca's logs there.
keep() { [ -n "${OPTICA_ORCA_LOGS:-}" ] && cp "$speech" "$x_work"/orca-*.txt "$OPTICA_ORCA_LOGS"/ 2>/dev/null; true; }
trap 'keep; stop_x' EXIT
listen es_ES.UTF-8 spanish 1
listen en_US.UTF-8 english 2
echo "orca_test: passed in $(($(date +%s) - began)) s"
