#!/usr/bin/env python3
"""Writes morvane.ico, the saver's icon: a figure tumbling in a night-blue
disc among a few stars, at 16, 32 and 48 pixels, 32-bit colour with alpha.

Run it after changing the drawing; the .ico it writes is checked in, so that
building needs no Python:  python3 src/saver/make_icon.py src/saver/morvane.ico
"""
import math
import struct
import sys


def inside_disc(x, y, size):
    c = (size - 1) / 2
    return (x - c) ** 2 + (y - c) ** 2 <= (size / 2 - 0.5) ** 2


def near_segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= width


def pixel(x, y, size):
    """RGBA of one pixel, drawn on a unit square scaled to the icon."""
    if not inside_disc(x, y, size):
        return (0, 0, 0, 0)
    u, v = (x + 0.5) / size, (y + 0.5) / size
    w = max(0.045, 1.2 / size)
    # The figure: head, body, two arms and two legs, leaning as it falls.
    head = math.hypot(u - 0.62, v - 0.28) <= 0.085
    limbs = [
        (0.58, 0.38, 0.45, 0.62),  # body
        (0.56, 0.44, 0.74, 0.52),  # arm
        (0.56, 0.44, 0.36, 0.36),  # arm
        (0.45, 0.62, 0.60, 0.80),  # leg
        (0.45, 0.62, 0.28, 0.74),  # leg
    ]
    if head or any(near_segment(u, v, *segment, w) for segment in limbs):
        return (250, 214, 96, 255)
    stars = [(0.25, 0.22), (0.80, 0.70), (0.22, 0.50), (0.74, 0.18)]
    if size >= 32 and any(math.hypot(u - sx, v - sy) <= 0.03 for sx, sy in stars):
        return (230, 236, 255, 255)
    # Night blue, lighter towards the top left.
    shade = 1.0 - 0.5 * math.hypot(u - 0.3, v - 0.3)
    return (int(24 * shade), int(40 * shade), int(120 * shade) + 30, 255)


def image(size):
    """One icon image: a BITMAPINFOHEADER, the pixels bottom up, the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    mask_rows = []
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    return header + b"".join(rows) + b"".join(mask_rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "morvane.ico"
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    data = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, body in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    data += b"".join(images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
