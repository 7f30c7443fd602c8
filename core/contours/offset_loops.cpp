#include "core/contours/offset_loops.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/contours/contour_offset.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// Cuts closer together than this along the chain are one; pieces shorter
// than it are left out of a slice.
constexpr double kCutSnap = 1e-7;
// Slice ends this close together are one point when slices are joined.
constexpr double kStitchTolerance = 1e-6;

double LoopPointDistance(EntryPoint a, EntryPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

EntryPoint StartOf(const tgContour& e) { return PointOnEntry(e, 0); }
EntryPoint EndOf(const tgContour& e) { return PointOnEntry(e, 1); }

// A place along the chain: entry i at share t, 0 <= t < 1.
struct Position {
  int i = 0;
  double t = 0;
  double Along() const { return i + t; }
  bool operator==(const Position&) const = default;
};

tgContour Circle(EntryPoint c, double r) {
  tgContour e;
  e.Kind = kContourCounterClockwise;
  e.CX() = c.x, e.CY() = c.y, e.R() = r, e.StartAngle() = 0, e.EndAngle() = kTwoPi;
  return e;
}

// The edges of the band within `distance` of each element: the element
// moved to both sides, and the circles about its ends.
std::vector<tgContour> BandEdges(std::span<const tgContour> walls, double distance) {
  std::vector<tgContour> edges;
  for (const tgContour& w : walls) {
    edges.push_back(Circle(StartOf(w), distance));
    edges.push_back(Circle(EndOf(w), distance));
    for (const double side : {distance, -distance}) {
      tgContour moved = w;
      if (w.IsLine()) {
        const double length = EntryLength(w);
        if (length == 0) continue;
        const double nx = -(w.Y2() - w.Y1()) / length * side, ny = (w.X2() - w.X1()) / length * side;
        moved.X1() += nx, moved.Y1() += ny, moved.X2() += nx, moved.Y2() += ny;
      } else {
        moved.R() = w.R() + side;
        if (moved.R() <= 0) continue;
      }
      edges.push_back(moved);
    }
  }
  return edges;
}

// The shares of each entry where the chain meets itself or, for an open
// contour, crosses the edge of the band within the distance of it.
std::vector<std::vector<double>> MeetingShares(std::span<const tgContour> chain, const OffsetWalls& walls,
                                               double distance) {
  const int m = static_cast<int>(chain.size());
  std::vector<std::vector<double>> shares(m);
  const EntryBoxIndex index(chain);
  for (int i = 0; i < m; ++i) {
    if (EntryLength(chain[i]) == 0) continue;
    const EntryPoint joint = EndOf(chain[i]);
    index.Query(BoxOfEntry(chain[i]).Grown(kMeetingTolerance), [&](int j) {
      if (j <= i || EntryLength(chain[j]) == 0) return true;
      EntryMeeting meets[2];
      const int n = EntryMeetings(chain[i], chain[j], meets);
      for (int k = 0; k < n; ++k) {
        // Neighbours meet at their common end anyway.
        if (j == i + 1 && LoopPointDistance(meets[k].p, joint) <= kCutSnap) continue;
        if (walls.Closed() && i == 0 && j == m - 1 && LoopPointDistance(meets[k].p, StartOf(chain[0])) <= kCutSnap) continue;
        shares[i].push_back(meets[k].ta);
        shares[j].push_back(meets[k].tb);
      }
      return true;
    });
  }
  if (walls.Closed()) return shares;
  // Near an open contour's ends the chain can come round to the other side
  // of an element, where the band within the distance ends in no piece of
  // the chain: it is cut where it crosses the edge of any element's band.
  for (const tgContour& edge : BandEdges(walls.Entries(), distance)) {
    index.Query(BoxOfEntry(edge).Grown(kMeetingTolerance), [&](int i) {
      EntryMeeting meets[2];
      const int n = EntryMeetings(chain[i], edge, meets);
      for (int k = 0; k < n; ++k) shares[i].push_back(meets[k].ta);
      return true;
    });
  }
  return shares;
}

// The cuts in the order of the chain, each place once; a cut at an entry's
// end is the next entry's start.
std::vector<Position> CutPositions(std::span<const tgContour> chain, const std::vector<std::vector<double>>& shares,
                                   bool closed) {
  const int m = static_cast<int>(chain.size());
  std::vector<Position> cuts;
  for (int i = 0; i < m; ++i) {
    const double length = EntryLength(chain[i]);
    for (const double t : shares[i]) {
      if (t * length <= kCutSnap) {
        cuts.push_back({i, 0});
      } else if ((1 - t) * length > kCutSnap) {
        cuts.push_back({i, t});
      } else if (i + 1 < m || closed) {
        cuts.push_back({(i + 1) % m, 0});
      }
    }
  }
  std::sort(cuts.begin(), cuts.end(),
            [](const Position& a, const Position& b) { return a.i != b.i ? a.i < b.i : a.t < b.t; });
  std::vector<Position> out;
  for (const Position& c : cuts)
    if (out.empty() || out.back().i != c.i || (c.t - out.back().t) * EntryLength(chain[c.i]) > kCutSnap)
      out.push_back(c);
  if (!closed && !out.empty() && out.front() == Position{0, 0}) out.erase(out.begin());
  return out;
}

struct Slice {
  Position from, to;
  std::vector<tgContour> pieces;
  struct Share {
    int i;
    double t0, t1;
  };
  std::vector<Share> shares;  // of each piece: its entry of the chain and the shares it spans
  double length = 0;
  bool keeps = false;
  EntryPoint Start() const { return StartOf(pieces.front()); }
  EntryPoint End() const { return EndOf(pieces.back()); }
};

void AddPiece(Slice& s, std::span<const tgContour> chain, int i, double t0, double t1) {
  const tgContour& e = chain[i];
  const double length = EntryLength(e) * (t1 - t0);
  if (!(length > 0)) return;
  s.pieces.push_back(t0 == 0 && t1 == 1 ? e : EntryPiece(e, t0, t1));
  s.shares.push_back({i, t0, t1});
  s.length += length;
}

// The chain from one cut forward to the next; once round a closed chain
// when they are the same. An open chain's end is entry m at share 0.
Slice SliceBetween(std::span<const tgContour> chain, Position from, Position to, bool closed) {
  const int m = static_cast<int>(chain.size());
  Slice s;
  s.from = from, s.to = to;
  if (to.i == from.i && to.t > from.t) {
    AddPiece(s, chain, from.i, from.t, to.t);
    return s;
  }
  AddPiece(s, chain, from.i, from.t, 1);
  auto next = [&](int k) { return closed ? (k + 1) % m : k + 1; };
  for (int k = next(from.i); k != to.i && k < m; k = next(k)) AddPiece(s, chain, k, 0, 1);
  if (to.i < m && to.t > 0) AddPiece(s, chain, to.i, 0, to.t);
  return s;
}

std::vector<Slice> Slices(std::span<const tgContour> chain, const std::vector<Position>& cuts, bool closed) {
  const int m = static_cast<int>(chain.size());
  std::vector<Slice> slices;
  if (closed) {
    if (cuts.empty()) return {SliceBetween(chain, {0, 0}, {0, 0}, true)};
    for (size_t k = 0; k < cuts.size(); ++k)
      slices.push_back(SliceBetween(chain, cuts[k], cuts[(k + 1) % cuts.size()], true));
  } else {
    Position from{0, 0};
    for (const Position& c : cuts) {
      slices.push_back(SliceBetween(chain, from, c, false));
      from = c;
    }
    slices.push_back(SliceBetween(chain, from, {m, 0}, false));
  }
  std::erase_if(slices, [](const Slice& s) { return s.pieces.empty(); });
  return slices;
}

// A joined run of slices; `loop` when it closed on its first slice.
struct Run {
  std::vector<int> slices;
  bool loop = false;
  double length = 0;
};

// How far forward along the chain b lies from a.
double Forward(Position a, Position b, int m, bool closed) {
  const double d = b.Along() - a.Along();
  if (d >= 0) return d;
  return closed ? d + m : d + 2.0 * m;
}

// Joins the kept slices: each goes on with a kept slice that starts where
// it ends, the one nearest forward along the chain (its own continuation
// when that was kept). Runs start from the slices nothing leads into.
std::vector<Run> Stitch(const std::vector<Slice>& slices, int m, bool closed) {
  std::vector<int> kept;
  for (int k = 0; k < static_cast<int>(slices.size()); ++k)
    if (slices[k].keeps) kept.push_back(k);
  std::vector<int> byX = kept;
  std::sort(byX.begin(), byX.end(), [&](int a, int b) { return slices[a].Start().x < slices[b].Start().x; });
  auto startingAt = [&](EntryPoint p, auto&& visit) {
    auto it = std::lower_bound(byX.begin(), byX.end(), p.x - kStitchTolerance,
                               [&](int k, double x) { return slices[k].Start().x < x; });
    for (; it != byX.end() && slices[*it].Start().x <= p.x + kStitchTolerance; ++it)
      if (LoopPointDistance(slices[*it].Start(), p) <= kStitchTolerance) visit(*it);
  };
  std::vector<bool> led(slices.size(), false), used(slices.size(), false);
  for (const int k : kept) startingAt(slices[k].End(), [&](int q) { led[q] = led[q] || q != k; });
  std::vector<int> order;
  for (const int k : kept)
    if (!led[k]) order.push_back(k);
  for (const int k : kept)
    if (led[k]) order.push_back(k);

  std::vector<Run> runs;
  for (const int first : order) {
    if (used[first]) continue;
    Run run{{first}};
    used[first] = true;
    for (int cur = first;;) {
      int best = -1;
      double nearest = std::numeric_limits<double>::infinity();
      startingAt(slices[cur].End(), [&](int q) {
        if (used[q] && q != first) return;
        const double forward = Forward(slices[cur].to, slices[q].from, m, closed);
        if (forward < nearest) nearest = forward, best = q;
      });
      if (best < 0) break;
      if (best == first) {
        run.loop = true;
        break;
      }
      run.slices.push_back(best);
      used[best] = true;
      cur = best;
    }
    for (const int k : run.slices) run.length += slices[k].length;
    runs.push_back(run);
  }
  return runs;
}

// The pieces of a run in order; two pieces of one entry of the chain that
// a cut parted and the run joined again are one.
std::vector<tgContour> PiecesOf(std::span<const tgContour> chain, const std::vector<Slice>& slices, const Run& run) {
  std::vector<tgContour> out;
  Slice::Share last{-1, 0, 0};
  for (const int k : run.slices) {
    for (size_t p = 0; p < slices[k].pieces.size(); ++p) {
      const Slice::Share& share = slices[k].shares[p];
      if (!out.empty() && share.i == last.i && share.t0 == last.t1) {
        last.t1 = share.t1;
        out.back() = EntryPiece(chain[share.i], last.t0, last.t1);
        continue;
      }
      out.push_back(slices[k].pieces[p]);
      last = share;
    }
  }
  return out;
}

}  // namespace

