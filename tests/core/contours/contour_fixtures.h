// Small drawings and buffers for the contour tests.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_chaining.h"
#include "core/model/element_constructors.h"
#include "core/model/fresh_drawing.h"

namespace jv::test {

inline constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x, y;
};

// Lines from each point to the next; closed joins the last to the first.
inline std::vector<int> AddPolyline(Drawing& d, std::initializer_list<Pt> pts, bool closed) {
  std::vector<Pt> p(pts);
  std::vector<int> ids;
  for (size_t i = 0; i + 1 < p.size(); ++i) ids.push_back(AddLineElement(d, 1, 0, 1, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
  if (closed) ids.push_back(AddLineElement(d, 1, 0, 1, p.back().x, p.back().y, p[0].x, p[0].y));
  return ids;
}

inline int AddLine(Drawing& d, double x1, double y1, double x2, double y2) {
  return AddLineElement(d, 1, 0, 1, x1, y1, x2, y2);
}

inline tgContour Line(double x1, double y1, double x2, double y2) {
  tgContour e;
  e.Kind = kContourLine;
  e.X1() = x1, e.Y1() = y1, e.X2() = x2, e.Y2() = y2;
  return e;
}

inline tgContour Arc(int kind, double cx, double cy, double r, double start, double end) {
  tgContour e;
  e.Kind = kind;
  e.CX() = cx, e.CY() = cy, e.R() = r, e.StartAngle() = start, e.EndAngle() = end;
  return e;
}

inline void Fill(ContourBuffer& b, std::initializer_list<tgContour> entries) {
  b.ContourCount = 0;
  for (const tgContour& e : entries) b.Entries[b.ContourCount++] = e;
}

// Lines through the points in order, closed back to the first.
inline void FillPolygon(ContourBuffer& b, std::initializer_list<Pt> pts) {
  std::vector<Pt> p(pts);
  b.ContourCount = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt& q = p[(i + 1) % p.size()];
    b.Entries[b.ContourCount++] = Line(p[i].x, p[i].y, q.x, q.y);
  }
}

// Twice the signed area enclosed by the entries' start points (lines only):
// positive for a counter-clockwise contour.
inline double TwiceArea(const ContourBuffer& b) {
  double s = 0;
  for (int i = 0; i < b.ContourCount; ++i) {
    double x1, y1, x2, y2;
    EntryStart(b.Entries[i], x1, y1);
    EntryEnd(b.Entries[i], x2, y2);
    s += x1 * y2 - x2 * y1;
  }
  return s;
}

// True when one of the elements is a line from (x1, y1) to (x2, y2).
inline bool HasLine(const std::vector<tgDrawBase>& elements, double x1, double y1, double x2, double y2) {
  for (const tgDrawBase& e : elements)
    if (e.Type == kLine && std::abs(e.R(0) - x1) < 1e-6 && std::abs(e.R(1) - y1) < 1e-6 &&
        std::abs(e.R(2) - x2) < 1e-6 && std::abs(e.R(3) - y2) < 1e-6)
      return true;
  return false;
}

// Records what the chaining shows.
struct RecordingDisplay : ChainDisplay {
  std::vector<std::pair<int, int>> draws;  // element, colour
  std::vector<std::string> messages;
  std::vector<Pt> viewPoints;
  void DrawElement(int index, int colour) override { draws.push_back({index, colour}); }
  void BringPointIntoView(double x, double y) override { viewPoints.push_back({x, y}); }
  void ShowMessageText(const std::string& text) override { messages.push_back(text); }
  void SetBusy(bool) override {}
  int beeps = 0;
  void Beep() override { ++beeps; }
  std::vector<int> DrawnIn(int colour) const {
    std::vector<int> out;
    for (auto [i, c] : draws)
      if (c == colour) out.push_back(i);
    return out;
  }
};

}  // namespace jv::test
