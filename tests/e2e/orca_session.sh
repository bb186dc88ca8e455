# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The session a screen reader listens in, for the desktop's Orca test and the
# page's: sourced after scripts/xsession.sh inside dbus-run-session. orca_session
# makes a private home, the desktop languages, the X server, the accessibility
# bus and speech-dispatcher whose one output module writes "language<TAB>text"
# lines to $speech instead of sound.

orca_session() {
  # Orca and speech-dispatcher keep settings and sockets under the home folder:
  # a private one leaves the user's alone and starts from Orca's defaults.
  export HOME=$x_work/home XDG_RUNTIME_DIR=$x_work/run
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # The desktop languages, whether or not the machine has them installed.
  export LOCPATH=$x_work/locales
  mkdir -p "$LOCPATH"
  for l in es_ES en_US; do
    localedef -i $l -c -f UTF-8 "$LOCPATH/$l.UTF-8" 2>/dev/null || [ -d "$LOCPATH/$l.UTF-8" ] || fail "no locale $l"
  done

  start_x
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$x_work/a11y.log" 2>&1 &
  track $!

  # speech-dispatcher as Debian configures it (the same symbol files, so that
  # punctuation is named as a user hears it), with a module that writes
  # "language<TAB>text" lines. No delimiters: one line per utterance.
  sd=$x_work/speechd
  mkdir -p "$sd/modules"
  speech=$x_work/speech.txt
  : >"$speech"
  cat >"$sd/say" <<EOF
#!/bin/sh
printf '%s\t%s\n' "\$1" "\$(printf %s "\$2" | tr '\n' ' ')" >>"$speech"
EOF
  chmod +x "$sd/say"
  cat >"$sd/speechd.conf" <<EOF
LogLevel 2
LogDir "$sd"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
EOF
  cat >"$sd/modules/file.conf" <<EOF
GenericExecuteSynth "$sd/say \"\$LANGUAGE\" '\$DATA'"
GenericDelimiters "|"
GenericMaxChunkLength 100000
AddVoice "es" "MALE1" "es"
AddVoice "en" "MALE1" "en"
GenericLanguage "es" "es" "utf-8"
GenericLanguage "es-es" "es-es" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-us" "en-us" "utf-8"
EOF
  speech-dispatcher -s -t 0 -C "$sd" -c unix_socket -S "$sd/sock" >"$sd/out.log" 2>&1 &
  track $!
  export SPEECHD_ADDRESS=unix_socket:$sd/sock
  for _ in $(seq 100); do [ -S "$sd/sock" ] && break; sleep 0.1; done
  [ -S "$sd/sock" ] || fail "speech-dispatcher did not start"
  # The pointer is parked in a corner, away from every window: keys only.
  xdotool mousemove 0 0
}

# Orca does not start beside another Orca of the same user (it looks with
# pgrep, whatever the session): wait until none has run for 10 s (another
# test's starts a second Orca a moment after its first has ended).
orca_alone() {
  local quiet=0
  for _ in $(seq 1200); do
    if pgrep -u "$(id -u)" -x orca >/dev/null; then quiet=0; else quiet=$((quiet + 1)); fi
    [ $quiet -ge 10 ] && return 0
    sleep 1
  done
  fail "another Orca of this user kept running"
}