std::vector<tgContour> LoopStartedAt(std::vector<tgContour> loop, EntryPoint p) {
  size_t best = 0;
  double nearest = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < loop.size(); ++k) {
    const double d = DistanceToEntry(loop[k], p.x, p.y);
    if (d < nearest) nearest = d, best = k;
  }
  const tgContour& e = loop[best];
  double t = std::clamp(ShareOnEntry(e, p.x, p.y), 0.0, 1.0);
  if (e.IsArc() && LoopPointDistance(PointOnEntry(e, t), p) > nearest + kMeetingTolerance)
    t = LoopPointDistance(StartOf(e), p) <= LoopPointDistance(EndOf(e), p) ? 0 : 1;  // nearest at an end
  const double length = EntryLength(e);
  std::vector<tgContour> out;
  if (t * length <= kCutSnap || (1 - t) * length <= kCutSnap) {
    const size_t start = t * length <= kCutSnap ? best : (best + 1) % loop.size();
    out.insert(out.end(), loop.begin() + start, loop.end());
    out.insert(out.end(), loop.begin(), loop.begin() + start);
    return out;
  }
  out.push_back(EntryPiece(e, t, 1));
  out.insert(out.end(), loop.begin() + best + 1, loop.end());
  out.insert(out.end(), loop.begin(), loop.begin() + best);
  out.push_back(EntryPiece(e, 0, t));
  return out;
}

