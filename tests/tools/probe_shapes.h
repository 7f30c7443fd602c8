#pragma once
// The elements of a probe dump as short texts that do not depend on how
// they were made, to compare what roads and files give as sets.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "probe_import_samples.h"
#include "probe_runner.h"

namespace probe_shapes {

using probe_import::Geom;
using probe_test::LinesStartingWith;

inline int TypeOf(const std::string& line) { return std::stoi(line.substr(line.find(" type=") + 6)); }

inline std::string Round(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
  return s;
}
inline std::string At(double x, double y) { return Round(x) + "," + Round(y); }

// A line by its ends in either order.
inline std::string LineShape(double x1, double y1, double x2, double y2) {
  std::string a = At(x1, y1), b = At(x2, y2);
  if (b < a) std::swap(a, b);
  return "line " + a + " " + b;
}

// Each element as a short text that does not depend on how it was made: a
// line by its ends in either order, an arc by its centre, radius and its
// ends in counter-clockwise order, an ellipse by its centre and half axes.
inline std::multiset<std::string> Shapes(const std::string& out) {
  std::multiset<std::string> shapes;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const std::vector<double> g = Geom(line);
    switch (TypeOf(line)) {
      case 1:
        shapes.insert(LineShape(g[0], g[1], g[2], g[3]));
        break;
      case 2:
        shapes.insert("circle " + At(g[0], g[1]) + " r" + Round(g[2]));
        break;
      case 3:
        shapes.insert("arc " + At(g[0], g[1]) + " r" + Round(g[2]) + " " +
                      At(g[0] + g[2] * std::cos(g[3]), g[1] + g[2] * std::sin(g[3])) + " " +
                      At(g[0] + g[2] * std::cos(g[4]), g[1] + g[2] * std::sin(g[4])));
        break;
      case 5: {
        double a = g[3] / 2, b = g[4] / 2;
        if (a < b) std::swap(a, b);
        shapes.insert("ellipse " + At(g[0], g[1]) + " " + Round(a) + " " + Round(b));
        break;
      }
      case 32:
        // Where a text lies beside its insertion point is the text rule's
        // business: only the side of the Y axis is told here.
        shapes.insert(g[0] < 0 ? "text left" : "text right");
        break;
      default:
        shapes.insert("type " + std::to_string(TypeOf(line)));
    }
  }
  return shapes;
}

// The shapes of the dump other than notes.
inline std::multiset<std::string> Drawn(const std::string& out) {
  std::multiset<std::string> shapes = Shapes(out);
  shapes.erase("text left");
  shapes.erase("text right");
  return shapes;
}

inline std::string Listed(const std::multiset<std::string>& s) {
  std::string out;
  for (const std::string& e : s) out += "\n  " + e;
  return out;
}

// The dump's element lines whose first coordinate lies within `reach` of
// x: the elements of one row of a file that lays its rows out along x.
inline std::string ElementsNearX(const std::string& out, double x, double reach = 500) {
  std::string lines;
  for (const std::string& line : probe_test::LinesStartingWith(out, "element "))
    if (std::fabs(Geom(line).at(0) - x) < reach) lines += line + "\n";
  return lines;
}

}  // namespace probe_shapes
