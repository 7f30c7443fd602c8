// Outlines of wide polyline segments: one quadrilateral per straight
// segment, mitred against wide neighbours, and one per arc step.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

// Neighbours meeting at a sharper angle than this keep square ends.
constexpr double kMitreAngle = 29;

// Full widths at the two ends of a segment; Offset and ArcRun do the halving.
struct Widths {
  double start, end;
};

// Works on one polyline for the length of one DoArrows call. Segments must come in order, because
// c only helps Search when it moves along s with them. Each quadrilateral is four consecutive
// points in out.
struct Outline {
  TcdDXFPolyline& pl;
  const std::vector<TFPoint>& s;  // points the arc pieces follow
  int stride;
  int steps;  // arc steps of a bulged segment
  int c = 0;  // running index into s
  std::vector<TFPoint>& out;

  // A constant width hides the widths of the vertices, here as in WidthsOf.
  bool HasWidth(const TcdDXFVertex* v) const {
    return pl.ConstantWidth != 0 || v->StartWidth != 0 || v->EndWidth != 0;
  }
  Widths WidthsOf(const TcdDXFVertex* v) const {
    if (pl.ConstantWidth != 0) return {pl.ConstantWidth, pl.ConstantWidth};
    return {v->StartWidth, v->EndWidth};
  }
  TFPoint Ext(TFPoint p) const {
    if (IsExtruded(pl.Extrusion)) DoExtrusion(p, pl.Extrusion);
    return p;
  }
  // Coincident points give a zero vector instead of a division by zero, and Offset then leaves its
  // point where it is.
  static TFPoint Direction(const TFPoint& a, const TFPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    return len == 0 ? TFPoint{dx, dy, 0} : TFPoint{dx / len, dy / len, 0};
  }
  static double Degrees(const TFPoint& a, const TFPoint& b) {
    return Degree(std::atan2(b.Y - a.Y, b.X - a.X));
  }
  // p moved by half of width x along the left normal of dir.
  TFPoint Offset(const TFPoint& p, const TFPoint& dir, double x) const {
    // Direction (1, 0) and x = 4 move the point 2 up; a negative x gives the right-hand side. The
    // shift is made in the polyline's own plane, so the extrusion has to come after it.
    return Ext({p.X - x / 2 * dir.Y, p.Y + x / 2 * dir.X, p.Z});
  }
  // The first index from c whose point is p; a closed outline may wrap
  // to its first point.
  int Search(const TFPoint& point) const {
    // Vertices are stored before extrusion, so the point is extruded before it is compared with s.
    const TFPoint p = Ext(point);
    for (size_t k = static_cast<size_t>(std::max(c, 0)); k < s.size(); ++k)
      if (!PointsDiffer(s[k], p)) return static_cast<int>(k);
    if (pl.GetClosed() && !s.empty() && !PointsDiffer(s[0], p)) return 0;
    return -1;
  }

