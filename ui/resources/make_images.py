#!/usr/bin/env python3
"""Draws the program's images from their shapes. Standard library only.

  make_images.py                        writes splash.bmp (200 x 136, 24 bit) next to itself
  make_images.py --icon-theme FOLDER    writes the installed icons: every hicolor size (16
                                        colours) and a scalable SVG
  make_images.py --window-icon HEADER   writes the 32 x 32 window icon as a C++ header of its
                                        pixels, which the program builds its icon from

The build runs the last two; every icon comes from the same shapes on a 32 x 32 grid.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- file writers


def write_png_indexed(path, rows, palette, transparent_index):
    """Writes a 4-bit palette PNG; rows are lists of palette indices."""
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        padded = row + [0] * (width % 2)
        raw.extend((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    alpha = bytes(0 if i == transparent_index else 255 for i in range(len(palette)))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"tRNS", alpha[: transparent_index + 1])
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def write_bmp24(path, width, height, pixels):
    """Writes an uncompressed bottom-up 24-bit BMP; pixels[y][x] is (r, g, b), top row first."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + body)


def write_icon_header(path, rows, palette, transparent_index):
    """Writes the icon as a C++ header: each pixel's palette index, row by row, and the
    palette as 0xAARRGGBB."""
    size = len(rows)
    indices = [str(i) for row in rows for i in row]
    colours = ["0x%02x%02x%02x%02x" % ((0 if i == transparent_index else 255,) + tuple(c))
               for i, c in enumerate(palette)]
    lines = ["// Drawn by make_images.py: the window icon's pixels, from the shapes of every",
             "// installed icon.",
             "#pragma once",
             "",
             "constexpr int kWindowIconSize = %d;" % size,
             "// Each pixel's palette index, row by row from the top.",
             "constexpr unsigned char kWindowIconIndices[] = {"]
    for start in range(0, len(indices), size):
        lines.append("    " + ", ".join(indices[start:start + size]) + ",")
    lines += ["};",
              "// Each index's colour as 0xAARRGGBB.",
              "constexpr unsigned int kWindowIconPalette[] = {"]
    lines += ["    " + ", ".join(colours[i:i + 4]) + "," for i in range(0, len(colours), 4)]
    lines.append("};")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------- icon: a keypad with a wave

ICON_PALETTE = [
    (0, 0, 0),  # 0 transparent
    (18, 20, 28),  # 1 outline
    (52, 60, 80),  # 2 body
    (84, 96, 124),  # 3 body highlight
    (206, 210, 218),  # 4 key face
    (250, 250, 252),  # 5 key highlight
    (140, 146, 160),  # 6 key shadow
    (16, 52, 36),  # 7 display
    (96, 236, 140),  # 8 wave
    (212, 52, 48),  # 9 clear key
    (120, 24, 24),  # 10 clear key shadow
    (48, 172, 72),  # 11 enter key
    (20, 92, 36),  # 12 enter key shadow
    (255, 120, 110),  # 13 clear key highlight
    (140, 230, 150),  # 14 enter key highlight
    (36, 40, 54),  # 15 body shadow
]


def icon_shapes():
    """The icon as rectangles (x0, y0, x1, y1, colour) on a 32 x 32 grid, inclusive, painted in
    order: the one source of every size and of the SVG."""
    shapes = []

    def rect(x0, y0, x1, y1, colour):
        shapes.append((x0, y0, x1, y1, colour))

    # Body with cut corners, lit from the top left.
    rect(5, 1, 26, 30, 1)
    rect(4, 2, 27, 29, 1)
    rect(5, 2, 26, 29, 2)
    rect(5, 2, 26, 2, 3)
    rect(5, 2, 5, 29, 3)
    rect(6, 29, 26, 29, 15)
    rect(26, 3, 26, 29, 15)

    # Display with a rhythm trace.
    rect(7, 4, 24, 10, 1)
    rect(8, 5, 23, 9, 7)
    trace = [8, 8, 8, 6, 8, 8, 8, 5, 8, 8, 6, 8, 8, 8, 6, 8]
    for i, y in enumerate(trace):
        rect(8 + i, y, 8 + i, 8, 8)

    # Three by four keys; the bottom corners are clear (red) and enter (green).
    for row in range(4):
        for col in range(3):
            x0, y0 = 7 + col * 6, 13 + row * 4
            face, light, dark = 4, 5, 6
            if row == 3 and col == 0:
                face, light, dark = 9, 13, 10
            if row == 3 and col == 2:
                face, light, dark = 11, 14, 12
            rect(x0, y0, x0 + 4, y0 + 2, face)
            rect(x0, y0, x0 + 4, y0, light)
            rect(x0, y0 + 3, x0 + 4, y0 + 3, 1)
            rect(x0 + 4, y0 + 1, x0 + 4, y0 + 2, dark)
    return shapes


