#include "core/contours/branch_ways.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    const EntryPoint firstEnd = PointOnEntry(first, 1);
    double t0 = ShareOnEntry(e, first.X1(), first.Y1()), t1 = ShareOnEntry(e, firstEnd.x, firstEnd.y);
    if (t0 > t1) std::swap(t0, t1);
    const EntryPoint a = PointOnEntry(e, std::clamp(t0, 0.0, 1.0)), z = PointOnEntry(e, std::clamp(t1, 0.0, 1.0));
    const bool before = t0 * length > c.Tolerance, after = (1 - t1) * length > c.Tolerance;
    tgRoute rest = r;
    if (before) {
      r.EndX = a.x, r.EndY = a.y;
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
  for (const Way& w : ways) {
    const auto along = std::find_if(kept.begin(), kept.end(),
                                    [&](const Way& k) { return AlongEachOther(w.entry, k.entry, c.Tolerance); });
    if (along == kept.end()) {
      kept.push_back(w);
      continue;
    }
    if (w.length - along->length < c.Tolerance) continue;  // the same line twice
    const EntryPoint far = PointOnEntry(along->entry, 1);
    tgRoute& rest = c.RouteList.at(w.candidate.Route);
    TrimRouteAtEnd(c, rest, far.x, far.y);
    rest.Kind = std::abs(rest.Kind);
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
