#pragma once
// Measuring a pocket program as a control runs it: the walls as drawn
// (lines and arcs, exact distances), the material a round tool can reach
// in them (every point within the tool radius of a tool centre that keeps
// the radius from every wall), and the cutting moves of the NC lines run
// through the NC view's interpreter, arcs about the centres it takes. The
// measures do most of a pocket test's work: they are compiled optimised in
// test_pocket_reach, while the tests' own code is not.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cam/ncview/nc_interpreter.h"
#include "tests/drawn_walls.h"

namespace pocket_reach {

using drawn_walls::Angle0To2Pi;
using drawn_walls::Dist;
using drawn_walls::P2;
using drawn_walls::Wall;
using drawn_walls::WallArc;
using drawn_walls::WallCircle;
using drawn_walls::WallLine;
using drawn_walls::Walls;

// The raster points (cell middles) of the walls' box a round tool of the
// radius can reach: within the radius of a raster point that keeps the
// radius from every wall. Raster tool centres lie inside the true ones, so
// the points asked for are always reachable; what lies within a raster step
// of what the tool cannot reach is not asked for.
struct Reach {
  double x0, y0, step;
  int cols, rows;
  std::vector<char> mustCut;
  double Area() const { return double(std::count(mustCut.begin(), mustCut.end(), 1)) * step * step; }
  P2 At(int c, int r) const { return {x0 + (c + 0.5) * step, y0 + (r + 0.5) * step}; }
};

Reach ReachOf(const Walls& walls, double radius, double step);
// The same for an outline whose islands may touch it or one another, or lie
// one inside another: the material lies inside the outline and outside
// every island, and the tool keeps the radius from all their walls.
Reach ReachOf(const Walls& outline, const std::vector<Walls>& islands, double radius, double step);

// A cutting move as a control runs it: a line, or an arc about c from
// `from` to `to` (a whole turn when they agree), clockwise or not.
struct Cut {
  bool arc = false;
  P2 from, to, c;
  bool clockwise = false;

  // Calls visit on points at most `spacing` apart along the move; an arc
  // whose ends lie at different radii runs as a spiral between them.
  template <class Visit>
  void Sample(double spacing, Visit visit) const {
    if (!arc) {
      const int n = std::max(1, int(std::ceil(Dist(from, to) / spacing)));
      for (int i = 0; i <= n; ++i) visit(P2{from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n});
      return;
    }
    const double r0 = Dist(from, c), r1 = Dist(to, c);
    SampleArc(r0, r1, spacing, visit);
  }
  // Calls visit on the chords of the move: a line whole, an arc in chords
  // whose sagitta stays below a thousandth.
  template <class Visit>
  void Chords(Visit visit) const {
    if (!arc) {
      visit(from, to);
      return;
    }
    const double r0 = Dist(from, c), r1 = Dist(to, c);
    P2 last;
    bool started = false;
    SampleArc(r0, r1, std::sqrt(8 * std::max(r0, r1) * 1e-3), [&](P2 p) {
      if (started) visit(last, p);
      last = p, started = true;
    });
  }

 private:
  template <class Visit>
  void SampleArc(double r0, double r1, double spacing, Visit visit) const {
    const double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(to.y - c.y, to.x - c.x) - a0;
    if (clockwise) {
      while (sweep >= 0) sweep -= 2 * std::numbers::pi;
    } else {
      while (sweep <= 0) sweep += 2 * std::numbers::pi;
    }
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) * std::max(r0, r1) / spacing)));
    for (int i = 0; i <= n; ++i) {
      const double f = double(i) / n, r = r0 + (r1 - r0) * f;
      visit(P2{c.x + r * std::cos(a0 + sweep * f), c.y + r * std::sin(a0 + sweep * f)});
    }
  }
};

// What the interpreter does with the lines: the moves below Z 0 that cut
// (a plunge cuts where it stands), the XY rapids below Z 0, and the blocks
// a control would refuse.
struct ControlRun {
  std::vector<Cut> cuts;
  int rapidsInMaterial = 0;
  int refused = 0;
};

ControlRun RunLines(const std::vector<std::string>& lines);

// Plunges (G01 Z lines below 0) whose next line retracts to the height.
inline int PlungesRetractedAtOnce(const std::vector<std::string>& lines, double retractHeight) {
  const auto z = [](const std::string& line, const char* code) {
    return line.rfind(code, 0) == 0 ? std::atof(line.c_str() + 4) : std::numeric_limits<double>::quiet_NaN();
  };
  int n = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (z(lines[i], "G01Z") < 0 && z(lines[i + 1], "G00Z") >= retractHeight) ++n;
  return n;
}

// The raster points the reach asks for that lie farther than `radius`
// from every cut; the first of them in *first.
int UncutPoints(const Reach& reach, const std::vector<Cut>& cuts, double radius, P2* first);

// The least distance from the cuts' tool centres to the walls, and where.
double NearestWall(const Walls& walls, const std::vector<Cut>& cuts, double cap, P2* at);

}  // namespace pocket_reach