ICON_GRID = 32
SAMPLES = 4  # samples per pixel and axis when a size is not a multiple of the grid


def icon_rows(size):
    """The icon at size x size pixels. Each pixel takes the colour that covers most of it, so
    every size keeps the palette (and the 32 x 32 one is the grid itself)."""
    grid = [[0] * ICON_GRID for _ in range(ICON_GRID)]
    for x0, y0, x1, y1, colour in icon_shapes():
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = colour
    samples = 1 if size % ICON_GRID == 0 else SAMPLES
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            votes = [0] * len(ICON_PALETTE)
            for j in range(samples):
                gy = int((y + (j + 0.5) / samples) * ICON_GRID / size)
                for i in range(samples):
                    gx = int((x + (i + 0.5) / samples) * ICON_GRID / size)
                    votes[grid[gy][gx]] += 1
            row.append(max(range(len(votes)), key=lambda c: (votes[c], c != 0)))
        rows.append(row)
    return rows


def write_svg(path, shapes, palette):
    """Writes the shapes as a scalable icon, one rectangle each, on the 32 x 32 grid."""
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 %d %d" shape-rendering="crispEdges">' % (ICON_GRID, ICON_GRID)]
    for x0, y0, x1, y1, colour in shapes:
        lines.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#%02x%02x%02x"/>'
                     % ((x0, y0, x1 - x0 + 1, y1 - y0 + 1) + tuple(palette[colour])))
    lines.append("</svg>")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
APP_ID = "org.tallowen.Tallowen"


def write_icon_theme(folder):
    """Writes the hicolor sizes as SIZE/org.tallowen.Tallowen.png and the scalable one as
    scalable/org.tallowen.Tallowen.svg under folder."""
    for size in ICON_SIZES:
        os.makedirs(os.path.join(folder, str(size)), exist_ok=True)
        write_png_indexed(os.path.join(folder, str(size), APP_ID + ".png"), icon_rows(size),
                          ICON_PALETTE, 0)
    os.makedirs(os.path.join(folder, "scalable"), exist_ok=True)
    write_svg(os.path.join(folder, "scalable", APP_ID + ".svg"), icon_shapes(), ICON_PALETTE)


# ---------------------------------------------------------------- splash: keypad and rhythm wave

SCALE = 3  # supersampling factor for smooth edges

DIGIT_GLYPHS = {
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "*": [".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."],
    "#": [".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."],
}


class Canvas:
    """An RGB canvas drawn at SCALE times the final size, then averaged down."""

    def __init__(self, width, height):
        self.width, self.height = width * SCALE, height * SCALE
        self.px = [[(0, 0, 0)] * self.width for _ in range(self.height)]

    def shade(self, x0, y0, x1, y1, inside, colour):
        """Paints the pixels of the box (final coordinates) for which inside(x, y) holds."""
        ys = range(max(0, int(y0 * SCALE)), min(self.height, int(y1 * SCALE) + 1))
        xs = range(max(0, int(x0 * SCALE)), min(self.width, int(x1 * SCALE) + 1))
        for y in ys:
            row = self.px[y]
            fy = (y + 0.5) / SCALE
            for x in xs:
                fx = (x + 0.5) / SCALE
                if inside(fx, fy):
                    row[x] = colour(fx, fy) if callable(colour) else colour

    def round_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= radius * radius

        self.shade(x0, y0, x1, y1, inside, colour)

    def line(self, points, width, colour):
        r = width / 2
        for (ax, ay), (bx, by) in zip(points, points[1:]):

            def inside(x, y, ax=ax, ay=ay, bx=bx, by=by):
                vx, vy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
                dx, dy = x - (ax + t * vx), y - (ay + t * vy)
                return dx * dx + dy * dy <= r * r

            self.shade(min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r,
                       inside, colour)

    def disc(self, cx, cy, radius, colour):
        self.round_rect(cx - radius, cy - radius, cx + radius, cy + radius, radius, colour)

    def glyph(self, char, left, top, dot, colour):
        for gy, line in enumerate(DIGIT_GLYPHS[char]):
            for gx, mark in enumerate(line):
                if mark == "#":
                    x, y = left + gx * dot, top + gy * dot
                    self.shade(x, y, x + dot - 1 / SCALE, y + dot - 1 / SCALE,
                               lambda fx, fy: True, colour)

    def downsampled(self):
        rows = []
        for y in range(0, self.height, SCALE):
            row = []
            for x in range(0, self.width, SCALE):
                block = [self.px[y + j][x + i] for j in range(SCALE) for i in range(SCALE)]
                row.append(tuple(round(sum(c[k] for c in block) / len(block)) for k in range(3)))
            rows.append(row)
        return rows


