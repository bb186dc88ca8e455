#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Installs the Debian packages optica needs that are missing, and nothing else.
#   scripts/setup.sh run    what building and running the program needs
#   scripts/setup.sh test   that, plus what the tests, fuzzing and packaging need
set -euo pipefail

run_pkgs=(g++ cmake make qt6-base-dev qt6-wayland fonts-liberation2 xvfb openbox
          x11vnc websockify novnc xauth x11-utils iproute2)
test_pkgs=(googletest libgtest-dev libgmock-dev libbenchmark-dev xdotool x11-apps
           imagemagick clang-14 libclang-rt-14-dev desktop-file-utils dpkg-dev file
           chromium wmctrl python3 librsvg2-bin clang-format-14)
# appstreamcli checks the AppStream metadata.
test_pkgs+=(appstream)
# The accessibility bus and a real screen-reader client for the e2e tests.
test_pkgs+=(at-spi2-core python3-pyatspi dbus-daemon dbus-bin)
# A Wayland compositor for the Wayland test; the package's checks (lintian, man).
test_pkgs+=(weston lintian man-db)

case "${1:-run}" in
  run)  wanted=("${run_pkgs[@]}") ;;
  test) wanted=("${run_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "optica: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "optica: these Debian packages are missing; run this as root (apt-get)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
