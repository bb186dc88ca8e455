# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
"""scale_check.py SURFACE SCREEN FACTOR WxH+X+Y...: in each part (logical
pixels of the surface) every screen pixel whose centre falls inside it equals
the surface pixel under that centre (nearest, no smoothing; a centre exactly
on the line between two surface pixels may show either). Reads PNGs with
ImageMagick's convert to raw RGB; prints where they differ."""
import re
import subprocess
import sys


def rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    w, h = map(int, size.stdout.split())
    data = subprocess.run(["convert", path, "-alpha", "off", "rgb:-"], check=True, capture_output=True).stdout
    return w, h, data


def main():
    surface, screen, factor = sys.argv[1], sys.argv[2], float(sys.argv[3])
    sw, sh, s = rgb(surface)
    dw, dh, d = rgb(screen)
    bad = 0
    for part in sys.argv[4:]:
        w, h, x0, y0 = map(int, re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", part).groups())
        def under(centre, low, high):
            # The surface pixels a screen pixel's centre may show, inside [low, high).
            at = centre / factor
            near = [int(at)] + ([int(at) - 1] if abs(at - round(at)) < 1e-9 else [])
            return [v for v in near if low <= v < high]

        for Y in range(int(y0 * factor), min(dh, int((y0 + h) * factor) + 1)):
            ys = under(Y + 0.5, y0, min(y0 + h, sh))
            for X in range(int(x0 * factor), min(dw, int((x0 + w) * factor) + 1)):
                xs = under(X + 0.5, x0, min(x0 + w, sw))
                if not ys or not xs:
                    continue
                b = (Y * dw + X) * 3
                x, y = xs[0], ys[0]
                a = (y * sw + x) * 3
                if all(s[(yy * sw + xx) * 3:(yy * sw + xx) * 3 + 3] != d[b:b + 3] for yy in ys for xx in xs):
                    if bad < 5:
                        print(f"screen {X},{Y} {d[b:b+3].hex()} but surface {x},{y} {s[a:a+3].hex()}", file=sys.stderr)
                    bad += 1
    if bad:
        print(f"{bad} screen pixels differ from the scaled surface", file=sys.stderr)
        sys.exit(1)


main()
