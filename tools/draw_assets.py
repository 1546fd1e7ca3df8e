#!/usr/bin/env python3
"""Draws the program's pictures and application icon from geometry.

Writes, under src/resources/:
  pictures/*.xpm           the 30 x 30 white-on-black pictures of the windows
  pictures/*@2x.xpm        the same pictures drawn at 60 x 60 for 2x screens
  icons/quorvil.svg        the application icon, scalable
  icons/quorvil-N.png      the application icon at 16, 32, 48 and 256 pixels
  icons/quorvil-N.rgba     the window icon at 16, 32 and 48 pixels as raw pixels:
                           rows top to bottom, four bytes a pixel (red, green,
                           blue, alpha, not premultiplied), so the program sets
                           its window icon without an image reader
  icons/quorvil.ico        the Windows icon: 32 x 32 2-colour, 32 x 32 16-colour,
                           16 x 16 16-colour
  icons/icon-3000N.bin     the three icon images as raw RT_ICON resources
  icons/icon-group.bin     their RT_GROUP_ICON directory

windres numbers ICON images itself; the raw resources keep our own image IDs.

Usage: draw_assets.py [--check] [--out DIR]
  --check  write nothing; exit 1 when a file on disk differs from what would
           be written.
Only the Python standard library is used, so the output is reproducible.
"""

import argparse
import math
import pathlib
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# 30 x 30 two-colour pictures.  A picture is a set of shapes sampled 4 x 4
# per pixel; a pixel is white when at least half of its samples are covered.
# The shapes are given in units of the 30 x 30 picture; the 2x art samples
# the same shapes on a 60 x 60 grid, so its lines are drawn, not enlarged.

SIDE = 30
SAMPLES = 4
SCALES = (1, 2)


def inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y):
            if x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
        j = i
    return inside


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py)


def polygon_edge_distance(x, y, pts):
    return min(segment_distance(x, y, pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))


class Picture:
    """A 30 x 30 picture drawn at `scale` pixels per unit; shapes are
    predicates over the continuous plane of units, where pixel (i, j) covers
    [i, i + 1) x [j, j + 1) / scale."""

    def __init__(self, scale=1):
        self.scale = scale
        self.side = SIDE * scale
        self.white = [[False] * self.side for _ in range(self.side)]

    def paint(self, covers, colour=True):
        step = 1.0 / SAMPLES
        unit = 1.0 / self.scale
        for j in range(self.side):
            for i in range(self.side):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if covers((i + (sx + 0.5) * step) * unit,
                                  (j + (sy + 0.5) * step) * unit):
                            hits += 1
                if hits * 2 >= SAMPLES * SAMPLES:
                    self.white[j][i] = colour

    def rect(self, x0, y0, x1, y1, colour=True):
        self.paint(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def frame(self, x0, y0, x1, y1, width, colour=True):
        self.paint(lambda x, y: x0 <= x < x1 and y0 <= y < y1
                   and not (x0 + width <= x < x1 - width and y0 + width <= y < y1 - width), colour)

    def polygon(self, pts, colour=True):
        self.paint(lambda x, y: inside_polygon(x, y, pts), colour)

    def polygon_outline(self, pts, width, colour=True):
        """The band of the polygon that lies within `width` of its edge."""
        self.paint(lambda x, y: inside_polygon(x, y, pts)
                   and polygon_edge_distance(x, y, pts) <= width, colour)

    def stroke(self, pts, width, colour=True):
        half = width / 2.0
        self.paint(lambda x, y: min(segment_distance(x, y, pts[i], pts[i + 1])
                                    for i in range(len(pts) - 1)) <= half, colour)

    def disc(self, cx, cy, r, colour=True):
        self.paint(lambda x, y: math.hypot(x - cx, y - cy) <= r, colour)

    def arc(self, cx, cy, r_in, r_out, start_deg=0.0, sweep_deg=360.0, colour=True):
        """A ring sector; angles in degrees, clockwise on screen from 3 o'clock."""
        def covers(x, y):
            d = math.hypot(x - cx, y - cy)
            if not r_in <= d <= r_out:
                return False
            a = math.degrees(math.atan2(y - cy, x - cx)) % 360.0
            return (a - start_deg) % 360.0 <= sweep_deg
        self.paint(covers, colour)

    def mirrored(self):
        other = Picture(self.scale)
        other.white = [list(reversed(row)) for row in self.white]
        return other

    def xpm(self, name):
        rows = ["".join("#" if w else "." for w in row) for row in self.white]
        lines = ["/* XPM */",
                 "static const char *%s_xpm[] = {" % name,
                 '"%d %d 2 1",' % (self.side, self.side),
                 '". c #000000",',
                 '"# c #FFFFFF",']
        lines += ['"%s"%s' % (row, "," if k < self.side - 1 else "") for k, row in enumerate(rows)]
        lines.append("};")
        return ("\n".join(lines) + "\n").encode("ascii")


def draw_home(scale):
    p = Picture(scale)
    # Roof: one stroke over the ridge, its eaves reaching past the walls.
    p.stroke([(3.5, 15.5), (15.0, 4.0), (26.5, 15.5)], 2.6)
    p.rect(20, 5, 23, 10)                   # chimney, standing on the roof
    p.rect(7, 13, 9, 26)                    # walls
    p.rect(21, 13, 23, 26)
    p.rect(5, 25, 25, 27)                   # ground line
    p.frame(12, 18, 18, 26, 2)              # door
    return p


def draw_reload(scale):
    p = Picture(scale)
    cx, cy, r_in, r_out = 15.0, 15.0, 7.8, 10.2
    # A ring turning clockwise from just below 3 o'clock round to the upper
    # right, where the arrowhead points on into the gap.
    end = -50.0
    p.arc(cx, cy, r_in, r_out, start_deg=end - 290.0, sweep_deg=290.0)
    a = math.radians(end)
    mid = (r_in + r_out) / 2.0
    ex, ey = cx + mid * math.cos(a), cy + mid * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)      # clockwise tangent
    nx, ny = math.cos(a), math.sin(a)       # outward normal
    tip = (ex + 6.5 * tx, ey + 6.5 * ty)
    outer = (ex + 5.0 * nx - 0.8 * tx, ey + 5.0 * ny - 0.8 * ty)
    inner = (ex - 5.0 * nx - 0.8 * tx, ey - 5.0 * ny - 0.8 * ty)
    p.polygon([tip, outer, inner])
    return p


