#include "cam/commands/pocket_guard.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/contours/entry_box_index.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/walls_inside.h"

namespace jv {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A move this near a wall meets it.
constexpr double kSameEnd = 1e-9;
// Moves whose ends lie this near go on one from the other: the writer
// carries its position from move to move, and an arc starts where its
// words put the tool, within their rounding.
constexpr double kRunGoesOn = 0.01;
// Where a move comes too near, the place named is the nearest of this many
// points along it.
constexpr int kSpotSamples = 64;

double Angle(CamPoint c, CamPoint p) { return std::atan2(p.y - c.y, p.x - c.x); }

// The move as an entry: a line, or its arc counter-clockwise about the
// centre, through the turn between its ends nearest the sweep it was
// written with.
tgContour EntryOf(const PocketCut& cut) {
  tgContour e;
  if (cut.turn == 0) {
    e.Kind = kContourLine;
    e.X1() = cut.from.x, e.Y1() = cut.from.y, e.X2() = cut.to.x, e.Y2() = cut.to.y;
    return e;
  }
  const double a = Angle(cut.centre, cut.from), b = Angle(cut.centre, cut.to);
  double turn = std::fmod(cut.turn > 0 ? b - a : a - b, kTwoPi);
  if (turn < 0) turn += kTwoPi;
  if (std::fabs(turn + kTwoPi - cut.sweep) < std::fabs(turn - cut.sweep)) turn += kTwoPi;
  e.Kind = kContourCounterClockwise;
  e.CX() = cut.centre.x, e.CY() = cut.centre.y, e.R() = cut.radius;
  e.StartAngle() = cut.turn > 0 ? a : b;
  e.EndAngle() = e.StartAngle() + turn;
  return e;
}

// How far the tool may stand off the move's entry: the end of a spiral.
double OffTheEntry(const PocketCut& cut) {
  if (cut.turn == 0) return 0;
  return std::max(std::fabs(std::hypot(cut.from.x - cut.centre.x, cut.from.y - cut.centre.y) - cut.radius),
                  std::fabs(std::hypot(cut.to.x - cut.centre.x, cut.to.y - cut.centre.y) - cut.radius));
}

bool IsPlunge(const PocketCut& cut) { return cut.turn == 0 && cut.from.x == cut.to.x && cut.from.y == cut.to.y; }

double Distance(const tgContour& move, bool plunge, const tgContour& wall) {
  return plunge ? DistanceToEntry(wall, move.X1(), move.Y1()) : DistanceBetweenEntries(move, wall);
}

// The point of the move nearest the wall, of a few along it.
CamPoint NearestPoint(const tgContour& move, const tgContour& wall) {
  CamPoint best{};
  double least = HUGE_VAL;
  for (int k = 0; k <= kSpotSamples; ++k) {
    const EntryPoint p = PointOnEntry(move, double(k) / kSpotSamples);
    const double d = DistanceToEntry(wall, p.x, p.y);
    if (d < least) least = d, best = {p.x, p.y};
  }
  return best;
}

class Walls {
 public:
  explicit Walls(std::span<const tgContour> walls) : walls_(Entries(walls)), index_(walls_) {
    for (const tgContour& w : walls_) right_ = std::max(right_, BoxOfEntry(w).x1);
  }

  // The first wall nearer the move than `keep`, or -1.
  int TooNear(const tgContour& move, bool plunge, double keep) const {
    int found = -1;
    EntryBox box = plunge ? EntryBox{move.X1(), move.Y1(), move.X1(), move.Y1()} : BoxOfEntry(move);
    index_.Query(box.Grown(std::max(keep, 0.0)), [&](int i) {
      // A move that meets a wall crosses into what stays however small
      // the tool.
      const double d = Distance(move, plunge, walls_[size_t(i)]);
      if (d < keep || d <= kSameEnd) found = i;
      return found < 0;
    });
    return found;
  }

  bool Empty() const { return walls_.empty(); }
  const tgContour& operator[](int i) const { return walls_[size_t(i)]; }

  // Whether the point lies inside an odd number of the loops: the
  // crossings right of it on its row, of the walls whose boxes reach it.
  bool Inside(CamPoint p) const {
    std::vector<double> xs;
    index_.Query({p.x, p.y, std::max(right_, p.x), p.y}, [&](int i) {
      RowCrossings(walls_[size_t(i)], p.y, xs);
      return true;
    });
    return std::ranges::count_if(xs, [&](double x) { return x > p.x; }) % 2 == 1;
  }

 private:
  static std::vector<tgContour> Entries(std::span<const tgContour> walls) {
    std::vector<tgContour> entries;
    for (const tgContour& w : walls)
      if (const tgContour e = AsWall(w); e.IsLine() || e.IsArc()) entries.push_back(e);
    return entries;
  }

  std::vector<tgContour> walls_;
  EntryBoxIndex index_;
  double right_ = -HUGE_VAL;
};

}  // namespace

std::optional<CamPoint> FindPocketGouge(std::span<const tgContour> walls, std::span<const PocketCut> cuts,
                                        double keep) {
  const Walls index(walls);
  if (index.Empty()) return std::nullopt;
  const PocketCut* previous = nullptr;
  for (const PocketCut& cut : cuts) {
    const tgContour move = EntryOf(cut);
    const bool plunge = IsPlunge(cut);
    if (const int near = index.TooNear(move, plunge, keep - OffTheEntry(cut)); near >= 0)
      return plunge ? cut.from : NearestPoint(move, index[near]);
    // The step between the ends keeps clear too when it is shorter than
    // half of what every move keeps.
    const bool runGoesOn = previous && std::hypot(cut.from.x - previous->to.x, cut.from.y - previous->to.y) <=
                                           std::min(kRunGoesOn, keep / 2);
    if (!runGoesOn && !index.Inside(cut.from)) return cut.from;
    previous = &cut;
  }
  return std::nullopt;
}

}  // namespace jv
