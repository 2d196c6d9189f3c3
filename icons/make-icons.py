#!/usr/bin/env python3
"""Draws the program's icon as 16-colour indexed PNGs (4 bits a pixel),
quorrel-16.png to quorrel-256.png, and the same tile as quorrel.svg for any
size. A tile of keyword codes in rows: the repeated pair in blue and orange,
the rest masked grey but for one red exception, the way a run reads its data.
Run it again after changing the art."""

import struct
import zlib

PALETTE = [  # index 0 is transparent
    (0, 0, 0), (0x1F, 0x3B, 0x5C), (0xFF, 0xFF, 0xFF), (0xE8, 0xEE, 0xF5),
    (0xB8, 0xC4, 0xD0), (0x2F, 0x6F, 0xD0), (0x8D, 0xB4, 0xEC), (0xE8, 0x89, 0x2A),
    (0xF6, 0xC4, 0x8A), (0x3F, 0xA3, 0x4D), (0x9D, 0xD7, 0xA5), (0xC8, 0x37, 0x2D),
    (0xEE, 0x9A, 0x92), (0x5A, 0x66, 0x72), (0x9A, 0xA6, 0xB2), (0xD0, 0xD8, 0xE0),
]
CLEAR, OUTLINE, WHITE, PAPER, RULE, BLUE, LIGHT_BLUE, ORANGE, LIGHT_ORANGE, GREEN, LIGHT_GREEN, RED, LIGHT_RED, \
    GREY, LIGHT_GREY, PALE = range(16)

# Each code: its colour and the lighter colour of its top edge.
CODES = {"B": (BLUE, LIGHT_BLUE), "O": (ORANGE, LIGHT_ORANGE), "G": (GREEN, LIGHT_GREEN),
         "R": (RED, LIGHT_RED), "*": (LIGHT_GREY, PALE)}


def tile(size, rows, block, gap, margin):
    """The tile as rows of palette indices. Outline, top edges of the codes and
    the corners' rounding grow with the size, one pixel for every 32."""
    line = max(1, size // 32)
    radius = 2 * line if line > 1 else 0
    pixels = [[CLEAR] * size for _ in range(size)]
    last = size - 1
    for y in range(size):
        for x in range(size):
            if radius == 0:
                if (x in (0, last)) and (y in (0, last)):
                    continue
                edge = x in (0, last) or y in (0, last)
            else:
                # Distance from the nearest corner's centre of rounding, in
                # pixel centres; only pixels in a corner square are rounded.
                cx = min(max(x + 0.5, radius), size - radius)
                cy = min(max(y + 0.5, radius), size - radius)
                distance = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if distance > radius:
                    continue
                edge = distance > radius - line or min(x, y, last - x, last - y) < line
            pixels[y][x] = OUTLINE if edge else PAPER
    width, height = block
    for r, row in enumerate(rows):
        top = margin + r * (height + gap)
        for c, code in enumerate(row):
            left = margin + c * (width + gap)
            colour, light = CODES[code]
            for y in range(top, top + height):
                for x in range(left, left + width):
                    pixels[y][x] = light if y < top + line else colour
    return pixels


def svg(rows, block, gap, margin, path):
    """The 32-pixel tile as vector art in a 32-unit square, for any size."""
    hexes = ["#%02x%02x%02x" % rgb for rgb in PALETTE]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
             '<rect x="0.5" y="0.5" width="31" height="31" rx="1" fill="%s" stroke="%s" stroke-width="1"/>'
             % (hexes[PAPER], hexes[OUTLINE])]
    width, height = block
    for r, row in enumerate(rows):
        top = margin + r * (height + gap)
        for c, code in enumerate(row):
            left = margin + c * (width + gap)
            colour, light = CODES[code]
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                         % (left, top, width, height, hexes[colour]))
            parts.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"/>' % (left, top, width, hexes[light]))
    parts.append("</svg>")
    with open(path, "w") as out:
        out.write("\n".join(parts) + "\n")


def png(pixels, path):
    size = len(pixels)
    raw = b""
    for row in pixels:
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
        raw += b"\x00" + packed

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"PLTE", palette))
        out.write(chunk(b"tRNS", b"\x00"))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


LARGE = ["BOBO", "BOBO", "**R*", "BOG*"]
SMALL = ["BOB", "BO*", "*R*"]

# size: (rows, code block, gap, margin); each adds up to the size.
SIZES = {
    16: (SMALL, (3, 3), 1, 2),
    32: (LARGE, (5, 5), 2, 3),
    48: (LARGE, (8, 8), 2, 5),
    64: (LARGE, (10, 10), 4, 6),
    128: (LARGE, (20, 20), 8, 12),
    256: (LARGE, (40, 40), 16, 24),
}

for size, (rows, block, gap, margin) in SIZES.items():
    png(tile(size, rows, block, gap, margin), "quorrel-%d.png" % size)
svg(LARGE, (5, 5), 2, 3, "quorrel.svg")
