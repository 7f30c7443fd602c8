// The contour buffer: one chained contour as an ordered list of oriented
// lines and arcs, filled by chaining and rewritten in place by the offset.
#pragma once

#include <array>
#include <cstdint>

namespace jv {

inline constexpr int kContourCapacity = 3000;

// Entry kinds. An arc keeps the element's counter-clockwise angle pair; the
// kind says which way the contour travels along it.
enum ContourKind : int32_t {
  kContourRemoved = 0,  // dropped during an offset pass until compaction
  kContourLine = 1,
  kContourClockwise = 2,         // travels from EndAngle to StartAngle
  kContourCounterClockwise = 3,  // travels from StartAngle to EndAngle
};

// One entry. Lines use the first four reals as start and end in the
// direction of travel; arcs use all five as centre, radius and angles.
struct tgContour {
  int32_t Element = -1;  // drawing element the entry came from
  int32_t Kind = kContourRemoved;
  int32_t Note = -1;     // always -1
  double V[5] = {0, 0, 0, 0, 0};

  double& X1() { return V[0]; }
  double& Y1() { return V[1]; }
  double& X2() { return V[2]; }
  double& Y2() { return V[3]; }
  double X1() const { return V[0]; }
  double Y1() const { return V[1]; }
  double X2() const { return V[2]; }
  double Y2() const { return V[3]; }
  double& CX() { return V[0]; }
  double& CY() { return V[1]; }
  double& R() { return V[2]; }
  double& StartAngle() { return V[3]; }
  double& EndAngle() { return V[4]; }
  double CX() const { return V[0]; }
  double CY() const { return V[1]; }
  double R() const { return V[2]; }
  double StartAngle() const { return V[3]; }
  double EndAngle() const { return V[4]; }

  bool IsLine() const { return Kind == kContourLine; }
  bool IsArc() const { return Kind == kContourClockwise || Kind == kContourCounterClockwise; }
};

// A fixed array of entries with its count in use; the drawing window keeps
// the contour buffer and the pocket commands' work buffer in this form.
struct ContourBuffer {
  std::array<tgContour, kContourCapacity> Entries{};
  int32_t ContourCount = 0;

  tgContour& operator[](int i) { return Entries.at(i); }
  const tgContour& operator[](int i) const { return Entries.at(i); }
};

// Start and end point of an entry in its direction of travel.
void EntryStart(const tgContour& e, double& x, double& y);
void EntryEnd(const tgContour& e, double& x, double& y);

// False for a line whose two points coincide (closer than the geometry
// helpers can tell apart): it has no direction for the intersection
// routines, so it meets nothing.
bool LineHasDirection(const tgContour& line);

// The entry travelled the other way.
tgContour ReversedEntry(tgContour e);
// The entries in reverse order, each travelled the other way; element
// indices go with their entries.
void ReverseContourBuffer(ContourBuffer& b);
// The start point of entry 0.
void ContourStartPoint(const ContourBuffer& b, double& x, double& y);
// Odd-even count of crossings of the vertical ray segment from (x, y) up to
// (x, y + 1000); true when odd.
bool PointInContour(const ContourBuffer& b, double x, double y);

}  // namespace jv