def mix(a, b, t):
    return tuple(round(a[k] + (b[k] - a[k]) * t) for k in range(3))


def splash_pixels(width=200, height=136):
    c = Canvas(width, height)
    top, bottom = (18, 28, 64), (44, 92, 140)
    c.shade(0, 0, width, height, lambda x, y: True, lambda x, y: mix(top, bottom, y / height))

    # Faint grid behind the wave.
    grid = (56, 90, 132)
    for gx in range(104, 196, 12):
        c.line([(gx, 20), (gx, 116)], 0.6, grid)
    for gy in range(20, 120, 12):
        c.line([(100, gy), (196, gy)], 0.6, grid)

    # The keypad: shadow, body, display showing the dots of an entry.
    c.round_rect(14, 12, 94, 130, 9, (10, 14, 30))
    c.round_rect(10, 8, 90, 126, 9, (60, 66, 84))
    c.round_rect(12, 10, 88, 124, 8, lambda x, y: mix((104, 112, 134), (52, 58, 76), (y - 10) / 114))
    c.round_rect(18, 16, 82, 32, 3, (14, 46, 34))
    for i in range(8):
        c.disc(24 + i * 7.4, 24, 2.2, (96, 236, 140) if i < 5 else (34, 84, 58))

    keys = "123456789*0#"
    for i, char in enumerate(keys):
        col, row = i % 3, i // 3
        kx, ky = 19 + col * 21, 38 + row * 21
        face = (224, 228, 236)
        if char == "*":
            face = (226, 78, 70)
        if char == "#":
            face = (74, 190, 96)
        c.round_rect(kx + 1, ky + 1.5, kx + 18, ky + 18.5, 3, (22, 26, 40))
        c.round_rect(kx, ky, kx + 17, ky + 17, 3, face)
        c.round_rect(kx + 1.5, ky + 1, kx + 15.5, ky + 6, 2, mix(face, (255, 255, 255), 0.45))
        c.round_rect(kx + 1.5, ky + 5, kx + 15.5, ky + 15.5, 2.5, face)
        c.glyph(char, kx + 5.5, ky + 4.5, 1.2, (32, 36, 52) if char not in "*#" else (255, 255, 255))

    # The rhythm wave: a pulse for each key press, at uneven intervals.
    presses = [108, 118, 131, 139, 153, 160, 174, 187]
    heights = [30, 22, 34, 26, 31, 20, 36, 27]
    base = 80
    points = [(100, base)]
    for x, h in zip(presses, heights):
        points += [(x - 3, base), (x - 1, base - h), (x + 1, base + h * 0.35), (x + 3, base)]
    points.append((196, base))
    c.line(points, 4.2, (30, 110, 90))
    c.line(points, 1.8, (120, 250, 170))

    # One mark per key below the wave.
    for x in presses:
        c.line([(x - 1, 100), (x - 1, 108)], 1.6, (180, 210, 240))
        c.disc(x - 1, 112, 1.8, (250, 210, 90))
    return c.downsampled()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--icon-theme":
        write_icon_theme(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "--window-icon":
        write_icon_header(sys.argv[2], icon_rows(ICON_GRID), ICON_PALETTE, 0)
    elif len(sys.argv) == 1:
        write_bmp24(os.path.join(HERE, "splash.bmp"), 200, 136, splash_pixels())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
