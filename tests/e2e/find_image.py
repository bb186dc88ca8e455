#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Where a window's picture is on a screen: finds the part WxH+X+Y of REFERENCE,
# pixel for pixel, in SCREEN and prints where REFERENCE's top-left corner is
# ("x y"). Exit status 1 when it is nowhere or in more than one place.
#   find_image.py SCREEN REFERENCE WxH+X+Y
import re
import subprocess
import sys


def read(path):
    """Width, height and the RGB bytes of a picture (ImageMagick makes a PPM of it)."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    return int(m.group(1)), int(m.group(2)), data[m.end():]


screen_path, reference_path, part = sys.argv[1:4]
sw, sh, screen = read(screen_path)
rw, rh, reference = read(reference_path)
w, h, x0, y0 = (int(v) for v in re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", part).groups())
assert x0 + w <= rw and y0 + h <= rh, "the part lies outside the reference"
rows = [reference[((y0 + y) * rw + x0) * 3:((y0 + y) * rw + x0 + w) * 3] for y in range(h)]

# The search key is the part's most varied row: it matches in few places.
key = max(range(h), key=lambda y: len({rows[y][i:i + 3] for i in range(0, len(rows[y]), 3)}))
found = []
for sy in range(key, sh - h + key + 1):
    line = screen[sy * sw * 3:(sy + 1) * sw * 3]
    at = line.find(rows[key])
    while at >= 0:
        if at % 3 == 0:
            sx, top = at // 3, sy - key
            if all(screen[((top + y) * sw + sx) * 3:((top + y) * sw + sx + w) * 3] == rows[y] for y in range(h)):
                found.append((sx - x0, top - y0))
        at = line.find(rows[key], at + 1)
if len(found) != 1:
    print("found %d times" % len(found), file=sys.stderr)
    sys.exit(1)
print("%d %d" % found[0])
