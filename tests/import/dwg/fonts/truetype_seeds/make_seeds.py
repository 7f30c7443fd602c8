#!/usr/bin/env python3
# Writes the seeds of the TrueType reader fuzz target: a font file of an
# offset table and a name table, and a native glyph outline buffer.
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def name_font():
    names = [(1, 0, 0, 4, b"Mac"), (3, 1, 1041, 4, "ＭＳ ゴシック".encode("utf-16-be"))]
    head = struct.pack(">HHH6x", 1, 0, 2)
    name_at = 12 + 32
    dir_ = b"head" + struct.pack(">III", 0, 0, 0) + b"name" + struct.pack(">III", 0, name_at, 0)
    table = struct.pack(">HHH", 0, len(names), 6 + 12 * len(names))
    off = 0
    for p, e, l, i, b in names:
        table += struct.pack(">HHHHHH", p, e, l, i, len(b), off)
        off += len(b)
    table += b"".join(b for *_, b in names)
    return head + dir_ + table


def fixed(v):
    f = int(v * 65536)
    return struct.pack("<Hh", f & 0xFFFF, f >> 16)


def outline():
    body = struct.pack("<HH", 1, 2) + fixed(10) + fixed(0) + fixed(10) + fixed(10)
    body += struct.pack("<HH", 2, 3) + fixed(5) + fixed(15) + fixed(2) + fixed(12) + fixed(0) + fixed(10)
    return struct.pack("<II", 16 + len(body), 24) + fixed(0) + fixed(0) + body


with open(os.path.join(here, "name_table.ttf"), "wb") as f:
    f.write(name_font())
with open(os.path.join(here, "outline.bin"), "wb") as f:
    f.write(outline())
