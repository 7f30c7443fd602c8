#include "core/contours/branch_ways.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// Whether the shorter of two entries lies on the longer: its ends, its
// quarter and its middle. A point of no length runs along nothing.
bool AlongEachOther(const tgContour& a, const tgContour& b, double tolerance) {
  const bool aShorter = EntryLength(a) <= EntryLength(b);
  const tgContour& shorter = aShorter ? a : b;
  const tgContour& longer = aShorter ? b : a;
  if (!(EntryLength(shorter) > tolerance)) return false;
  for (const double t : {0.0, 0.25, 0.5, 1.0}) {
    const EntryPoint p = PointOnEntry(shorter, t);
    if (!(DistanceToEntry(longer, p.x, p.y) < tolerance)) return false;
  }
  return true;
}

// Moves the end of the route that meets the chain's end to (x, y): the
// rest of a line or arc beyond a shorter one along it.
void TrimRouteAtEnd(const ContourChain& c, tgRoute& r, double x, double y) {
  if (PointDistance(r.StartX, r.StartY, c.EndX, c.EndY) < c.Tolerance) r.StartX = x, r.StartY = y;
  else r.EndX = x, r.EndY = y;
}

// Ways along each other leave the chain's end in one direction: a way is
// compared only with those whose direction there is within this turn of
// its own. A short way's direction a hair of tolerance can turn, so the
// ways shorter than kShortWay tolerances are compared with every other.
// (A way along another at least that long turns from it by less than a
// tenth of this.)
constexpr double kAlongTurn = 0.1;
constexpr double kShortWay = 400;

// The ways kept at a branch, found by their direction at the chain's end,
// so that a thousand ways from one point are not each compared with all.
class KeptWays {
 public:
  explicit KeptWays(double tolerance) : shortWay_(kShortWay * tolerance) {}

  void Add(size_t index, double direction, double length) {
    if (length < shortWay_) short_.push_back(index);
    else byDirection_.emplace(direction, index);
  }

  // The first kept (the smallest index) for which along(index) holds; -1
  // for none.
  template <class Along>
  long First(double direction, Along&& along) const {
    long first = -1;
    const auto consider = [&](size_t index) {
      if ((first < 0 || long(index) < first) && along(index)) first = long(index);
    };
    for (const size_t index : short_) consider(index);
    const auto range = [&](double from, double to) {
      for (auto it = byDirection_.lower_bound(from); it != byDirection_.end() && it->first <= to; ++it)
        consider(it->second);
    };
    range(direction - kAlongTurn, direction + kAlongTurn);
    if (direction - kAlongTurn < -std::numbers::pi) range(direction - kAlongTurn + kTwoPi, std::numbers::pi);
    if (direction + kAlongTurn > std::numbers::pi) range(-std::numbers::pi, direction + kAlongTurn - kTwoPi);
    return first;
  }

 private:
  double shortWay_;
  std::multimap<double, size_t> byDirection_;
  std::vector<size_t> short_;
};

double DirectionAtStart(const tgContour& e) {
  const EntryPoint t = TangentOnEntry(e, 0);
  return std::atan2(t.y, t.x);
}

}  // namespace

void StartBetweenWays(const Drawing& d, const ContourBuffer& b, ContourChain& c) {
  c.Branch = BranchChoice::AskBetweenWays;
  if (b.ContourCount != 1) return;
  const tgContour& first = b.Entries[0];
  const double firstLength = EntryLength(first);
  const size_t count = c.RouteList.size();
  for (size_t k = 0; k < count; ++k) {
    tgRoute& r = c.RouteList[k];
    if (r.Kind <= 0 || r.Element < 0 || r.Element >= static_cast<int>(d.Elements.size())) continue;
    const tgContour e = RouteEntryFrom(d, r, r.StartX, r.StartY, c.Tolerance);
    const double length = EntryLength(e);
    if (length < firstLength || !AlongEachOther(first, e, c.Tolerance)) continue;
    // Where the first entry starts and ends on the longer (of an arc its
    // end points, not its centre).
    const EntryPoint firstStart = PointOnEntry(first, 0), firstEnd = PointOnEntry(first, 1);
    double t0 = ShareOnEntry(e, firstStart.x, firstStart.y), t1 = ShareOnEntry(e, firstEnd.x, firstEnd.y);
    if (t0 > t1) std::swap(t0, t1);
    const EntryPoint a = PointOnEntry(e, std::clamp(t0, 0.0, 1.0)), z = PointOnEntry(e, std::clamp(t1, 0.0, 1.0));
    const bool before = t0 * length > c.Tolerance, after = (1 - t1) * length > c.Tolerance;
    tgRoute rest = r;
    if (before) {
      r.EndX = a.x, r.EndY = a.y;
      NoteRouteMoved(c, static_cast<int>(k));
    } else {
      r.Kind = -std::abs(r.Kind);  // no piece before: the piece after, if any, is added
    }
    if (after) {
      rest.StartX = z.x, rest.StartY = z.y;
      rest.Kind = std::abs(rest.Kind);
      c.RouteList.push_back(rest);
    }
  }
}