  void ArcRun(int i, const TcdDXFVertex* v, const TcdDXFVertex* w, const Widths& wd) {
    // Straight does not move c, and a failed search leaves it at -1. Raising it to the segment
    // number covers both.
    if (c < i) c = i;
    // Both searches start from the same c, so c may change only after the second one.
    const int j2 = Search(w->Point);
    const int j1 = Search(v->Point);
    c = j1;
    if (j1 < 0 || j2 < 0) return;
    const TFPoint centre = BulgeCentre(v->Point, w->Point, v->Bulge);
    const double h = DistanceF(s[j1], s[j2]) / 2;
    // Half widths are capped at half the distance between the end points: with ends 6 apart, a
    // width of 10 gives 3, not 5.
    const double hs = std::min(wd.start / 2, h), he = std::min(wd.end / 2, h);
    // The half width reaches he after steps - 2 steps. From 1 to 3 with steps 18, d is 2 / 16 =
    // 0.125: the first piece runs from 1 to 1.125 and the sixteenth ends at 3.
    const double d = (he - hs) / (steps - 2);
    int k = j1;
    // A start point that stands twice in a row would give a piece without length, so the run
    // begins at the second one.
    if (k + 1 < static_cast<int>(s.size()) && !PointsDiffer(s[k], s[k + 1])) ++k;
    // With stride 2 the points are taken in pairs, one per dash, and the gap between two pairs
    // stays empty.
    for (; k <= j2 - 1; k += stride) {
      const double w1 = hs + (k - c) * d, w2 = hs + (k - c + 1) * d;
      // The offsets lie along the radius through each point. Neighbouring pieces therefore share
      // the same two corners at a common point when the stride is 1.
      const double a1 = std::atan2(s[k].Y - centre.Y, s[k].X - centre.X);
      const double a2 = std::atan2(s[k + 1].Y - centre.Y, s[k + 1].X - centre.X);
      const TFPoint o1{w1 * std::cos(a1), w1 * std::sin(a1), 0};
      const TFPoint o2{w2 * std::cos(a2), w2 * std::sin(a2), 0};
      const TFPoint& q1 = s[k];
      const TFPoint& q2 = s[k + 1];
      out.push_back({q1.X + o1.X, q1.Y + o1.Y, q1.Z});
      out.push_back({q1.X - o1.X, q1.Y - o1.Y, q1.Z});
      out.push_back({q2.X - o2.X, q2.Y - o2.Y, q2.Z});
      out.push_back({q2.X + o2.X, q2.Y + o2.Y, q2.Z});
    }
    // The end of this arc is where the search for the next segment begins.
    c = j2;
  }

  // Where the infinite lines a1-a2 and b1-b2 meet, else Fallback.
  static TFPoint Meet(const TFPoint& a1, const TFPoint& a2, const TFPoint& b1, const TFPoint& b2,
                      const TFPoint& Fallback) {
    // Lines that are parallel, or so nearly parallel that the result is not finite, keep the
    // square corner. The height comes from Fallback in both cases.
    TIntersectionMode mode;
    const TFPoint p = GetIntersectingPoint({a1, a2}, {b1, b2}, mode);
    return mode == TIntersectionMode::imPoint && std::isfinite(p.X) && std::isfinite(p.Y)
               ? TFPoint{p.X, p.Y, Fallback.Z}
               : Fallback;
  }

  // A wide straight neighbour that shares a corner with this segment.
  bool Joins(const TcdDXFVertex* n, const TFPoint& at) const {
    // A neighbour without length has no direction to mitre against.
    return n->Bulge == 0 && HasWidth(n) && PointsDiffer(n->Point, at);
  }

