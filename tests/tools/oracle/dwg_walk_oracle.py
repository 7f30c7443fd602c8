#!/usr/bin/python3
"""What the DWG import walk should make of a drawing, computed from its DXF.

Run once by hand with python3-ezdxf (Debian 12): prints one row per element,
sorted, and a count per kind. The probe tests freeze the results, so the
test run needs no Python.  Rules: inserts expanded (an MINSERT once),
dimension blocks expanded, polylines as chords of their vertices without
bulges, solids c1-c2-c4-c3, faces in outline order, uniform insert scales
applied to radii and heights; points, ellipses, hatches and the other kinds
give nothing, nor do attribute definitions inside blocks.  Splines are counted, not sampled."""
import math
import sys
from collections import Counter

import ezdxf
from ezdxf.math import Matrix44, Vec3

rows = []
skipped = Counter()


def key(v):
    return round(v, 6) + 0.0


def line(m, a, b):
    p, q = m.transform(Vec3(a)), m.transform(Vec3(b))
    if (p.x, p.y) == (q.x, q.y):
        skipped["zero line"] += 1
        return
    rows.append(("line", key(p.x), key(p.y), key(q.x), key(q.y)))


def uniform(m):
    sx, sy = Vec3(m.ux).magnitude, Vec3(m.uy).magnitude
    return sx if abs(sx - sy) <= 1e-9 * max(sx, sy) else 1.0


def chain(m, pts, closed):
    for a, b in zip(pts, pts[1:]):
        line(m, a, b)
    if closed and len(pts) > 1:
        line(m, pts[-1], pts[0])


def walk(entities, m, doc, depth=0):
    for e in entities:
        t = e.dxftype()
        if t == "LINE":
            line(m, e.dxf.start, e.dxf.end)
        elif t in ("SOLID", "TRACE"):
            c = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.get("vtx3", e.dxf.vtx2)]
            line(m, c[0], c[1]); line(m, c[1], c[3])
            if Vec3(c[3]).isclose(Vec3(c[2]), abs_tol=0):
                line(m, c[3], c[0])
            else:
                line(m, c[3], c[2]); line(m, c[2], c[0])
        elif t == "3DFACE":
            c = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
            chain(m, c[:3] if Vec3(c[3]) == Vec3(c[2]) else c, True)
        elif t == "LWPOLYLINE":
            ocs = e.ocs()
            chain(m, [ocs.to_wcs(Vec3(x, y, e.dxf.elevation)) for x, y in e.get_points("xy")], e.closed)
        elif t == "POLYLINE":
            # Meshes too: the walk takes every vertex record, face records
            # (at the origin) included.
            ocs = e.ocs() if e.is_2d_polyline else None
            pts = [ocs.to_wcs(v.dxf.location) if ocs else v.dxf.location for v in e.vertices]
            chain(m, pts, e.is_closed)
        elif t == "LEADER":
            chain(m, list(e.vertices), False)
        elif t == "CIRCLE":
            c = m.transform(e.ocs().to_wcs(e.dxf.center))
            rows.append(("circle", key(c.x), key(c.y), key(e.dxf.radius * uniform(m))))
        elif t == "ARC":
            ocs = e.ocs()
            c = m.transform(ocs.to_wcs(e.dxf.center))
            s = m.transform(ocs.to_wcs(e.start_point)) - c
            f = m.transform(ocs.to_wcs(e.end_point)) - c
            a0, a1 = math.atan2(s.y, s.x), math.atan2(f.y, f.x)
            if m.ux.cross(m.uy).z < 0:
                a0, a1 = a1, a0
            two = 2 * math.pi
            rows.append(("arc", key(c.x), key(c.y), key(e.dxf.radius * uniform(m)), key(a0 % two), key(a1 % two)))
        elif t == "ATTDEF" and depth > 0:
            skipped["ATTDEF of a block"] += 1  # the inserted ATTRIBs carry the values
        elif t in ("TEXT", "ATTDEF", "ATTRIB"):
            rows.append(("text", (e.dxf.tag if t == "ATTDEF" else e.dxf.text).strip()))
        elif t == "MTEXT":
            rows.append(("mtext", " ".join(e.plain_text().split())))
        elif t == "IMAGE":
            chain(m, list(e.boundary_path_wcs()), True)
        elif t == "SPLINE":
            skipped["spline"] += 1
        elif t == "INSERT":
            im = e.matrix44() * m
            walk(doc.blocks[e.dxf.name], im, doc, depth + 1)
            for a in e.attribs:
                rows.append(("text", a.dxf.text.strip()))
        elif t == "DIMENSION":
            b = e.dxf.get("geometry")
            if b and b in doc.blocks:
                walk(doc.blocks[b], Matrix44.translate(*Vec3(e.dxf.get("insert", (0, 0, 0)))) * m, doc, depth + 1)
        else:
            skipped[t] += 1


doc = ezdxf.readfile(sys.argv[1])
walk(doc.modelspace(), Matrix44(), doc)
for r in sorted(rows, key=repr):
    print(*r, sep="\t")
print("#", Counter(r[0] for r in rows), file=sys.stderr)
print("# given nothing:", dict(skipped), file=sys.stderr)
