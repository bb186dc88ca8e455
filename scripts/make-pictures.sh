#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Redraws the two launcher button pictures with ImageMagick's convert.
# The PNGs are committed; run this only after changing a drawing below.
#   lente.png  74 x 57, 24-bit RGB: a converging lens and its ray diagram
#   polar.png  86 x 59, 256-colour palette: a tilted polarization ellipse
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/resources/pictures
mkdir -p "$out"

# Lens at x 37, axis at y 28, foci at x 25 and 49 (f = 12). The object stands
# 25 px left of the lens, 14 px tall; its image lands 23 px right, inverted,
# 13 px tall, so the three classic rays meet at the image tip.
convert -size 74x57 xc:white \
  -stroke '#0000ff' -strokewidth 1 -draw "line 2,28 71,28" \
  -fill '#d8ecff' -stroke '#3050c0' -draw "ellipse 37,28 4,23 0,360" \
  -stroke black -draw "line 25,26 25,30" -draw "line 49,26 49,30" \
  -fill none -stroke '#ff0000' \
  -draw "polyline 12,14 37,14 60,41" \
  -draw "line 12,14 60,41" \
  -draw "polyline 12,14 37,41 60,41" \
  -stroke '#008000' -strokewidth 2 -draw "line 12.5,28 12.5,17" -draw "line 60.5,28 60.5,38" \
  -fill '#008000' -strokewidth 1 \
  -draw "polygon 12.5,11 9,18 16,18" -draw "polygon 60.5,43 57,36 64,36" \
  -alpha off -depth 8 -define png:exclude-chunks=date,time \
  "PNG24:$out/lente.png"

# Axes through the centre (43, 29), the ellipse tilted 30 degrees, and the
# field vector as a dashed arrow out to a point of the ellipse.
convert -size 86x59 xc:white \
  -fill none -stroke black -strokewidth 1 \
  -draw "line 4,29 80,29" -draw "line 43,55 43,5" \
  -fill black -draw "polygon 83,29 78,26 78,32" -draw "polygon 43,2 40,7 46,7" \
  -fill none -stroke '#ff0000' -strokewidth 2 \
  -draw "push graphic-context translate 43,29 rotate -30 ellipse 0,0 33,13 0,360 pop graphic-context" \
  -stroke '#0000ff' -strokewidth 1 -draw "stroke-dasharray 3 2 line 43,29 66,16" \
  -fill '#0000ff' -draw "polygon 71,13 64.3,13.4 67.3,18.6" \
  -alpha off -depth 8 -define png:exclude-chunks=date,time \
  "PNG8:$out/polar.png"