namespace {

double DistanceToPieces(const std::vector<tgContour>& pieces, EntryPoint p) {
  double least = std::numeric_limits<double>::infinity();
  for (const tgContour& e : pieces) least = std::min(least, DistanceToEntry(e, p.x, p.y));
  return least;
}

// Lines shorter than the coincidence tolerance, and arcs that short whose
// turn is below it too, are dropped, the next entry taken back to the end of
// the one before. (A corner arc of the first pass is shorter, but turns.)
bool Tiny(const tgContour& e) {
  if (EntryLength(e) >= kOffsetEps) return false;
  return !e.IsArc() || std::abs(e.EndAngle() - e.StartAngle()) < kOffsetEps;
}

void DropTinyEntries(std::vector<tgContour>& entries, bool closed) {
  for (size_t k = 0; k < entries.size() && entries.size() > 1;) {
    if (!Tiny(entries[k])) {
      ++k;
      continue;
    }
    const bool hasPrev = k > 0 || closed, hasNext = k + 1 < entries.size() || closed;
    if (hasPrev && hasNext) {
      tgContour& prev = entries[(k + entries.size() - 1) % entries.size()];
      tgContour& next = entries[(k + 1) % entries.size()];
      const EntryPoint p = EndOf(prev);
      if (next.IsLine() || !prev.IsLine())
        MoveEntryStart(next, p.x, p.y);
      else
        MoveEntryEnd(prev, StartOf(next).x, StartOf(next).y);
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

}  // namespace

OffsetWalls::OffsetWalls(std::span<const tgContour> contour, bool closed)
    : entries_(contour.begin(), contour.end()), index_(contour), closed_(closed) {
  const size_t n = entries_.size();
  double widest = 0;
  for (size_t i = 0; i + 1 < n || (closed && i < n && n > 1); ++i)
    widest = std::max(widest, LoopPointDistance(EndOf(entries_[i]), StartOf(entries_[(i + 1) % n])));
  slack_ = widest + kKeepTolerance;
}

double OffsetWalls::NearestWithin(const tgContour& e, double limit) const {
  double least = limit;
  index_.Query(BoxOfEntry(e).Grown(std::max(limit, 0.0)), [&](int k) {
    least = std::min(least, DistanceBetweenEntries(e, entries_[k]));
    return least > 0;
  });
  return least;
}

LoopCut RemoveContourLoops(std::span<const tgContour> chain, const OffsetWalls& walls, double distance) {
  LoopCut cut;
  if (chain.empty()) return cut;
  const int m = static_cast<int>(chain.size());
  const bool closed = walls.Closed();
  std::vector<Slice> slices = Slices(chain, CutPositions(chain, MeetingShares(chain, walls, distance), closed), closed);
  const double least = walls.Least(distance);
  for (Slice& s : slices)
    s.keeps = std::all_of(s.pieces.begin(), s.pieces.end(), [&](const tgContour& e) {
      const bool bridge = e.Element == kBridgeElement && EntryLength(e) > walls.Slack();
      return !bridge && walls.NearestWithin(e, least) >= least;
    });
  const std::vector<Run> runs = Stitch(slices, m, closed);

  // The run to keep: of a closed contour the loop nearest the chain's
  // start (the one through it when it survives); of an open one the run
  // from the chain's start, or else the longest (where the offsets of the
  // contour's two ends cross, the loop they close).
  const EntryPoint start = StartOf(chain.front());
  int chosen = -1;
  double best = std::numeric_limits<double>::infinity();
  for (int k = 0; k < static_cast<int>(runs.size()); ++k) {
    if (closed && !runs[k].loop) continue;
    double rank = -runs[k].length;
    if (closed)
      rank = DistanceToPieces(PiecesOf(chain, slices, runs[k]), start);
    else if (slices[runs[k].slices.front()].from == Position{0, 0})
      rank = -std::numeric_limits<double>::infinity();
    if (rank < best) best = rank, chosen = k;
  }
  if (chosen < 0) return cut;
  for (int k = 0; k < static_cast<int>(runs.size()); ++k)
    if (k != chosen && runs[k].length > kLeftOutLength) cut.leftOut.push_back(PiecesOf(chain, slices, runs[k]));
  Run run = runs[chosen];
  if (run.loop && !(closed && best <= kCutSnap)) {
    // A loop that does not pass the chain's start starts where it comes
    // first along the chain after it.
    const auto first = std::min_element(run.slices.begin(), run.slices.end(), [&](int a, int b) {
      return Forward({0, 0}, slices[a].from, m, true) < Forward({0, 0}, slices[b].from, m, true);
    });
    std::rotate(run.slices.begin(), first, run.slices.end());
  }
  cut.entries = PiecesOf(chain, slices, run);
  if (closed && best <= kCutSnap) cut.entries = LoopStartedAt(std::move(cut.entries), start);
  DropTinyEntries(cut.entries, closed);
  return cut;
}

}  // namespace jv
