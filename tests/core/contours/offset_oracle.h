// An offset made another way, to judge the contour offset by: the region
// at the distance or more from every wall of an outline, on the side offset
// to, as Clipper makes it from dense polygons (what the outline holds,
// less or plus the union of a round buffer about its walls), in parts; and
// the table of random outlines the offset is judged on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <polyclipping/clipper.hpp>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_measures.h"
#include "core/contours/random_outlines.h"

namespace jv::test {

// Clipper works on integers: a hundred-thousandth of a millimetre.
constexpr double kScale = 1e5;
// The polygons leave the curves by no more than this.
constexpr double kChordError = 5e-5;
// Parts of the oracle's region this small are slivers of its polygons.
constexpr double kSliverArea = 1e-3;

struct OracleOutline {
  std::string name;
  std::vector<tgContour> entries;  // counter-clockwise
  uint64_t seed;
  bool lens = false;
  std::vector<double> distances = {0.7, 3, 5, 8};
  // Neighbours cross more steeply than in a lens: the outline crosses
  // itself, and the roads that ask refuse it.
  bool crosses = false;
};
inline void PrintTo(const OracleOutline& o, std::ostream* os) { *os << o.name; }

// The entry moved by `shift` and rounded as a file of six decimals holds
// it: its points, its centre and radius, and its angles in degrees.
inline tgContour RoundedFar(tgContour e, Pt shift) {
  const auto six = [](double v) { return std::round(v * 1e6) / 1e6; };
  if (e.IsLine()) return Line(six(e.X1() + shift.x), six(e.Y1() + shift.y), six(e.X2() + shift.x), six(e.Y2() + shift.y));
  const auto degrees = [&](double a) { return six(a * 180 / kPi) * kPi / 180; };
  tgContour r = e;
  r.CX() = six(e.CX() + shift.x), r.CY() = six(e.CY() + shift.y), r.R() = six(e.R());
  r.StartAngle() = degrees(e.StartAngle()), r.EndAngle() = degrees(e.EndAngle());
  return r;
}

inline std::vector<OracleOutline> OracleOutlines() {
  Random rng(0x6f7261636c653132ull);
  std::vector<OracleOutline> out;
  const struct {
    const char* name;
    std::vector<Edge> (*make)(Random&);
    int count;
    bool lens;  // only outlines with neighbours crossing short of their point
  } kinds[] = {{"tips", Tips, 24, false}, {"lens", Tips, 12, true},      {"star", Star, 12, false},
               {"neck", Neck, 12, false}, {"notch", Notched, 12, false}, {"dent", Dented, 12, false}};
  for (const auto& kind : kinds) {
    for (int k = 0, tries = 0; k < kind.count && tries < 20000; ++tries) {
      std::vector<tgContour> c = Entries(kind.make(rng));
      c = PlacedAtRandom(std::move(c), rng);
      const std::vector<Pt> p = Polygon(c, 0.5);
      if (Winding(p, {1e4, 1e4}) != 0) continue;
      double twiceArea = 0;
      for (size_t i = 0; i < p.size(); ++i)
        twiceArea += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
      const Crossings x = CrossingsOf(c);
      if (twiceArea <= 0 || x.others || x.lens != kind.lens) continue;
      out.push_back({std::string(kind.name) + "_" + std::to_string(k), c, static_cast<uint64_t>(rng.Next() * 0x1p53),
                     x.lens, {0.7, 3, 5, 8}, x.steep});
      ++k;
    }
  }
  // Half of the lenses far from the origin, as a file of six decimals holds
  // them: their ends meet within the rounding only.
  for (int k = 0; k < 6; ++k) {
    OracleOutline far = out[24 + k];
    far.name = "far_" + std::to_string(k);
    for (tgContour& e : far.entries) e = RoundedFar(e, {6000, -3000});
    out.push_back(far);
  }
  return out;
}

// The drawings that showed the offset's faults (shared/cases/offset), as
// their files hold them: lines (x1, y1, x2, y2) and arcs (cx, cy, r and
// the angles in degrees, counter-clockwise).
struct CaseElement {
  bool arc;
  double v[5];
};
inline std::vector<tgContour> CaseLoop(std::initializer_list<CaseElement> elements) {
  std::vector<tgContour> loose;
  for (const CaseElement& e : elements)
    loose.push_back(e.arc ? ArcEntry(e.v[0], e.v[1], e.v[2], e.v[3] * kPi / 180, e.v[4] * kPi / 180)
                          : Line(e.v[0], e.v[1], e.v[2], e.v[3]));
  return ClosedLoopOf(loose);
}

inline std::vector<OracleOutline> CaseOutlines() {
  return {
      // five arcs and three lines: at the tip near (-1.7, 38) the line
      // crosses the arc again 0.39 before their common end
      {"star_tips",
       CaseLoop({{true, {26.872920593, 5.271089017, 13.413024564, -34.554962025, 124.301713219}},
                 {false, {19.314000539, 16.351339717, -1.739197803, 37.951753014}},
                 {true, {-11.368496314, 28.291734171, 13.639624403, -123.256746292, 45.091249673}},
                 {true, {-29.402316519, 9.271516203, 13.014080505, 35.809680504, -131.279773131}},
                 {true, {-28.453709026, -8.161027976, 12.225665179, 141.248979448, -41.833640518}},
                 {false, {-19.344555096, -16.315180522, 1.362895790, -37.967128952}},
                 {true, {12.865556835, -29.561250614, 14.246754078, 64.461267557, -143.841530199}},
                 {false, {19.007633892, -16.706489193, 37.919652546, -2.336732030}}}),
       1,
       true,
       {2, 5, 8}},
      // a line and five arcs: two arcs meeting at a notch cross again 2.1
      // before it
      {"star_notches",
       CaseLoop({{false, {50.343977437, 3.230966854, 13.119553717, 19.007992778}},
                 {true, {-4.194257810, 33.526848989, 22.595691077, 151.351262625, -39.982213609}},
                 {true, {-19.903462856, 22.362033478, 22.380591138, 100.608540796, -98.198676357}},
                 {true, {-23.312480270, -22.216466673, 22.427703055, -90.461018590, 89.444578377}},
                 {true, {-5.964332573, -31.773136551, 21.746190953, -143.712175126, 33.815804525}},
                 {true, {31.761686870, -9.118543934, 22.311699608, -151.774101553, 33.607414455}}}),
       2,
       true,
       {2, 5, 8}},
      // nine arcs and lines with a V dent; two arcs cross again 0.65 short
      // of their common end
      {"dented",
       CaseLoop({{true, {28.595458135, 36.161034081, 8.585973846, -15.897702130, 152.770666174}},
                 {true, {15.992099198, 43.265821205, 5.897300265, -32.587938068, 132.572355640}},
                 {true, {-1.275341230, 42.647245549, 14.174490364, -166.643442314, 20.489106009}},
                 {false, {-15.066430233, 39.372792743, -35.462250481, 4.054593191}},
                 {false, {-35.462250481, 4.054593191, -19.824594271, -49.962935793}},
                 {false, {-19.824594271, -49.962935793, -1.618491340, -35.215715351}},
                 {false, {-1.618491340, -35.215715351, 4.638194656, -55.035244076}},
                 {false, {4.638194656, -55.035244076, 36.001441296, -10.507582416}},
                 {true, {38.842757005, 11.604371146, 22.293756195, -97.322201359, 95.120464381}}}),
       3,
       true,
       {2, 5, 8}},
      // lobes of radius 12 and 8 joined by a neck 6 wide
      {"dumbbell_neck6",
       CaseLoop({{true, {-18, 0, 12, 14.477512186, 345.522487814}},
                 {true, {18, 0, 8, 202.024312837, 517.975687163}},
                 {false, {-6.381049961, -3, 10.583801513, -3}},
                 {false, {-6.381049961, 3, 10.583801513, 3}}}),
       4,
       false,
       {2, 5, 7}},
  };
}

// ---- the oracle --------------------------------------------------------------

inline ClipperLib::IntPoint Scaled(Pt p) {
  return {static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
          static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))};
}