void NarrowToWays(const Drawing& d, const ContourBuffer& b, ContourChain& c) {
  if (b.ContourCount <= 0 || b.ContourCount > kContourCapacity) return;
  const tgContour back = ReversedEntry(b.Entries[b.ContourCount - 1]);
  struct Way {
    BranchCandidate candidate;
    tgContour entry;
    double length;
  };
  std::vector<Way> ways;
  for (int k = 0; k < c.OfferedCount; ++k) {
    const tgRoute& r = c.RouteList.at(c.BranchCandidates[k].Route);
    if (r.Element < 0 || r.Element >= static_cast<int>(d.Elements.size())) continue;
    const tgContour entry = EntryFromEnd(d, c, r);
    if (AlongEachOther(entry, back, c.Tolerance)) continue;
    ways.push_back({c.BranchCandidates[k], entry, EntryLength(entry)});
  }
  // Shortest first, the order offered kept among equals.
  std::stable_sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) { return a.length < b.length; });
  std::vector<Way> kept;
  KeptWays index(c.Tolerance);
  for (const Way& w : ways) {
    const double direction = DirectionAtStart(w.entry);
    const long along =
        index.First(direction, [&](size_t k) { return AlongEachOther(w.entry, kept[k].entry, c.Tolerance); });
    if (along < 0) {
      index.Add(kept.size(), direction, w.length);
      kept.push_back(w);
      continue;
    }
    const Way& shorter = kept[size_t(along)];
    if (w.length - shorter.length < c.Tolerance) continue;  // the same line twice
    const EntryPoint far = PointOnEntry(shorter.entry, 1);
    tgRoute& rest = c.RouteList.at(w.candidate.Route);
    TrimRouteAtEnd(c, rest, far.x, far.y);
    rest.Kind = std::abs(rest.Kind);
    NoteRouteMoved(c, w.candidate.Route);
  }
  std::sort(kept.begin(), kept.end(),
            [](const Way& a, const Way& b) { return a.candidate.Route < b.candidate.Route; });
  c.OfferedCount = static_cast<int>(kept.size());
  for (size_t k = 0; k < kept.size(); ++k) c.BranchCandidates[k] = kept[k].candidate;
}

int ShortestAlongAtPick(const Drawing& d, int element, double pickX, double pickY, double tolerance) {
  if (element < 0 || element >= static_cast<int>(d.Elements.size())) return element;
  const tgDrawBase& picked = d.Elements[element];
  if (picked.Type != kLine && picked.Type != kArc) return element;
  const tgContour mine = FirstChainEntry(picked, element, pickX, pickY);
  const double reach = DistanceToEntry(mine, pickX, pickY) + tolerance;
  int best = element;
  double bestLength = EntryLength(mine);
  for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
    const tgDrawBase& e = d.Elements[i];
    if (i == element || e.Deleted || e.Page != picked.Page || e.Layer != picked.Layer) continue;
    if (e.Type != kLine && e.Type != kArc) continue;
    const tgContour other = FirstChainEntry(e, i, pickX, pickY);
    const double length = EntryLength(other);
    if (!(length < bestLength) || DistanceToEntry(other, pickX, pickY) > reach ||
        !AlongEachOther(other, mine, tolerance))
      continue;
    best = i;
    bestLength = length;
  }
  return best;
}

}  // namespace jv