  // The corners go round the quadrilateral: start right, start left, end left, end right. They
  // begin as square ends, and Meet then moves those at a joint.
  void Straight(int i, const TcdDXFVertex* v, const TcdDXFVertex* w, const Widths& wd) {
    const int count = static_cast<int>(pl.Vertexes.size());
    const TFPoint &pv = v->Point, &pw = w->Point;
    const TFPoint dir = Direction(pv, pw);
    TFPoint c1 = Offset(pv, dir, -wd.start), c2 = Offset(pv, dir, wd.start);
    TFPoint c3 = Offset(pw, dir, wd.end), c4 = Offset(pw, dir, -wd.end);
    // Offset has extruded the corners already, so extruded outlines keep their square ends.
    if (!IsExtruded(pl.Extrusion)) {
      const TcdDXFVertex* prev = i >= 1 ? pl.GetVertex(i - 1)
                                        : (pl.GetClosed() ? pl.GetVertex(count - 1) : nullptr);
      // Both angles are taken from the shared vertex: 180 apart is straight on, 0 is folded back.
      // At 10 degrees the edges would meet far beyond the vertex, so the ends stay square.
      if (prev && Joins(prev, pv) && std::fabs(Degrees(pv, prev->Point) - Degrees(pv, pw)) >= kMitreAngle) {
        const Widths pw_ = WidthsOf(prev);
        const TFPoint pd = Direction(prev->Point, pv);
        // Going (0,0) to (10,0) to (10,10) with width 2, the right edges y = -1 and x = 11 meet at
        // (11,-1), and the left edges y = 1 and x = 9 at (9,1).
        c1 = Meet(Offset(prev->Point, pd, -pw_.start), Offset(pv, pd, -pw_.end), c1, c4, c1);
        c2 = Meet(Offset(prev->Point, pd, pw_.start), Offset(pv, pd, pw_.end),
                  Offset(pv, dir, wd.start), Offset(pw, dir, wd.end), c2);
      }
      // The following segment runs from w to this vertex, so its widths and bulge are those of w.
      // In a closed polyline of 4, segment 3 takes vertex 5 % 4 = 1.
      const int after = i + 2;
      const TcdDXFVertex* next =
          after < count ? pl.GetVertex(after) : (pl.GetClosed() ? pl.GetVertex(after % count) : nullptr);
      if (next && w->Bulge == 0 && HasWidth(w) && PointsDiffer(next->Point, pw) &&
          std::fabs(Degrees(pw, next->Point) - Degrees(pw, pv)) >= kMitreAngle) {
        const Widths nw = WidthsOf(w);
        const TFPoint nd = Direction(pw, next->Point);
        // The edges are built again from the square start, since c1 and c2 may have been moved to
        // a joint by now.
        const TFPoint left1 = Offset(pv, dir, wd.start), right1 = Offset(pv, dir, -wd.start);
        c3 = Meet(left1, c3, Offset(pw, nd, nw.start), Offset(next->Point, nd, nw.end), c3);
        c4 = Meet(right1, c4, Offset(pw, nd, -nw.start), Offset(next->Point, nd, -nw.end), c4);
      }
    }
    for (const TFPoint& p : {c1, c2, c3, c4}) out.push_back(p);
  }
};

}  // namespace

// Settles ConstantWidth first, because HasWidth and WidthsOf read it, then collects the outline
// segment by segment. WideOutline stays null when no segment has a width.
void TcdDXFPolyline::DoArrows() {
  WideOutline.reset();
  const bool dashed = DottedList && !DottedList->empty();
  const std::vector<TFPoint>& source = dashed ? *DottedList : PolyPoints;
  const int count = static_cast<int>(Vertexes.size());
  if (count > 0 && GetVertex(0)->StartWidth > 0) {
    bool equal = true;
    int compared = 0;
    float width = 0;
    for (int i = 0; i <= count - 2; ++i) {
      const TcdDXFVertex* v = GetVertex(i);
      // One differing width keeps the widths per vertex. Segments 2-2 and 2-2 set ConstantWidth to
      // 2, while 2-2 and 2-3 leave it as it was.
      if (v->StartWidth != v->EndWidth || (i > 0 && v->StartWidth != GetVertex(i - 1)->StartWidth)) {
        equal = false;
        break;
      }
      ++compared;
      width = v->StartWidth;
    }
    if (equal && compared > 0) ConstantWidth = width;
  } else if (ConstantWidth == 0) {
    // The polyline's own start width counts only when neither the first vertex nor a constant
    // width gives one.
    ConstantWidth = StartWidth;
  }
  std::vector<TFPoint> out;
  Outline o{*this, source, dashed ? 2 : 1, PartsInCircle() + 1, 0, out};
  bool wide = false;
  // A closed polyline has one segment more, from the last vertex back to vertex 0 by way of the
  // modulo below.
  const int last = GetClosed() ? count - 1 : count - 2;
  for (int i = 0; i <= last; ++i) {
    const TcdDXFVertex* v = GetVertex(i);
    const TcdDXFVertex* w = GetVertex((i + 1) % count);
    if (!o.HasWidth(v)) continue;
    // Set before the length is looked at, so a wide segment without length still yields an
    // outline, if an empty one.
    wide = true;
    if (v->Bulge != 0)
      o.ArcRun(i, v, w, o.WidthsOf(v));
    else if (PointsDiffer(v->Point, w->Point))
      o.Straight(i, v, w, o.WidthsOf(v));
  }
  if (wide) WideOutline = std::make_unique<std::vector<TFPoint>>(std::move(out));
}

}  // namespace jv::dwg
