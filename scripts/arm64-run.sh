#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Runs an arm64 program of optica here, under qemu-aarch64, with the libraries,
# Qt plugins and fonts of the arm64 sysroot (scripts/setup.sh sysroot):
#   scripts/arm64-run.sh SYSROOT PROGRAM [ARGS...]
set -euo pipefail
sysroot=$(cd "$1" && pwd); shift
# qemu's -L does not reach access(), which Qt uses to see whether its plugin
# folder exists: name it outright.
export QT_PLUGIN_PATH=$sysroot/usr/lib/aarch64-linux-gnu/qt6/plugins
# The sysroot's fonts, cached in ~/.cache/fontconfig-arm64 (XDG_CACHE_HOME): files
# a guest creates land at the host's paths, so the system's font cache would
# otherwise get the guest's files.
export FONTCONFIG_FILE=$sysroot/etc/fonts/optica-guest.conf
exec qemu-aarch64 -L "$sysroot" "$@"
