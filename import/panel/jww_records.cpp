#include "import/panel/jww_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>
#include <vector>

#include "core/model/note_text_metrics.h"
#include "geometry/base/file_angles.h"
#include "import/panel/panel_entity_plane.h"

int PanelColorOfJww(int penColor) {
  switch (penColor) {
    case 1: return 7;
    case 3: return 2;
    case 4: return 5;
    case 5: return 4;
    case 6: return 3;
    case 7: return 12;
    case 8: return 11;
    default: return 0;
  }
}

int PanelStyleOfJww(int penStyle) {
  switch (penStyle) {
    case 2: case 9: return 2;
    case 3: case 4: return 1;
    case 5: case 6: return 3;
    case 7: case 8: return 4;
    default: return 0;
  }
}

std::string JwwLayerOf(const CDataHead& h) { return std::to_string(h.Layer); }

namespace {

constexpr double kDegree = 0.017453292519943295;  // pi / 180
constexpr double kTurn = 6.283185307179586;       // 2 pi

// A coordinate or length past a million kilometres is no drawing's: damage.
// Checked on the file's values and again where they are placed, so that
// nested scales cannot carry a point out there either.
constexpr double kMaxJwwLength = 1e12;

template <class... Values>
bool Lengths(Values... values) {
  return ((std::fabs(values) <= kMaxJwwLength) && ...);
}

bool Placed(const TDPoint& p) { return Lengths(p.X, p.Y); }

// An arc angle of either sign as the smaller and the larger end.
void Span(double start, double arc, double& a1, double& a2) {
  if (arc > 0) {
    a1 = start;
    a2 = start + arc;
  } else {
    a1 = start + arc;
    a2 = start;
  }
}

int Style(const CDataHead& h) { return PanelStyleOfJww(h.PenStyle); }
int Colour(const CDataHead& h) { return PanelColorOfJww(h.PenColor); }

// Each Put adds what it can and is false when the record holds a value no
// drawing has.

bool PutLine(TPanelStore& p, TDPoint a, TDPoint b, const JwwPlace& place, int style, int colour,
             const std::string& layer) {
  a = place.At(a.X, a.Y);
  b = place.At(b.X, b.Y);
  if (!Placed(a) || !Placed(b)) return false;
  p.AddLine(a.X, a.Y, b.X, b.Y, style, 1, colour, layer);
  return true;
}

bool Put(TPanelStore& p, const CDataSen& s, const JwwPlace& place, const std::string& layer) {
  if (!Lengths(s.StartX, s.StartY, s.EndX, s.EndY)) return false;
  if (!place.Identity()) return PutLine(p, {s.StartX, s.StartY}, {s.EndX, s.EndY}, place, Style(s), Colour(s), layer);
  // The main list's lines, most of a drawing, straight in.
  p.AddLine(s.StartX, s.StartY, s.EndX, s.EndY, Style(s), 1, Colour(s), layer);
  return true;
}

// A circle, arc or ellipse where a block reference puts it: a round one's
// angles (t0..t1) are angles, an ellipse's its parameters from the axis at
// `rotation`.
struct PlacedCurve {
  TDPoint c;
  bool round = true;
  double rotation = 0, a = 0, b = 0, t0 = 0, t1 = kTurn;
};

// A JWW record's curve where `place` puts it: its half axes rx and ry
// turned by `tilt`, from parameter a1 to a2, or all round when `whole`. A
// `round` one is given no tilt, its angles turned instead. Placed angles
// come into one turn, the start below the end. False for values no
// drawing has.
bool PlaceCurve(const JwwPlace& place, double cx, double cy, double rx, double ry, double tilt, double a1, double a2,
                bool round, bool whole, PlacedCurve& out) {
  out.c = place.At(cx, cy);
  if (!Placed(out.c)) return false;
  if (place.Shift()) {
    out.round = round;
    out.rotation = tilt;
    out.a = rx;
    out.b = ry;
    if (!whole) {
      out.t0 = a1;
      out.t1 = a2;
    }
    return true;
  }
  // Scaled, turned or mirrored: the image of the pair of half axes.
  const TDPoint u = place.Along(rx * std::cos(tilt), rx * std::sin(tilt));
  const TDPoint v = place.Along(-ry * std::sin(tilt), ry * std::cos(tilt));
  const PanelWorldCurve w = PanelCurveOfConjugates(out.c.X, out.c.Y, u.X, u.Y, v.X, v.Y, a1, a2);
  if (!Lengths(w.a, w.b)) return false;
  out.round = w.round;
  out.rotation = w.round ? 0 : w.rotation;
  out.a = w.a;
  out.b = w.b;
  if (!whole) {
    const ArcAngles turn = ArcInOneTurn(w.t0, w.t1, kTurn);
    out.t0 = turn.start;
    out.t1 = turn.end;
  }
  return true;
}

bool Put(TPanelStore& p, const CDataEnko& e, const JwwPlace& place, const std::string& layer) {
  if (!Lengths(e.CenterX, e.CenterY, e.Radius) || !IsFileAngle(e.StartAngle, kTurn) ||
      !IsFileAngle(e.ArcAngle, kTurn) || !IsFileAngle(e.TiltAngle, kTurn) || !IsFileScale(e.Flatness))
    return false;
  const int style = Style(e), colour = Colour(e);
  const bool round = e.Flatness == 1.0, circle = round && e.FullCircle != 0;
  double a1 = 0, a2 = kTurn, tilt = 0;
  if (round && !circle) {
    // A circular arc's tilt only turns its start.
    Span(e.StartAngle + e.TiltAngle, e.ArcAngle, a1, a2);
  } else if (!round) {
    // An ellipse's angles are measured in its own turned frame, whatever
    // its full-circle flag says.
    Span(e.StartAngle, e.ArcAngle, a1, a2);
    tilt = e.TiltAngle;
  }
  PlacedCurve w;
  if (!PlaceCurve(place, e.CenterX, e.CenterY, e.Radius, e.Radius * e.Flatness, tilt, a1, a2, round, circle, w))
    return false;
  if (!w.round)
    p.AddElps(w.c.X, w.c.Y, w.rotation, w.a, w.b, w.t0, w.t1, style, 1, colour, layer);
  else if (circle)
    p.AddCircle(w.c.X, w.c.Y, w.a, style, 1, colour, layer);
  else
    p.AddArc(w.c.X, w.c.Y, w.a, w.t0, w.t1, style, 1, colour, layer);
  return true;
}

bool Put(TPanelStore& p, const CDataTen& t, const JwwPlace& place, const std::string& layer) {
  const TDPoint at = place.At(t.X, t.Y);
  if (!Lengths(t.X, t.Y) || !Placed(at)) return false;
  p.AddPoint(at.X, at.Y, Colour(t), layer);
  return true;
}

bool Put(TPanelStore& p, const CDataMoji& m, const JwwPlace& place, const std::string& layer) {
  if (!Lengths(m.StartX, m.StartY, m.SizeX) || !IsFileAngle(m.Angle, 360)) return false;
  const double turn = m.Angle * kDegree;
  TDPoint at = place.At(m.StartX, m.StartY);
  if (!Placed(at)) return false;
  if (place.Shift()) {
    p.AddText(at.X, at.Y, turn, m.SizeX, Colour(m), m.Text, layer);
    return true;
  }
  // The text's direction and up as placed: the size follows the up, and a
  // mirror makes the text run back from its far end with its letters
  // upright, over the place the mirrored text covers.
  const TDPoint along = place.Along(std::cos(turn), std::sin(turn));
  const TDPoint up = place.Along(-std::sin(turn), std::cos(turn));
  const double upLength = std::hypot(up.X, up.Y);
  if (upLength == 0 || std::hypot(along.X, along.Y) == 0) return true;  // flattened to nothing
  const bool mirrored = along.X * up.Y - along.Y * up.X < 0;
  if (mirrored) {
    const double length = m.SizeX * jv::NoteTextLength(m.Text);
    at = {at.X + length * along.X, at.Y + length * along.Y};
  }
  const double angle = mirrored ? std::atan2(-along.Y, -along.X) : std::atan2(along.Y, along.X);
  const double height = m.SizeX * upLength;
  if (!Placed(at) || !Lengths(height)) return false;
  p.AddText(at.X, at.Y, angle, height, Colour(m), m.Text, layer);
  return true;
}

// Whether segments pq and rs cross at a point inside both.
bool Crossing(const TDPoint& p, const TDPoint& q, const TDPoint& r, const TDPoint& s) {
  const auto side = [](const TDPoint& a, const TDPoint& b, const TDPoint& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
  };
  const double d1 = side(p, q, r), d2 = side(p, q, s), d3 = side(r, s, p), d4 = side(r, s, q);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The distinct corners of a solid in the order they go round. A JWW solid
// keeps its corners as a DXF SOLID does, the last two swapped; a solid
// whose outline would cross itself so is taken in the order that does not.
std::vector<TDPoint> SolidOutline(const std::array<TDPoint, 4>& q) {
  std::vector<TDPoint> distinct;
  for (const TDPoint& c : {q[0], q[1], q[3], q[2]})
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  if (distinct.size() < 4) return distinct;
  for (const auto& o : {std::array{0, 1, 3, 2}, std::array{0, 1, 2, 3}, std::array{0, 2, 1, 3}}) {
    const TDPoint &a = q[o[0]], &b = q[o[1]], &c = q[o[2]], &d = q[o[3]];
    if (!Crossing(a, b, c, d) && !Crossing(b, c, d, a)) return {a, b, c, d};
  }
  return distinct;
}

// A solid of this pen style or above fills a circle or ellipse, or a part
// of one. In place of its four corners it holds its centre; its radius and
// flatness (the second half axis over the first); the tilt of its axis
// and its start angle; its sweep and what it fills (angles in radians).
constexpr uint8_t kCircleSolidStyle = 101;

// What a circle solid fills: 100 the whole disc, -1 the segment between
// its arc and chord, and a value from 0 up to 1 the band between its arc
// and the arc that share of the way out from the centre: 0 the sector, up
// to its radii, anything above a ring.
constexpr double kWholeDisc = 100, kSegment = -1;

bool PutCircleSolid(TPanelStore& p, const CDataSolid& s, const JwwPlace& place, const std::string& layer) {
  const auto& [cx, cy, radius, flatness, tilt, start, sweep, kind] = s.Corners;
  if (!Lengths(cx, cy, radius) || !IsFileScale(flatness) || !IsFileAngle(tilt, kTurn) || !IsFileAngle(start, kTurn) ||
      !IsFileAngle(sweep, kTurn) || !std::isfinite(kind))
    return false;
  const double rx = radius, ry = radius * flatness;
  TCircleSolid solid;
  if (kind == kSegment) {
    solid.Fill = TSolidFill::Segment;
  } else if (kind >= 0 && kind < 1) {
    // An inner edge at the centre, to the drawing's tolerance, is a sector.
    const bool sector = kind * std::min(rx, ry) < TPanelStore::kMinLength;
    solid.Fill = sector ? TSolidFill::Sector : TSolidFill::Ring;
    solid.Inner = sector ? 0 : kind;
  } else if (kind != kWholeDisc) {
    ++p.UnplacedCircleSolids;
    return true;
  }
  const bool whole = solid.Fill == TSolidFill::Whole;
  // What the file says fills nothing: no radius, or no sweep.
  if (!(rx >= TPanelStore::kMinLength) || !(ry >= TPanelStore::kMinLength) || (!whole && sweep == 0)) {
    ++p.UnplacedCircleSolids;
    return true;
  }
  // As a JWW arc or ellipse: a round one's tilt turns its start.
  const bool round = flatness == 1.0, allRound = whole || std::fabs(sweep) >= kTurn;
  double a1 = 0, a2 = kTurn;
  if (!allRound) Span(round ? start + tilt : start, sweep, a1, a2);
  PlacedCurve w;
  if (!PlaceCurve(place, cx, cy, rx, ry, round ? 0 : tilt, a1, a2, round, allRound, w)) return false;
  solid.Centre = w.c;
  solid.Rotation = w.rotation;
  solid.RadiusX = w.a;
  solid.RadiusY = w.b;
  solid.StartAngle = w.t0;
  solid.EndAngle = w.t1;
  p.AddCircleSolid(solid, Colour(s), layer);
  return true;
}

bool Put(TPanelStore& p, const CDataSolid& s, const JwwPlace& place, const std::string& layer) {
  if (s.PenStyle >= kCircleSolidStyle) return PutCircleSolid(p, s, place, layer);
  const auto& k = s.Corners;
  if (!Lengths(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7])) return false;
  std::array<TDPoint, 4> q;
  for (int i = 0; i < 4; ++i) {
    q[i] = place.At(k[2 * i], k[2 * i + 1]);
    if (!Placed(q[i])) return false;
  }
  const std::vector<TDPoint> o = SolidOutline(q);
  // A solid of three corners is a triangle; one of two a line; one of a
  // single point has nothing to draw.
  if (o.size() >= 3) {
    const TDPoint& last = o[o.size() - 1];
    p.AddSolid(o[0].X, o[0].Y, o[1].X, o[1].Y, o[2].X, o[2].Y, last.X, last.Y, Colour(s), layer);
  } else if (o.size() == 2) {
    p.AddLine(o[0].X, o[0].Y, o[1].X, o[1].Y, 0, 1, Colour(s), layer);
  }
  return true;
}

// An end mark of a dimension line. A marked point (pen style 100) is an
// arrowhead of the panel's size with its tip there: at an end of the line
// it points outward, and where the line runs on past it (a short
// dimension, arrows outside) inward. Any other point is a dot.
bool PutEndMark(TPanelStore& p, const CDataSen& line, const CDataTen& mark, const JwwPlace& place,
                const std::string& layer) {
  const double dx = line.EndX - line.StartX, dy = line.EndY - line.StartY, length = std::hypot(dx, dy);
  if (mark.PenStyle != 100 || !(length >= TPanelStore::kMinLength)) return Put(p, mark, place, layer);
  if (!Lengths(mark.X, mark.Y)) return false;
  const double ux = dx / length, uy = dy / length;
  const double t = (mark.X - line.StartX) * ux + (mark.Y - line.StartY) * uy;
  const double end = 1e-6 * std::max(1.0, length);
  const bool atEnd = t <= end || t >= length - end, nearStart = t < length / 2;
  // The arrow's shaft runs from the tip along b.
  const double sense = atEnd == nearStart ? 1 : -1;
  const double bx = sense * ux, by = sense * uy;
  const TPanelDimSizes& size = p.DimSizes();
  const TDPoint tip{mark.X, mark.Y};
  const TDPoint base{tip.X + size.ArrowLength * bx, tip.Y + size.ArrowLength * by};
  const TDPoint side{-by * size.ArrowHalfWidth, bx * size.ArrowHalfWidth};
  const int colour = Colour(mark);
  return PutLine(p, tip, {base.X + side.X, base.Y + side.Y}, place, 0, colour, layer) &&
         PutLine(p, tip, {base.X - side.X, base.Y - side.Y}, place, 0, colour, layer);
}

// A dimension's own line and text; from version 420 in SXF mode also its
// extension lines and end marks (otherwise those are records of their
// own). Its two reference points are where the extension lines start and
// are not drawn.
bool Put(TPanelStore& p, const CDataSunpou& dim, const JwwPlace& place, const std::string& layer) {
  bool sound = Put(p, dim.Line, place, layer);
  sound = Put(p, dim.Text, place, layer) && sound;
  if (dim.Mode == 0) return sound;
  for (const CDataSen& l : dim.Lines) sound = Put(p, l, place, layer) && sound;
  for (int k = 0; k < 2; ++k) sound = PutEndMark(p, dim.Line, dim.Points[k], place, layer) && sound;
  return sound;
}

template <class Record>
void Counted(TPanelStore& p, const Record& r, const JwwPlace& place, const std::string& layer, const char* kind) {
  if (!Put(p, r, place, layer)) ++p.LeftOut[kind];
}

}  // namespace

