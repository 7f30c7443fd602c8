#!/usr/bin/env python3
"""Writes the small SHX files that seed the SHX fuzz target.

Built by hand from the file layout (little-endian): a shape file, a shape
file without font information, a big font with escape ranges, an extended
big font and a Unicode font. Run from this folder; the outputs are committed.
"""
import struct


def definition(name, codes):
    return name.encode() + b"\0" + bytes(c & 0xFF for c in codes)


def shape_file(shapes, signature=b"AutoCAD-86 shapes 1.0"):
    out = signature + b"\r\n\x1a" + struct.pack("<HHH", shapes[0][0], shapes[-1][0], len(shapes))
    defs = [definition(n, c) for _, n, c in shapes]
    for (num, _, _), d in zip(shapes, defs):
        out += struct.pack("<HH", num, len(d))
    return out + b"".join(defs)


def big_font(ranges, shapes):
    out = b"AutoCAD-86 bigfont 1.0\r\n\x1a\0\0" + struct.pack("<HH", len(shapes), len(ranges))
    for start, end in ranges:
        out += struct.pack("<HH", start, end)
    defs = [definition(n, c) for _, n, c in shapes]
    offset = len(out) + 8 * len(shapes)
    for (num, _, _), d in zip(shapes, defs):
        out += struct.pack("<HHI", num, len(d), offset)
        offset += len(d)
    return out + b"".join(defs)


def uni_font(above, below, shapes):
    info = definition("SEED", [above, below, 0, 0, 0])
    out = b"AutoCAD-86 unifont 1.0\r\n\x1a" + struct.pack("<HHH", len(shapes) + 1, 0, len(info)) + info
    for num, name, codes in shapes:
        d = definition(name, codes)
        out += struct.pack("<HH", num, len(d)) + d
    return out


latin = [
    (0, "SEED", [20, 6, 0]),
    (10, "LF", [2, 8, 0, -30, 0]),
    (32, "SPACE", [2, 0x60, 0]),
    (63, "Q", [1, 0x20, 10, 2, 0x12, 0]),
    (65, "A", [2, 0x10, 1, 0x44, 5, 0x20, 6, 0x4C, 2, 0x10, 0]),
    (66, "B", [3, 2, 9, 1, 1, -1, 2, 0, 0, 4, 2, 12, 4, 0, 127, 0]),
    (67, "C", [11, 128, 64, 0, 10, 0x93, 13, 2, 2, 40, 0, 0, 14, 8, -2, -4, 0]),
    (68, "D", [7, 65, 7, 66, 0]),
]
with open("latin.shx", "wb") as f:
    f.write(shape_file(latin))
with open("linetype.shx", "wb") as f:
    f.write(shape_file([(130, "TRACK", [1, 0x10, 0]), (131, "ZIG", [1, 0x12, 0x1E, 0])],
                       b"AutoCAD-86 shapes 1.1"))
with open("bigfont.shx", "wb") as f:
    f.write(big_font([(0x81, 0x9F), (0xE0, 0xFC)],
                     [(0, "BIG", [40, 8, 0]), (0x82A0, "", [0x14, 0x20, 0x1C, 7, 0x82, 0xA1, 0]),
                      (0x82A1, "", [10, 3, 0x22, 0])]))
with open("extbig.shx", "wb") as f:
    f.write(big_font([(0x81, 0x9F)],
                     [(0, "EXT", [24, 0, 2, 30, 0]), (0x8140, "", [0x10, 7, 0, 0x81, 0x41, 3, 4, 9, 9, 0]),
                      (0x8141, "", [0x20, 0])]))
with open("unifont.shx", "wb") as f:
    f.write(uni_font(12, 5, [(0x41, "", [0x10, 0]), (0x3042, "", [7, 0x00, 0x41, 0x14, 10, 2, 0x80, 0])]))
