#!/usr/bin/env python3
"""Starts the double-size drawing of one of our XPM pictures.

Each pixel becomes four, and where two neighbouring edges of a pixel meet a
third colour the corner quarter takes that colour (the Scale2x rule), so
diagonals and curves come out as finer steps instead of 2 x 2 blocks. The
result is a starting point kept with the sources as NAME@2x.xpm and touched
up by hand where a detail wants it; running this again overwrites it.

    tools/icon2x/icon2x.py resources/icons/items/text.xpm [...]
"""
import re
import sys


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="ascii").read())
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    colors = strings[1:1 + ncolors]
    rows = strings[1 + ncolors:1 + ncolors + height]
    pixels = [[row[x * cpp:(x + 1) * cpp] for x in range(width)] for row in rows]
    return width, height, cpp, colors, pixels


def scale2x(pixels, width, height):
    def at(x, y):
        return pixels[min(max(y, 0), height - 1)][min(max(x, 0), width - 1)]

    out = [[None] * (2 * width) for _ in range(2 * height)]
    for y in range(height):
        for x in range(width):
            e = at(x, y)
            b, d, f, h = at(x, y - 1), at(x - 1, y), at(x + 1, y), at(x, y + 1)
            if b != h and d != f:
                e0 = d if d == b else e
                e1 = f if b == f else e
                e2 = d if d == h else e
                e3 = f if h == f else e
            else:
                e0 = e1 = e2 = e3 = e
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e0, e1
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e2, e3
    return out


def write_xpm(path, name, cpp, colors, pixels):
    height, width = len(pixels), len(pixels[0])
    lines = ["/* XPM */", "static const char *const %s[] = {" % name,
             '"%d %d %d %d",' % (width, height, len(colors), cpp)]
    lines += ['"%s",' % c for c in colors]
    lines += ['"%s",' % "".join(row) for row in pixels]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    open(path, "w", encoding="ascii").write("\n".join(lines) + "\n")


def main(paths):
    for path in paths:
        width, height, cpp, colors, pixels = read_xpm(path)
        target = re.sub(r"\.xpm$", "@2x.xpm", path)
        name = re.sub(r"\W", "_", target.rsplit("/", 1)[-1][:-4]) + "_xpm"
        write_xpm(target, name, cpp, colors, scale2x(pixels, width, height))
        print(target)


if __name__ == "__main__":
    main(sys.argv[1:])