ARROW = [(3.0, 15.0), (14.0, 4.0), (14.0, 10.0), (27.0, 10.0),
         (27.0, 20.0), (14.0, 20.0), (14.0, 26.0)]


def draw_back(scale):
    p = Picture(scale)
    p.polygon_outline(ARROW, 2.0)
    return p


def draw_forward(scale):
    return draw_back(scale).mirrored()


def draw_gear(scale):
    p = Picture(scale)
    cx, cy = 15.0, 15.0
    teeth = 8

    def gear(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > 9.0:
            return False
        if d <= 6.4:
            return True
        pitch = 2 * math.pi / teeth
        a = (math.atan2(y - cy, x - cx) + pitch / 2) % pitch - pitch / 2
        return abs(a) * d <= 1.9            # teeth of even width, not wedges
    p.paint(gear)
    p.disc(cx, cy, 2.6, colour=False)       # axle hole
    # The partial ring: open on the upper right, like a spanner's jaw.
    p.arc(cx, cy, 11.6, 13.8, start_deg=20.0, sweep_deg=280.0)
    return p


def draw_info(scale):
    p = Picture(scale)
    p.disc(15.0, 7.0, 1.9)                  # tittle
    p.rect(13, 12, 17, 24)                  # stem
    p.rect(10, 12, 13, 14)                  # entry serif
    p.rect(10, 24, 20, 26)                  # foot serif
    return p


def draw_emblem(scale):
    p = Picture(scale)
    p.arc(15.0, 15.0, 11.9, 14.0)
    # A five-pointed star inside the ring.
    star = []
    for k in range(10):
        r = 8.4 if k % 2 == 0 else 3.5
        a = math.radians(-90.0 + 36.0 * k)
        star.append((15.0 + r * math.cos(a), 15.6 + r * math.sin(a)))
    p.polygon(star)
    return p


PICTURES = [
    ("home", draw_home),
    ("reload", draw_reload),
    ("back", draw_back),
    ("forward", draw_forward),
    ("gear", draw_gear),
    ("info", draw_info),
    ("emblem", draw_emblem),
]

# ---------------------------------------------------------------------------
# Application icon: a window sheet seen in perspective, its left edge nearer
# than its right, on a transparent ground.  Geometry is in units of the icon's
# side (0..1, y down).

SHEET = [(0.06, 0.08), (0.84, 0.16), (0.84, 0.82), (0.06, 0.92)]
SHADOW_OFFSET = (0.10, 0.07)
STRIP_DEPTH_LEFT = 0.19     # the title strip narrows with the sheet
STRIP_DEPTH_RIGHT = STRIP_DEPTH_LEFT * (SHEET[2][1] - SHEET[1][1]) / (SHEET[3][1] - SHEET[0][1])

BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
CYAN = (0x00, 0xFF, 0xFF)
GREY = (0x80, 0x80, 0x80)

# The standard 16-colour palette, in its usual order.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def shadow_quad():
    return [(x + SHADOW_OFFSET[0], y + SHADOW_OFFSET[1]) for x, y in SHEET]


def strip_quad():
    tl, tr, _, _ = SHEET
    return [tl, tr, (tr[0], tr[1] + STRIP_DEPTH_RIGHT), (tl[0], tl[1] + STRIP_DEPTH_LEFT)]


def strip_line():
    return strip_quad()[3], strip_quad()[2]


def scaled(pts, size):
    return [(x * size, y * size) for x, y in pts]


def smooth_stroke(size):
    return max(1, round(size / 40.0))


def snapped(pts, size):
    """Pixel coordinates, snapped so that the outline's straight runs sit
    whole on pixels: on pixel centres for an odd stroke, on pixel edges for
    an even one."""
    if smooth_stroke(size) % 2:
        return [(math.floor(x * size) + 0.5, math.floor(y * size) + 0.5) for x, y in pts]
    return [(float(round(x * size)), float(round(y * size))) for x, y in pts]


def render_smooth(size):
    """Anti-aliased RGBA rows; the outline is centred on the sheet's edges."""
    half = smooth_stroke(size) / 2.0
    shadow = snapped(shadow_quad(), size)
    sheet = snapped(SHEET, size)
    strip = snapped(strip_quad(), size)
    line = snapped(strip_line(), size)

    def colour_at(x, y):
        colour = None
        if inside_polygon(x, y, shadow):
            colour = GREY
        if inside_polygon(x, y, sheet):
            colour = WHITE
        if inside_polygon(x, y, strip):
            colour = CYAN
        if polygon_edge_distance(x, y, sheet) <= half or segment_distance(x, y, *line) <= half:
            colour = BLACK
        return colour

    def edge_distance(x, y):
        return min(polygon_edge_distance(x, y, shadow), polygon_edge_distance(x, y, sheet),
                   polygon_edge_distance(x, y, strip))

    n = 8
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            cx, cy = i + 0.5, j + 0.5
            if edge_distance(cx, cy) > half + 0.75:
                c = colour_at(cx, cy)
                row.append((0, 0, 0, 0) if c is None else c + (255,))
                continue
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at(i + (sx + 0.5) / n, j + (sy + 0.5) / n)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                            round(255 * acc[3] / (n * n))))
        rows.append(row)
    return rows