JwwPlace JwwPlace::Then(const CDataBlock& r) const {
  // Values: insertion x, y, scale x, scale y, turn (radians).
  const double x = r.Values[0], y = r.Values[1], sx = r.Values[2], sy = r.Values[3];
  const double cs = std::cos(r.Values[4]), sn = std::sin(r.Values[4]);
  const double la = sx * cs, lb = -sy * sn, lc = sx * sn, ld = sy * cs;
  const TDPoint to = At(x, y);
  return {a * la + b * lc, a * lb + b * ld, c * la + d * lc, c * lb + d * ld, to.X, to.Y};
}

bool IsSoundReference(const CDataBlock& r) {
  return Lengths(r.Values[0], r.Values[1]) && IsFileScale(r.Values[2]) && IsFileScale(r.Values[3]) &&
         IsFileAngle(r.Values[4], kTurn);
}

jv::CopyWeight JwwCopyWeight(const TJWWBlockList::Entry& entry) {
  if (const auto* text = std::get_if<CDataMoji>(&entry)) return {1, static_cast<int64_t>(text->Text.size())};
  // A dimension's line and text; in SXF mode its two extension lines and
  // two end marks of up to two strokes besides.
  if (const auto* dim = std::get_if<CDataSunpou>(&entry))
    return {dim->Mode == 0 ? 2 : 8, static_cast<int64_t>(dim->Text.Text.size())};
  // A nested reference makes nothing itself: its entries weigh.
  if (std::holds_alternative<CDataBlock>(entry)) return {};
  return {1, 0};
}

void AddJwwRecord(TPanelStore& p, const CDataSen& r, const JwwPlace& place, const std::string& layer) {
  Counted(p, r, place, layer, "LINE");
}
void AddJwwRecord(TPanelStore& p, const CDataEnko& r, const JwwPlace& place, const std::string& layer) {
  Counted(p, r, place, layer, "ARC");
}
void AddJwwRecord(TPanelStore& p, const CDataTen& r, const JwwPlace& place, const std::string& layer) {
  Counted(p, r, place, layer, "POINT");
}
void AddJwwRecord(TPanelStore& p, const CDataMoji& r, const JwwPlace& place, const std::string& layer) {
  Counted(p, r, place, layer, "TEXT");
}
void AddJwwRecord(TPanelStore& p, const CDataSolid& r, const JwwPlace& place, const std::string& layer) {
  Counted(p, r, place, layer, "SOLID");
}
void AddJwwRecord(TPanelStore& p, const CDataSunpou& r, const JwwPlace& place, const std::string& layer) {
  Counted(p, r, place, layer, "DIMENSION");
}
