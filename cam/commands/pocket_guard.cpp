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

constexpr double kFullTurn = 2 * std::numbers::pi;
// A move this near a wall meets it.
constexpr double kMeetsAWall = 1e-9;
// A point is placed by the row this far above it: clear of every wall, it
// lies on the same side of each there, and the row misses the joints of
// walls drawn at round numbers, where a row through them is told wrong.
constexpr double kRowAbove = 1.2345e-7;
// Where a move comes too near, the place named is the nearest of this many
// points along it.
constexpr int kSpotSamples = 64;

double AngleAbout(CamPoint c, CamPoint p) { return std::atan2(p.y - c.y, p.x - c.x); }

// A move as entries: a line, or its arc counter-clockwise about the
// centre at the radius of its start and again at the radius of its end,
// through the turn between its ends nearest the sweep it was written with.
// A control runs a spiral from the one to the other where the words made
// them differ by `spread`; a point that far from the first arc lies that
// far, less how far the spiral has turned out, from the second, so the
// spiral keeps at least the mean of its distances to the two arcs less
// half the spread from anything. Where that is not enough, it is measured
// by its chords.
struct GuardMove {
  tgContour start, end;
  double spread = 0;
  bool plunge = false;
  CamPoint centre{};
  double from = 0, turn = 0;  // the spiral's start angle and signed turn
};

GuardMove MoveOf(const PocketCut& cut) {
  GuardMove m;
  if (cut.turn == 0) {
    m.start.Kind = kContourLine;
    m.start.X1() = cut.from.x, m.start.Y1() = cut.from.y, m.start.X2() = cut.to.x, m.start.Y2() = cut.to.y;
    m.end = m.start;
    m.plunge = cut.from.x == cut.to.x && cut.from.y == cut.to.y;
    return m;
  }
  const double a = AngleAbout(cut.centre, cut.from), b = AngleAbout(cut.centre, cut.to);
  double turn = std::fmod(cut.turn > 0 ? b - a : a - b, kFullTurn);
  if (turn < 0) turn += kFullTurn;
  if (std::fabs(turn + kFullTurn - cut.sweep) < std::fabs(turn - cut.sweep)) turn += kFullTurn;
  m.start.Kind = kContourCounterClockwise;
  m.start.CX() = cut.centre.x, m.start.CY() = cut.centre.y;
  m.start.StartAngle() = cut.turn > 0 ? a : b;
  m.start.EndAngle() = m.start.StartAngle() + turn;
  m.end = m.start;
  const double r0 = std::hypot(cut.from.x - cut.centre.x, cut.from.y - cut.centre.y);
  const double r1 = std::hypot(cut.to.x - cut.centre.x, cut.to.y - cut.centre.y);
  m.start.R() = r0, m.end.R() = r1;
  m.spread = std::fabs(r1 - r0);
  m.centre = cut.centre, m.from = a, m.turn = cut.turn > 0 ? turn : -turn;
  return m;
}

// Spirals are measured by chords this close to them, at most so many.
constexpr double kChordSag = 1e-6;
constexpr double kMostChords = 1 << 14;

// The least distance from the wall to the spiral's chords, less their sag.
double SpiralDistance(const GuardMove& m, const tgContour& wall) {
  const double r0 = m.start.R(), r1 = m.end.R(), r = std::max(r0, r1);
  const double step = r > kChordSag ? 2 * std::acos(1 - kChordSag / r) : kFullTurn;
  const int chords = int(std::clamp(std::ceil(std::fabs(m.turn) / step), 1.0, kMostChords));
  const auto at = [&](int k) {
    const double t = double(k) / chords, radius = r0 + t * (r1 - r0), a = m.from + t * m.turn;
    return CamPoint{m.centre.x + radius * std::cos(a), m.centre.y + radius * std::sin(a)};
  };
  double least = HUGE_VAL;
  CamPoint a = at(0);
  for (int k = 1; k <= chords; ++k) {
    const CamPoint b = at(k);
    tgContour chord;
    chord.Kind = kContourLine;
    chord.X1() = a.x, chord.Y1() = a.y, chord.X2() = b.x, chord.Y2() = b.y;
    least = std::min(least, DistanceBetweenEntries(chord, wall));
    a = b;
  }
  // A chord lies at most its sag inside the turn.
  return least - kChordSag;
}

double EntryDistance(const tgContour& move, bool plunge, const tgContour& wall) {
  return plunge ? DistanceToEntry(wall, move.X1(), move.Y1()) : DistanceBetweenEntries(move, wall);
}

double MoveDistance(const GuardMove& m, const tgContour& wall) {
  const double d = EntryDistance(m.start, m.plunge, wall);
  if (m.spread == 0) return d;
  return (d + EntryDistance(m.end, false, wall) - m.spread) / 2;
}

// The point of the move nearest the wall, of a few along it.
CamPoint NearestPointOfMove(const tgContour& move, const tgContour& wall) {
  CamPoint best{};
  double least = HUGE_VAL;
  for (int k = 0; k <= kSpotSamples; ++k) {
    const EntryPoint p = PointOnEntry(move, double(k) / kSpotSamples);
    const double d = DistanceToEntry(wall, p.x, p.y);
    if (d < least) least = d, best = {p.x, p.y};
  }
  return best;
}

class GuardWalls {
 public:
  explicit GuardWalls(std::span<const tgContour> walls) : walls_(Entries(walls)), index_(walls_) {
    for (const tgContour& w : walls_) right_ = std::max(right_, BoxOfEntry(w).x1);
  }

  // The first wall nearer the move than `keep`, or -1.
  int TooNear(const GuardMove& move, double keep) const {
    int found = -1;
    const tgContour& e = move.start;
    const EntryBox box = move.plunge ? EntryBox{e.X1(), e.Y1(), e.X1(), e.Y1()} : BoxOfEntry(e);
    index_.Query(box.Grown(std::max(keep, 0.0) + move.spread), [&](int i) {
      // A move that meets a wall crosses into what stays however small
      // the tool.
      const tgContour& wall = walls_[size_t(i)];
      double d = MoveDistance(move, wall);
      if (d < keep && move.spread > 0) d = SpiralDistance(move, wall);
      if (d < keep || d <= kMeetsAWall) found = i;
      return found < 0;
    });
    return found;
  }

  bool Empty() const { return walls_.empty(); }
  const tgContour& operator[](int i) const { return walls_[size_t(i)]; }

  // Whether the point, clear of every wall, lies inside an odd number of
  // the loops: the crossings right of it on a row just above it, of the
  // walls whose boxes reach that row.
  bool Inside(CamPoint p) const {
    std::vector<double> xs;
    const double y = p.y + kRowAbove;
    index_.Query({p.x, y, std::max(right_, p.x), y}, [&](int i) {
      RowCrossings(walls_[size_t(i)], y, xs);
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
  const GuardWalls index(walls);
  if (index.Empty()) return std::nullopt;
  const PocketCut* previous = nullptr;
  for (const PocketCut& cut : cuts) {
    const GuardMove move = MoveOf(cut);
    if (const int near = index.TooNear(move, keep); near >= 0)
      return move.plunge ? cut.from : NearestPointOfMove(move.start, index[near]);
    // Where the words of an arc put its start off the end of the move
    // before it, the step between them keeps clear too while it is shorter
    // than half of what every move keeps.
    const bool runGoesOn =
        previous && std::hypot(cut.from.x - previous->to.x, cut.from.y - previous->to.y) <= keep / 2;
    if (!runGoesOn && !index.Inside(cut.from)) return cut.from;
    previous = &cut;
  }
  return std::nullopt;
}

}  // namespace jv
