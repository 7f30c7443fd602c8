#pragma once
// The working store of the raster trace: pixel points divided into chains,
// each point with a kind, the passes that simplify the chains, and the small
// vector toolkit the passes rest on. Plain data, no Qt: tests feed it
// hand-made rasters.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace jv {
struct Drawing;
}

namespace jv {

struct TraceVector {
  double x = 0, y = 0;
};

// y grows downwards (image rows).
struct TracePoint {
  double x = 0, y = 0;
  int kind = 99;
};

// Point kinds.
inline constexpr int kTraceRemoved = 0;     // skipped by everything, chord test included
inline constexpr int kTraceVertex = 1;
inline constexpr int kTraceArcCw = 2;       // arc start, the chain turning clockwise (y up)
inline constexpr int kTraceArcCcw = 3;      // arc start, the chain turning counter-clockwise
inline constexpr int kTraceCentre = 4;      // the centre of the arc started just before
inline constexpr int kTraceDeleted = 5;     // skipped, but still measured by the chord test
inline constexpr int kTraceChainEnd = 99;

// Bounds the memory a huge image can take; further pixels are dropped.
inline constexpr int kTraceMaxPoints = 999871;
inline constexpr int kTraceGrowth = 128;

// A 24-bit image, three bytes per pixel, row 0 at the top. A pixel is
// black when the mean of its three bytes is 0.
struct RgbView {
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
};

class PNTs {
 public:
  PNTs();
  // Follows the black pixels of a contour image into chains and simplifies
  // them. `keepAlive` is called once per row and per batch of pass steps so
  // that the caller can keep its window alive.
  explicit PNTs(const RgbView& image, std::function<void()> keepAlive = {});

  int count = 0;
  int capacity = kTraceGrowth;
  std::vector<TracePoint> points;  // capacity entries
  double width = 0;
  double height = 0;
  double scale = 1.0;  // drawing units per pixel

  // Appends a vertex, merging straight runs into their ends.
  void Add(double x, double y);
  void MarkChainEnd();
  // The first chain end at or after index (the last point when none).
  int ChainEnd(int index) const;
  // end = the end of start's chain; start moves to the next chain's first
  // point (passing over removed points); false when there is none.
  bool NextChain(int& start, int& end) const;
  // The first later open chain with an end closer than 1.5 to p.
  bool FindJoinableChain(TraceVector p, int& index) const;

  // The passes, in the order the tracing constructor runs them.
  void JoinChains();
  void DropShortChains();
  void SmoothSteps();
  void Straighten();
  void FindArcs();
  void RemoveBumps();
  void SharpenCorners();

  // One step of the window of four live points; true when it is ready.
  bool NextWindow4(int& a, int& b, int& c, int& d) const;
  bool NextWindow3(int& a, int& b, int& c) const;
  // True when every point strictly between from and to that is not removed
  // lies closer than tolerance to the line through them.
  bool ChordFits(double tolerance, int from, int to) const;

  TraceVector At(int i) const { return {points[i].x, points[i].y}; }
  int Kind(int i) const { return points[i].kind; }

 private:
  void Trace(const RgbView& image);
  void KeepAlive();
  bool NextWindow(std::span<int> window) const;
  template <size_t N, class Rule>
  void SlideWindow(Rule rule);

  std::function<void()> keepAlive_;
  int ticks_ = 0;
};

// A point in drawing units, y turned upwards.
TraceVector TracePointToDrawing(const PNTs& list, int index);
// Adds the list's lines, arcs and circles to the current page and layer of
// the drawing, one pixel being 0.1; sets the drawing's Modified flag when
// something was added (no undo records). Returns 1.
int SendTraceToDrawing(PNTs& list, jv::Drawing& drawing, int colour, int imageWidth, int imageHeight,
                       const std::function<void()>& keepAlive = {});

// The toolkit.
TraceVector VecSub(TraceVector a, TraceVector b);
TraceVector VecAdd(TraceVector a, TraceVector b);
TraceVector VecDiv(TraceVector a, double s);
TraceVector VecScale(TraceVector a, double s);
TraceVector VecPerp(TraceVector a);
double VecDot(TraceVector a, TraceVector b);
double VecLength(TraceVector a);
bool IsParallel(TraceVector u, TraceVector w);
// Radians in [-pi, pi], positive when w turns counter-clockwise from u;
// 0 when either vector has no length.
double SignedAngle(TraceVector u, TraceVector w);
double TriangleArea(TraceVector u, TraceVector w);
double DistanceFromLine(TraceVector u, TraceVector w);
double LengthRatio(double a, double b);
bool SameTracePoint(TraceVector p, TraceVector q);
bool IntersectTraceLines(TraceVector p1, TraceVector d1, TraceVector p2, TraceVector d2, TraceVector& out);
// 0 through three points, 2 when two coincide, 3 when all do, -1 when they
// lie on one line (nothing written).
int CircleThrough3(TraceVector p1, TraceVector p2, TraceVector p3, TraceVector& centre, double& radius);
// The centre of the circle of radius r through p1 and p2 on hint's side.
TraceVector CentreOnSide(TraceVector p1, TraceVector p2, TraceVector hint, double r);

}  // namespace jv