def bresenham(p0, p1):
    x0, y0 = p0
    x1, y1 = p1
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        yield x0, y0
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def render_pixels(size, two_colour):
    """Crisp pixel art for the small sizes: fills sampled at pixel centres,
    one-pixel outlines along the edges.  Cells hold a colour or None."""
    def pixel(pt):
        return (min(size - 1, max(0, round(pt[0] * size - 0.5))),
                min(size - 1, max(0, round(pt[1] * size - 0.5))))

    grid = [[None] * size for _ in range(size)]

    def fill(quad, colour):
        pts = scaled(quad, size)
        for j in range(size):
            for i in range(size):
                if inside_polygon(i + 0.5, j + 0.5, pts):
                    grid[j][i] = colour(i, j) if callable(colour) else colour

    def outline(pts):
        for a, b in zip(pts, pts[1:]):
            for i, j in bresenham(pixel(a), pixel(b)):
                grid[j][i] = BLACK

    if two_colour:
        # Grey has no place in two colours: the shadow becomes a checkerboard.
        fill(shadow_quad(), lambda i, j: BLACK if (i + j) % 2 == 0 else WHITE)
        fill(SHEET, WHITE)
        fill(strip_quad(), BLACK)
    else:
        fill(shadow_quad(), GREY)
        fill(SHEET, WHITE)
        fill(strip_quad(), CYAN)
    outline(SHEET + SHEET[:1])
    outline(list(strip_line()))
    return grid


def grid_rgba(grid):
    return [[(0, 0, 0, 0) if c is None else c + (255,) for c in row] for row in grid]


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def rgba(rows):
    return b"".join(bytes(v for px in row for v in px) for row in rows)


