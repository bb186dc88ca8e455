#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Renders resources/icons/optica.svg into the PNG sizes of the hicolor icon theme.
# The PNGs are committed; run this again after editing the SVG.
# Needs rsvg-convert (Debian librsvg2-bin) and ImageMagick (for the check below).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
icons=$top/resources/icons
svg=$icons/optica.svg

command -v rsvg-convert >/dev/null || { echo "make-icons: rsvg-convert is missing (Debian package librsvg2-bin)" >&2; exit 1; }

for size in 16 32 48 64 128; do
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$icons/optica-$size.png"
done
# The 256 picture is also the window icon compiled into the program.
rsvg-convert --width 256 --height 256 --format png "$svg" --output "$icons/optica.png"

for f in "$icons"/optica-*.png "$icons/optica.png"; do
  echo "$(basename "$f"): $(identify -format '%wx%h %[channels]' "$f")"
done
