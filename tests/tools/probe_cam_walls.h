#pragma once
// Machining programs measured against the walls they were made for: the
// outlines as DXF drawings placed anywhere, and the area a round tool sweeps
// along the cutting moves against the area it can reach inside the walls
// (every point within the tool radius of a tool centre that keeps the
// radius from every wall), both as Clipper makes them from dense polygons.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cam/commands/pocket_reach.h"
#include "tests/outline_families.h"

namespace cam_walls {

using pocket_reach::P2;

// The outline moved by `at` as a DXF drawing: lines, counter-clockwise arcs
// in degrees, circles; seventeen digits, so that far from the origin the
// ends still meet within the chaining's tolerance.
inline std::string OutlineDxf(const std::vector<outline_families::Outline>& outlines,
                              const std::vector<P2>& places) {
  std::ostringstream dxf;
  dxf.precision(17);
  dxf << "0\nSECTION\n2\nENTITIES\n";
  for (size_t k = 0; k < outlines.size(); ++k)
    for (const outline_families::Loop& loop : outlines[k].loops)
      for (const outline_families::Piece& p : loop) {
        const pocket_reach::Wall w = p.AsWall();
        const P2 at = places[k];
        if (!p.arc)
          dxf << "0\nLINE\n8\n0\n10\n" << p.a.x + at.x << "\n20\n" << p.a.y + at.y << "\n11\n" << p.b.x + at.x
              << "\n21\n" << p.b.y + at.y << "\n";
        else if (w.sweep >= 2 * outline_families::kPi)
          dxf << "0\nCIRCLE\n8\n0\n10\n" << p.c.x + at.x << "\n20\n" << p.c.y + at.y << "\n40\n" << p.r << "\n";
        else
          dxf << "0\nARC\n8\n0\n10\n" << p.c.x + at.x << "\n20\n" << p.c.y + at.y << "\n40\n" << p.r << "\n50\n"
              << w.a0 * 180 / outline_families::kPi << "\n51\n"
              << (w.a0 + w.sweep) * 180 / outline_families::kPi << "\n";
      }
  dxf << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

// Clipper works on integers: a ten-thousandth of a millimetre about the
// outline's own origin, so that a place far out loses nothing.
class Frame {
 public:
  explicit Frame(P2 origin) : origin_(origin) {}
  static constexpr double kScale = 1e4;
  ClipperLib::IntPoint At(P2 p) const {
    return {ClipperLib::cInt(std::llround((p.x - origin_.x) * kScale)),
            ClipperLib::cInt(std::llround((p.y - origin_.y) * kScale))};
  }

 private:
  P2 origin_;
};

inline double Area(const ClipperLib::Paths& paths) {
  double twice = 0;
  for (const ClipperLib::Path& p : paths) twice += ClipperLib::Area(p);
  return twice / (Frame::kScale * Frame::kScale);
}

// The pieces of a loop one after the other, each turned to start where the
// one before ends: a drawing lists them in any order and either way.
inline outline_families::Loop Chained(outline_families::Loop loop) {
  const auto near = [](P2 a, P2 b) { return pocket_reach::Dist(a, b) < 1e-3; };
  for (size_t i = 1; i < loop.size(); ++i)
    for (size_t j = i; j < loop.size(); ++j) {
      outline_families::Piece& p = loop[j];
      if (near(p.b, loop[i - 1].b)) {
        std::swap(p.a, p.b);
        p.from += p.sweep, p.sweep = -p.sweep;
      }
      if (near(p.a, loop[i - 1].b)) {
        std::swap(loop[i], loop[j]);
        break;
      }
    }
  return loop;
}

// The walls' loops as polygons through points at most 0.1 apart, moved by
// `at`, seen from the frame.
inline ClipperLib::Paths Loops(const outline_families::Outline& o, P2 at, const Frame& f) {
  ClipperLib::Paths loops;
  for (const outline_families::Loop& loop : o.loops) {
    ClipperLib::Path path;
    for (const outline_families::Piece& p : Chained(loop)) {
      if (!p.arc) {
        path.push_back(f.At({p.a.x + at.x, p.a.y + at.y}));
        continue;
      }
      // From the piece's start along its own way round.
      const int n = std::max(8, int(std::ceil(std::fabs(p.sweep) * p.r / 0.1)));
      for (int i = 0; i < n; ++i) {
        const double a = p.from + p.sweep * i / n;
        path.push_back(f.At({p.c.x + p.r * std::cos(a) + at.x, p.c.y + p.r * std::sin(a) + at.y}));
      }
    }
    loops.push_back(path);
  }
  return loops;
}

// The inside of the walls: in an odd number of their loops.
inline ClipperLib::Paths Inside(const ClipperLib::Paths& loops) {
  ClipperLib::Clipper c;
  c.AddPaths(loops, ClipperLib::ptSubject, true);
  ClipperLib::Paths out;
  c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  return out;
}

inline ClipperLib::Paths Offset(const ClipperLib::Paths& region, double by, ClipperLib::EndType end) {
  ClipperLib::ClipperOffset o;
  o.ArcTolerance = 0.001 * Frame::kScale;
  o.AddPaths(region, ClipperLib::jtRound, end);
  ClipperLib::Paths out;
  o.Execute(out, by * Frame::kScale);
  return out;
}

// What a round tool of the radius can reach inside: the inside shrunk by
// the radius and grown again.
inline ClipperLib::Paths Reach(const ClipperLib::Paths& inside, double radius) {
  return Offset(Offset(inside, -radius, ClipperLib::etClosedPolygon), radius, ClipperLib::etClosedPolygon);
}

inline ClipperLib::Paths Clip(ClipperLib::ClipType how, const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
  ClipperLib::Clipper c;
  c.AddPaths(a, ClipperLib::ptSubject, true);
  c.AddPaths(b, ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  c.Execute(how, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return out;
}

// The area the tool sweeps along the cuts (arcs in chords a thousandth
// deep at most). The strokes of a few moves in a row are made together and
// then joined two by two: the overlapping strokes of a whole program in one
// offset took Clipper several times as long, most of it finding crossings
// among all their edges at once.
inline ClipperLib::Paths Swept(const std::vector<pocket_reach::Cut>& cuts, double radius, const Frame& f) {
  constexpr size_t kMovesPerStroke = 4;
  std::vector<ClipperLib::Paths> parts;
  for (size_t first = 0; first < cuts.size(); first += kMovesPerStroke) {
    ClipperLib::Paths chords;
    for (size_t k = first; k < std::min(cuts.size(), first + kMovesPerStroke); ++k) {
      ClipperLib::Path path;
      cuts[k].Chords([&](P2 a, P2 b) {
        if (path.empty()) path.push_back(f.At(a));
        path.push_back(f.At(b));
      });
      chords.push_back(path);
    }
    parts.push_back(Offset(chords, radius, ClipperLib::etOpenRound));
  }
  for (size_t step = 1; step < parts.size(); step *= 2)
    for (size_t k = 0; k + step < parts.size(); k += 2 * step) parts[k] = Clip(ClipperLib::ctUnion, parts[k], parts[k + step]);
  return parts.empty() ? ClipperLib::Paths{} : parts[0];
}

inline double AreaOutside(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
  return Area(Clip(ClipperLib::ctDifference, a, b));
}

inline double Perimeter(const ClipperLib::Paths& paths) {
  double length = 0;
  for (const ClipperLib::Path& p : paths)
    for (size_t i = 0; i < p.size(); ++i) {
      const ClipperLib::IntPoint& a = p[i];
      const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
      length += std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / Frame::kScale;
    }
  return length;
}

// The walls of an outline placed at `at`, as a pocket is measured against
// them: their inside, and what a round tool of the radius can reach there.
struct PlacedWalls {
  Frame frame;
  ClipperLib::Paths inside, reach;
  double perimeter = 0;
};

inline PlacedWalls WallsOf(const outline_families::Outline& o, P2 at, double radius) {
  PlacedWalls w{Frame(at), {}, {}, 0};
  w.inside = Inside(Loops(o, at, w.frame));
  w.reach = Reach(w.inside, radius);
  w.perimeter = Perimeter(w.inside);
  return w;
}

// How a pocket program measures against its walls: the area the tool can
// reach and leaves uncut, the area it sweeps outside the walls, and what
// slivers along the walls the rounding of the words and the chords may
// leave either way (their width times the walls' length).
struct SweptMeasure {
  double reach = 0, uncut = 0, outside = 0, slivers = 0;
};

inline SweptMeasure MeasureSwept(const PlacedWalls& w, const std::vector<pocket_reach::Cut>& cuts, double radius,
                                 double rounding) {
  const ClipperLib::Paths swept = Swept(cuts, radius, w.frame);
  SweptMeasure m;
  m.reach = Area(w.reach);
  m.uncut = AreaOutside(w.reach, swept);
  m.outside = AreaOutside(swept, w.inside);
  m.slivers = (rounding + 0.002) * w.perimeter + 0.01;
  return m;
}

}  // namespace cam_walls