def svg():
    def points(pts):
        return " ".join("%g,%g" % pt for pt in snapped(pts, 256))
    (lx0, ly0), (lx1, ly1) = snapped(strip_line(), 256)
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Quorvil浏览器</title>
  <polygon points="%s" fill="#808080"/>
  <g stroke="#000000" stroke-width="%d" stroke-linejoin="round">
    <polygon points="%s" fill="#ffffff"/>
    <polygon points="%s" fill="#00ffff" stroke="none"/>
    <line x1="%g" y1="%g" x2="%g" y2="%g"/>
    <polygon points="%s" fill="none"/>
  </g>
</svg>
""" % (points(shadow_quad()), smooth_stroke(256), points(SHEET), points(strip_quad()),
       lx0, ly0, lx1, ly1, points(SHEET))).encode("utf-8")


# ---------------------------------------------------------------------------
# Windows icon images: BITMAPINFOHEADER, palette, XOR bitmap, AND mask, with
# rows bottom-up and padded to four bytes.

def dib(grid, palette, bits):
    size = len(grid)
    index = {c: k for k, c in enumerate(palette)}

    def rows_of(values, depth):
        out = b""
        for row in reversed(values):
            acc, nbits, line = 0, 0, bytearray()
            for v in row:
                acc = (acc << depth) | v
                nbits += depth
                if nbits == 8:
                    line.append(acc)
                    acc, nbits = 0, 0
            if nbits:
                line.append(acc << (8 - nbits))
            while len(line) % 4:
                line.append(0)
            out += bytes(line)
        return out

    xor = rows_of([[0 if c is None else index[c] for c in row] for row in grid], bits)
    mask = rows_of([[1 if c is None else 0 for c in row] for row in grid], 1)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + pal + xor + mask


# (resource ID, side, colours, bits per pixel)
ICON_IMAGES = [(30001, 32, 2, 1), (30002, 32, 16, 4), (30003, 16, 16, 4)]


def icon_images():
    images = []
    for rid, side, colours, bits in ICON_IMAGES:
        if bits == 1:
            data = dib(render_pixels(side, True), [BLACK, WHITE], 1)
        else:
            data = dib(render_pixels(side, False), VGA16, 4)
        images.append((rid, side, colours, bits, data))
    return images


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for _, side, colours, bits, data in images:
        out += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(img[4] for img in images)


def group_icon(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    for rid, side, colours, bits, data in images:
        out += struct.pack("<BBBBHHIH", side, side, colours, 0, 1, bits, len(data), rid)
    return out


# ---------------------------------------------------------------------------

def outputs():
    files = {}
    for name, draw in PICTURES:
        for scale in SCALES:
            suffix = "" if scale == 1 else "@%dx" % scale
            files["pictures/%s%s.xpm" % (name, suffix)] = \
                draw(scale).xpm(name if scale == 1 else "%s_%dx" % (name, scale))
    files["icons/quorvil.svg"] = svg()
    icons = {16: grid_rgba(render_pixels(16, False)), 32: grid_rgba(render_pixels(32, False)),
             48: render_smooth(48), 256: render_smooth(256)}
    for side, rows in icons.items():
        files["icons/quorvil-%d.png" % side] = png(rows)
        if side <= 48:
            files["icons/quorvil-%d.rgba" % side] = rgba(rows)
    images = icon_images()
    files["icons/quorvil.ico"] = ico(images)
    for rid, _, _, _, data in images:
        files["icons/icon-%d.bin" % rid] = data
    files["icons/icon-group.bin"] = group_icon(images)
    return files


def comparable(name, data):
    """PNGs compare by their header and pixels, since zlib builds may
    compress the same pixels differently."""
    if not name.endswith(".png"):
        return data
    chunks, at, idat = [], 8, b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks.append((kind, body))
        at += 12 + length
    return data[:8], chunks, zlib.decompress(idat)


def main():
    default_out = pathlib.Path(__file__).resolve().parent.parent / "src" / "resources"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", type=pathlib.Path, default=default_out)
    args = parser.parse_args()

    stale = []
    for rel, data in outputs().items():
        path = args.out / rel
        if args.check:
            if not path.is_file() or comparable(rel, path.read_bytes()) != comparable(rel, data):
                stale.append(rel)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print("out of date with %s: %s" % (pathlib.Path(__file__).name, ", ".join(stale)),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