// An entry as a polyline within kChordError of it.
inline ClipperLib::Path EntryPolyline(const tgContour& e) {
  int n = 1;
  if (e.IsArc()) n = std::max(2, static_cast<int>(std::ceil(Sweep(e) / (2 * std::sqrt(2 * kChordError / e.R())))));
  ClipperLib::Path path;
  for (int k = 0; k <= n; ++k) path.push_back(Scaled(PointAlong(e, static_cast<double>(k) / n)));
  return path;
}

inline double PathArea(const ClipperLib::Path& p) { return std::abs(ClipperLib::Area(p)) / (kScale * kScale); }

// A part of the region at the distance: its outline and the area it holds.
struct Part {
  ClipperLib::Path outer;
  double area = 0;
};

// The parts of the region at the distance or more from every wall on the
// offset side: inside, what the outline holds less the band about the
// walls; outside, the holes the two leave, and the whole that they hold
// (first).
inline std::vector<Part> OracleParts(const std::vector<tgContour>& walls, bool inside, double d) {
  ClipperLib::Path outline;
  for (const tgContour& e : walls) {
    ClipperLib::Path p = EntryPolyline(e);
    outline.insert(outline.end(), p.begin(), p.end() - 1);
  }
  ClipperLib::ClipperOffset buffer;
  buffer.ArcTolerance = kChordError * kScale;
  buffer.AddPath(outline, ClipperLib::jtRound, ClipperLib::etClosedLine);
  ClipperLib::Paths band;
  buffer.Execute(band, d * kScale);
  ClipperLib::Clipper clip;
  clip.AddPath(outline, ClipperLib::ptSubject, true);
  clip.AddPaths(band, ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  // The outline holds what it runs round counter-clockwise: a lens of it
  // that turns the other way holds nothing.
  clip.Execute(inside ? ClipperLib::ctDifference : ClipperLib::ctUnion, tree,
               inside ? ClipperLib::pftPositive : ClipperLib::pftNegative, ClipperLib::pftNonZero);
  std::vector<Part> parts;
  for (ClipperLib::PolyNode* outer : tree.Childs) {
    if (inside) {
      Part part{outer->Contour, PathArea(outer->Contour)};
      for (ClipperLib::PolyNode* hole : outer->Childs) part.area -= PathArea(hole->Contour);
      parts.push_back(part);
    } else {
      parts.insert(parts.begin(), Part{outer->Contour, PathArea(outer->Contour)});
      for (ClipperLib::PolyNode* hole : outer->Childs) parts.push_back({hole->Contour, PathArea(hole->Contour)});
    }
  }
  std::erase_if(parts, [](const Part& p) { return p.area < kSliverArea; });
  return parts;
}

// ---- measures of a result ------------------------------------------------------

// The area the closed path holds, from the exact curves (Green's formula),
// taken about the path's own start: about a far origin the rounding of a
// read-back path's ends (a few 1e-6) would count times the distance.
inline double LoopArea(const std::vector<tgContour>& path) {
  if (path.empty()) return 0;
  const Pt o = PointAlong(path[0], 0);
  double twice = 0;
  for (const tgContour& e : path) {
    if (e.IsLine()) {
      twice += (e.X1() - o.x) * (e.Y2() - o.y) - (e.X2() - o.x) * (e.Y1() - o.y);
      continue;
    }
    const double a = e.StartAngle(), b = e.EndAngle(), r = e.R(), cx = e.CX() - o.x, cy = e.CY() - o.y;
    const double ccw = r * cx * (std::sin(b) - std::sin(a)) + r * r * (b - a) + r * cy * (std::cos(a) - std::cos(b));
    twice += e.Kind == kContourCounterClockwise ? ccw : -ccw;
  }
  return std::abs(twice) / 2;
}

inline double PathLength(const std::vector<tgContour>& path) {
  double length = 0;
  for (const tgContour& e : path) length += Length(e);
  return length;
}

// Whether the path crosses itself: its pieces every 0.05 mm, neighbours
// apart.
inline bool CrossesItself(const std::vector<tgContour>& path) {
  bool crosses = false;
  ForEachCrossing(TaggedPolygon(path, 0.05), [&](size_t, size_t) { crosses = true; });
  return crosses;
}

// The part of the oracle that holds the path: the one about a point just
// beside it on the side it holds.
inline int PartHolding(const std::vector<Part>& parts, const std::vector<tgContour>& path, bool inside) {
  if (!inside) return 0;
  // Just beside the middle of its longest entry, on the side it holds (the
  // left: inside, the path runs as the contour does).
  const tgContour& e = *std::max_element(path.begin(), path.end(),
                                         [](const tgContour& a, const tgContour& b) { return Length(a) < Length(b); });
  const Pt p = PointAlong(e, 0.5), t = Tangent(e, 0.5);
  const Pt q{p.x - 0.01 * t.y, p.y + 0.01 * t.x};
  for (size_t k = 0; k < parts.size(); ++k)
    if (ClipperLib::PointInPolygon(Scaled(q), parts[k].outer) != 0) return static_cast<int>(k);
  return -1;
}

}  // namespace jv::test
