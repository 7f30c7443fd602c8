#pragma once
// Chains drawn in rows along X, one row per case, and picked through the
// probe: points along a piece, the probe's coordinate texts, and the
// copies the program drew read back from its dump by the row they lie in.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "tests/drawn_walls.h"
#include "tests/outline_families.h"

namespace chain_rows {

using drawn_walls::P2;
using drawn_walls::Wall;
using outline_families::Loop;
using outline_families::LoopBuilder;
using outline_families::Piece;

inline P2 Add(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 Scaled(P2 a, double k) { return {a.x * k, a.y * k}; }

inline Loop Polyline(const std::vector<P2>& points) {
  outline_families::LoopBuilder b(points.front());
  for (size_t i = 1; i < points.size(); ++i) b.Line(points[i]);
  return b.Done();
}

inline Loop Moved(const Loop& loop, double dx) { return outline_families::Placed(loop, 0, {dx, 0}); }

// The unit direction of travel of a piece at share t (0 to 1).
inline P2 Tangent(const Piece& p, double t) {
  if (!p.arc) {
    const double len = drawn_walls::Dist(p.a, p.b);
    return {(p.b.x - p.a.x) / len, (p.b.y - p.a.y) / len};
  }
  const double a = p.from + p.sweep * t, turn = p.sweep > 0 ? 1 : -1;
  return {-std::sin(a) * turn, std::cos(a) * turn};
}

inline P2 PointOn(const Piece& p, double t) {
  if (!p.arc) return {p.a.x + (p.b.x - p.a.x) * t, p.a.y + (p.b.y - p.a.y) * t};
  const double a = p.from + p.sweep * t;
  return {p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a)};
}

inline P2 LeftNormal(const Piece& p, double t) {
  const P2 u = Tangent(p, t);
  return {-u.y, u.x};
}

// A point as the probe's view, move and click steps take it.
inline std::string At(P2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
  return text;
}
// A point as typed into the command input.
inline std::string Xy(P2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", p.x, p.y);
  return text;
}

// ---- the shapes of the rows ---------------------------------------------------------

struct Shape {
  const char* name;
  Loop pieces;
  bool closed;
};

inline Loop LineArcLine() {
  LoopBuilder b({0, 0});
  b.Line({20, 0});
  b.ArcAbout({20, 10}, std::numbers::pi / 2);
  b.Line({30, 30});
  return b.Done();
}

// An S of two arcs of radius 15, the first turning left, the second right.
inline Loop ArcArc() {
  LoopBuilder b({0, 0});
  b.ArcAbout({0, 15}, std::numbers::pi / 2);
  b.ArcAbout({30, 15}, -std::numbers::pi / 2);
  return b.Done();
}

// A line, a clockwise arc and a counter-clockwise arc.
inline Loop LineArcArc() {
  LoopBuilder b({0, 0});
  b.Line({20, 0});
  b.ArcAbout({20, -10}, -std::numbers::pi / 2);
  b.ArcAbout({40, -10}, std::numbers::pi);
  return b.Done();
}

inline Loop HalfDisc() {
  LoopBuilder b({0, 0});
  b.Line({30, 0});
  b.ArcAbout({15, 0}, std::numbers::pi);
  return b.Done();
}

inline const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      // the drawing the fault was found with
      {"ThreeLines", Polyline({{0, 0}, {10, 0}, {20, 1}, {30, 1}}), false},
      {"LineArcLine", LineArcLine(), false},
      {"ArcArc", ArcArc(), false},
      {"LineArcArc", LineArcArc(), false},
      {"Rectangle", Polyline({{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}), true},
      {"HalfDisc", HalfDisc(), true},
  };
  return shapes;
}

inline const Shape& ShapeNamed(const std::string& name) {
  for (const Shape& s : Shapes())
    if (name == s.name) return s;
  throw std::runtime_error("no shape " + name);
}

inline double Length(const Piece& p) { return p.arc ? p.r * std::fabs(p.sweep) : drawn_walls::Dist(p.a, p.b); }

inline drawn_walls::Walls WallsOf(const Loop& pieces, double cell) {
  std::vector<Wall> walls;
  for (const Piece& p : pieces) walls.push_back(p.AsWall());
  return drawn_walls::Walls(walls, cell);
}

// The pieces as DXF entities of layer 0.
inline std::string DxfOf(const Loop& loop) {
  const double k = 180 / std::numbers::pi;
  std::string dxf;
  char text[256];
  for (const Piece& p : loop) {
    if (!p.arc) {
      std::snprintf(text, sizeof text, "0\nLINE\n8\n0\n10\n%.12f\n20\n%.12f\n11\n%.12f\n21\n%.12f\n", p.a.x, p.a.y,
                    p.b.x, p.b.y);
    } else {
      const Wall w = p.AsWall();
      std::snprintf(text, sizeof text, "0\nARC\n8\n0\n10\n%.12f\n20\n%.12f\n40\n%.12f\n50\n%.12f\n51\n%.12f\n", p.c.x,
                    p.c.y, p.r, w.a0 * k, (w.a0 + w.sweep) * k);
    }
    dxf += text;
  }
  return dxf;
}

// A click beside the piece's middle on `side` of it, fifty pixels a
// millimetre about it.
inline std::string ClickBeside(const Piece& p, int side) {
  const P2 c = Add(PointOn(p, 0.5), Scaled(LeftNormal(p, 0.5), side * 0.05));
  return "view 50 " + At(c) + "\nmove " + At(c) + "\nclick " + At(c) + "\n";
}

// The lines and arcs the dump lists after the drawing's own `drawn`, by
// the row whose place they lie in: rows `spacing` apart, the first
// starting `margin` left of the origin.
inline std::vector<std::vector<Wall>> CopiesOf(const std::string& dump, size_t drawn, size_t rows,
                                               double spacing, double margin) {
  constexpr double kDegrees = 180 / std::numbers::pi;
  std::vector<std::vector<Wall>> copies(rows);
  const std::vector<std::string> lines = probe_test::LinesStartingWith(dump, "element ");
  for (size_t k = drawn; k < lines.size(); ++k) {
    const size_t at = lines[k].find("geom=");
    if (at == std::string::npos) continue;
    std::vector<double> v;
    std::istringstream in(lines[k].substr(at + 5, lines[k].find(' ', at) - at - 5));
    for (std::string n; std::getline(in, n, ',');) v.push_back(std::atof(n.c_str()));
    Wall w;
    if (lines[k].find(" type=1 ") != std::string::npos && v.size() == 4)
      w = drawn_walls::WallLine(v[0], v[1], v[2], v[3]);
    else if (lines[k].find(" type=3 ") != std::string::npos && v.size() == 5)
      w = drawn_walls::WallArc(v[0], v[1], v[2], v[3] * kDegrees, v[4] * kDegrees);
    else
      continue;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    w.Box(x0, y0, x1, y1);
    const size_t row = size_t(std::floor((x0 + margin) / spacing));
    if (row < rows) copies[row].push_back(w);
  }
  return copies;
}

}  // namespace chain_rows
