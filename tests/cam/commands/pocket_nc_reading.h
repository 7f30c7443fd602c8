#pragma once
// Reading pocket stages back from their NC lines: the words of a line, the
// levels of a stage, and the tool centre along its cutting moves sampled
// from the X, Y, I and J words.
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace pocket_test {

using Lines = std::vector<std::string>;

// Letter and value of every word of a line; a comment line gives none.
inline std::map<char, double> Words(const std::string& line) {
  std::map<char, double> words;
  if (line.empty() || line[0] == '(') return words;
  for (size_t i = 0; i < line.size();) {
    const char letter = line[i];
    size_t j = i + 1;
    while (j < line.size() && (std::isdigit(static_cast<unsigned char>(line[j])) || line[j] == '.' || line[j] == '-'))
      ++j;
    words[letter] = std::stod(line.substr(i + 1, j - i - 1));
    i = j;
  }
  return words;
}

// The radius of the arcs of the lines: |(I, J)|, for lines with a G02 or
// G03 code or after one.
inline std::vector<double> ArcRadii(const Lines& lines) {
  std::vector<double> radii;
  for (const std::string& l : lines) {
    const auto w = Words(l);
    if (w.count('I') && w.count('J')) radii.push_back(std::hypot(w.at('I'), w.at('J')));
  }
  return radii;
}

// Calls visit(x, y) every `step` along each cutting move (G01, G02, G03
// below Z 0) of the lines, from the X, Y, I and J words.
inline void SampleCuts(const Lines& lines, double step, const std::function<void(double, double)>& visit) {
  double x = 0, y = 0, z = 0;
  int motion = 0;
  for (const std::string& l : lines) {
    auto w = Words(l);
    if (w.count('G') && w.at('G') <= 3 && l.rfind("G90", 0) != 0) motion = int(w.at('G'));
    if (l.rfind("G90", 0) == 0) motion = 0;
    const double nx = w.count('X') ? w.at('X') : x, ny = w.count('Y') ? w.at('Y') : y;
    if (w.count('Z')) z = w.at('Z');
    const bool cutting = z < 0 && motion != 0;
    if (cutting && (motion == 2 || motion == 3) && w.count('I')) {
      const double cx = x + w.at('I'), cy = y + w.at('J');
      const double r = std::hypot(x - cx, y - cy);
      const double a0 = std::atan2(y - cy, x - cx);
      double sweep = std::atan2(ny - cy, nx - cx) - a0;
      if (motion == 3) {
        while (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
      } else {
        while (sweep >= -1e-12) sweep -= 2 * std::numbers::pi;
      }
      const int n = std::max(1, int(std::ceil(std::fabs(sweep) * r / step)));
      for (int i = 0; i <= n; ++i) visit(cx + r * std::cos(a0 + sweep * i / n), cy + r * std::sin(a0 + sweep * i / n));
    } else if (cutting && (w.count('X') || w.count('Y'))) {
      const int n = std::max(1, int(std::ceil(std::hypot(nx - x, ny - y) / step)));
      for (int i = 0; i <= n; ++i) visit(x + (nx - x) * i / n, y + (ny - y) * i / n);
    }
    x = nx, y = ny;
  }
}

}  // namespace pocket_test
