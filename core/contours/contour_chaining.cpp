#include "core/contours/contour_chaining.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/contours/branch_ways.h"
#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

bool Meets(const ContourChain& c, double x1, double y1, double x2, double y2) {
  return PointDistance(x1, y1, x2, y2) < c.Tolerance;
}

void Draw(ChainDisplay* display, int index, int colour) {
  if (display) display->DrawElement(index, colour);
}

void BringIntoView(ChainDisplay* display, double x, double y) {
  if (display) display->BringPointIntoView(x, y);
}

// Shows the hourglass for the lifetime of the scope.
class BusyScope {
  ChainDisplay* display_;

 public:
  explicit BusyScope(ChainDisplay* display) : display_(display) {
    if (display_) display_->SetBusy(true);
  }
  ~BusyScope() {
    if (display_) display_->SetBusy(false);
  }
};

tgRoute RouteOf(const tgDrawBase& e, int index) {
  tgRoute r;
  r.Element = index;
  if (e.Type == kLine) {
    r.Kind = 1;
    r.StartX = e.R(0);
    r.StartY = e.R(1);
    r.EndX = e.R(2);
    r.EndY = e.R(3);
  } else {
    r.Kind = 2;
    ArcEndPoints(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), r.StartX, r.StartY, r.EndX, r.EndY);
  }
  return r;
}

void CopyArc(const tgDrawBase& e, tgContour& out) {
  for (int k = 0; k < 5; ++k) out.V[k] = e.R(k);
}

// The route list grows in blocks while it is built and is cut to its length
// at the end; false when the memory cannot be had.
bool BuildRouteList(const Drawing& d, ContourChain& c, int picked) {
  const tgDrawBase& p = d.Elements[picked];
  try {
    c.RouteList.clear();
    c.MovedRoutes.clear();
    c.IndexedRoutes = 0;
    c.EndIndex = EntryBoxIndex();
    for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
      const tgDrawBase& e = d.Elements[i];
      if (i == picked || e.Deleted || e.Page != p.Page || e.Layer != p.Layer) continue;
      if (e.Type != kLine && e.Type != kArc) continue;
      if (c.RouteList.size() == c.RouteList.capacity()) c.RouteList.reserve(c.RouteList.size() + kRouteGrowth);
      c.RouteList.push_back(RouteOf(e, i));
    }
    c.RouteList.shrink_to_fit();
    std::vector<EntryBox> ends;
    ends.reserve(2 * c.RouteList.size());
    for (const tgRoute& r : c.RouteList) {
      ends.push_back({r.StartX, r.StartY, r.StartX, r.StartY});
      ends.push_back({r.EndX, r.EndY, r.EndX, r.EndY});
    }
    c.EndIndex = EntryBoxIndex(std::move(ends));
    c.IndexedRoutes = static_cast<int>(c.RouteList.size());
  } catch (const std::bad_alloc&) {
    c.RouteList.clear();
    return false;
  } catch (const std::length_error&) {
    c.RouteList.clear();
    return false;
  }
  return true;
}

// Every unused route with an end meeting the chain's end, in RouteList
// order, made used.
void GatherCandidates(ContourChain& c) {
  std::vector<int> near;
  const double t = c.Tolerance;
  c.EndIndex.Query(EntryBox{c.EndX - t, c.EndY - t, c.EndX + t, c.EndY + t}, [&](int end) {
    near.push_back(end / 2);
    return true;
  });
  near.insert(near.end(), c.MovedRoutes.begin(), c.MovedRoutes.end());
  for (int i = c.IndexedRoutes; i < static_cast<int>(c.RouteList.size()); ++i) near.push_back(i);
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  c.BranchCandidates.clear();
  for (const int i : near) {
    if (i < 0 || i >= static_cast<int>(c.RouteList.size())) continue;
    tgRoute& r = c.RouteList[i];
    if (r.Kind <= 0) continue;
    if (!Meets(c, r.StartX, r.StartY, c.EndX, c.EndY) && !Meets(c, r.EndX, r.EndY, c.EndX, c.EndY)) continue;
    r.Kind = -r.Kind;
    c.BranchCandidates.push_back({i, 0});
  }
  c.OfferedCount = static_cast<int>(c.BranchCandidates.size());
}

// The chain turned round, its end where it started: the chaining then
// goes on from the other end.
void TurnChainRound(ContourBuffer& b, ContourChain& c) {
  ReverseContourBuffer(b);
  std::swap(c.ClosureX, c.EndX);
  std::swap(c.ClosureY, c.EndY);
}

// Clicks this much nearer one candidate than another choose it.
constexpr double kSameDistance = 1e-9;

// Whether another offered way lies as near the click as the chosen one:
// the click then says nothing of which is meant (one on the line just
// chained, between the two beside it).
bool TiedWith(const ContourChain& c, int best) {
  for (int k = 0; k < c.OfferedCount; ++k)
    if (k != best && std::abs(c.BranchCandidates[k].Distance - c.BranchCandidates[best].Distance) <= kSameDistance)
      return true;
  return false;
}

int Finish(ContourBuffer& b, ContourChain& c, int32_t& chainState, int appended) {
  chainState = kChainIdle;
  if (c.Backward) TurnChainRound(b, c);
  c.Backward = false;
  return appended == 2 ? kEventContourClosed : kEventChainAbandoned;
}

}  // namespace

tgContour FirstChainEntry(const tgDrawBase& e, int element, double pickX, double pickY) {
  tgContour first;
  first.Element = element;
  first.Note = -1;
  if (e.Type == kLine) {
    const double x1 = e.R(0), y1 = e.R(1), x2 = e.R(2), y2 = e.R(3);
    // The pick lies left of the direction of travel; a pick on the line
    // runs from the first point.
    const double s = (x2 - x1) * (pickY - y1) - (y2 - y1) * (pickX - x1);
    first.Kind = kContourLine;
    if (s >= 0) {
      first.V[0] = x1, first.V[1] = y1, first.V[2] = x2, first.V[3] = y2;
    } else {
      first.V[0] = x2, first.V[1] = y2, first.V[2] = x1, first.V[3] = y1;
    }
  } else {
    CopyArc(e, first);
    // Picked inside the circle: the centre lies on the left, so the arc runs
    // counter-clockwise.
    first.Kind = PointDistance(e.R(0), e.R(1), pickX, pickY) < e.R(2) ? kContourCounterClockwise
                                                                        : kContourClockwise;
  }
  return first;
}

tgContour RouteEntryFrom(const Drawing& d, const tgRoute& r, double x, double y, double tolerance) {
  tgContour out;
  out.Element = r.Element;
  out.Note = -1;
  const bool fromStart = PointDistance(r.StartX, r.StartY, x, y) < tolerance;
  if (std::abs(r.Kind) == 1) {
    out.Kind = kContourLine;
    if (fromStart) {
      out.V[0] = r.StartX, out.V[1] = r.StartY, out.V[2] = r.EndX, out.V[3] = r.EndY;
    } else {
      out.V[0] = r.EndX, out.V[1] = r.EndY, out.V[2] = r.StartX, out.V[3] = r.StartY;
    }
  } else {
    const tgDrawBase& e = d.Elements[r.Element];
    CopyArc(e, out);
    // An arc the chain took a piece of, along a shorter one, runs on from
    // where that piece ended; its angles are put in order again, as a
    // piece across 0 degrees has them the wrong way round.
    double sx = 0, sy = 0, ex = 0, ey = 0;
    ArcEndPoints(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), sx, sy, ex, ey);
    const bool startMoved = sx != r.StartX || sy != r.StartY, endMoved = ex != r.EndX || ey != r.EndY;
    if (startMoved) out.V[3] = std::atan2(r.StartY - e.R(1), r.StartX - e.R(0));
    if (endMoved) out.V[4] = std::atan2(r.EndY - e.R(1), r.EndX - e.R(0));
    if (startMoved || endMoved) NormalizeArcAngles(out.V[3], out.V[4]);
    out.Kind = fromStart ? kContourCounterClockwise : kContourClockwise;
  }
  return out;
}

tgContour EntryFromEnd(const Drawing& d, const ContourChain& c, const tgRoute& r) {
  return RouteEntryFrom(d, r, c.EndX, c.EndY, c.Tolerance);
}

int ChainContour(Drawing& d, ContourBuffer& b, ContourChain& c, int element, double pickX, double pickY,
                 ChainDisplay* display, double tolerance) {
  if (element < 0 || element >= static_cast<int>(d.Elements.size())) return 0;
  const tgDrawBase& e = d.Elements[element];
  if (e.Type == kCircle) return -1;
  // Only lines and arcs chain; anything else leaves the command picking.
  if (e.Type != kLine && e.Type != kArc) return 0;
  BusyScope busy(display);

  const tgContour first = FirstChainEntry(e, element, pickX, pickY);
  b.Entries[0] = first;
  b.ContourCount = 1;
  Draw(display, element, kChainedColour);
  EntryStart(first, c.ClosureX, c.ClosureY);
  EntryEnd(first, c.EndX, c.EndY);
  c.Tolerance = tolerance;
  c.OfferedCount = 0;
  c.Candidate = tgRoute{};
  c.WholeChain = false;
  c.Backward = false;
  c.Branch = BranchChoice::Ask;

  if (!BuildRouteList(d, c, element)) {
    d.Notes.push_back({NoteKind::ErrorBox, kNoWorkMemoryText});
    return 0;
  }
  return 1;
}

int AppendChainElement(Drawing& d, ContourBuffer& b, ContourChain& c, ChainDisplay* display) {
  const tgRoute& r = c.Candidate;
  if (b.ContourCount >= kContourCapacity || r.Element < 0 || r.Element >= static_cast<int>(d.Elements.size()))
    return 0;
  tgContour& out = b.Entries[b.ContourCount];
  out = EntryFromEnd(d, c, r);
  if (out.Kind == kContourLine || out.Kind == kContourCounterClockwise) {
    c.EndX = out.Kind == kContourLine ? out.X2() : r.EndX;
    c.EndY = out.Kind == kContourLine ? out.Y2() : r.EndY;
  } else {
    c.EndX = r.StartX;
    c.EndY = r.StartY;
  }
  Draw(display, r.Element, kChainedColour);
  ++b.ContourCount;
  if (Meets(c, c.EndX, c.EndY, c.ClosureX, c.ClosureY)) return 2;
  if (b.ContourCount >= kChainLimit) {
    d.Notes.push_back({NoteKind::ErrorBox, kTooManyEntriesText});
    return 0;
  }
  return 1;
}

int ChainStep(Drawing& d, ContourBuffer& b, ContourChain& c, int32_t& chainState, double x, double y,
              ChainDisplay* display) {
  if (chainState == kChainBranchWait) {
    // The click chooses the offered candidate nearest to it; the others stay
    // used and are not offered again. Of two along each other (an island's
    // side on a part of another's), a click on both takes the shorter:
    // the longer is chosen where it runs on alone.
    int best = -1;
    double bestDistance = 0, bestLength = 0;
    for (int k = 0; k < c.OfferedCount; ++k) {
      BranchCandidate& bc = c.BranchCandidates[k];
      bc.Distance = INFINITY;
      const tgRoute& r = c.RouteList.at(bc.Route);
      if (r.Element < 0 || r.Element >= static_cast<int>(d.Elements.size())) continue;  // drawing replaced
      Draw(display, r.Element, d.Elements[r.Element].Color);
      // The distance to the piece offered: of an arc the chain took a
      // piece of, only the rest.
      const tgContour piece = EntryFromEnd(d, c, r);
      bc.Distance = piece.IsLine() ? PointSegmentDistance(r.StartX, r.StartY, r.EndX, r.EndY, x, y)
                                   : DistanceToArc(piece.CX(), piece.CY(), piece.R(), piece.StartAngle(),
                                                   piece.EndAngle(), x, y);
      const double length = EntryLength(piece);
      if (best < 0 || bc.Distance < bestDistance - kSameDistance ||
          (bc.Distance <= bestDistance + kSameDistance && length < bestLength - kSameDistance)) {
        best = k;
        bestDistance = bc.Distance;
        bestLength = length;
      }
    }
    if (best >= 0 && c.Branch == BranchChoice::AskBetweenWays && TiedWith(c, best)) {
      for (int k = 0; k < c.OfferedCount; ++k)
        Draw(display, c.RouteList[c.BranchCandidates[k].Route].Element, kHighlightColour);
      if (display) display->Beep();
      return kEventBranchWait;
    }
    c.OfferedCount = 0;
    if (best < 0) {  // nothing was offered: nothing to continue with
      chainState = kChainIdle;
      return kEventChainAbandoned;
    }
    c.Candidate = c.RouteList[c.BranchCandidates[best].Route];
    const int appended = AppendChainElement(d, b, c, display);
    if (appended != 1) return Finish(b, c, chainState, appended);
    chainState = kChaining;
  }
  if (chainState != kChaining) return kEventBranchWait;

  BusyScope busy(display);
  for (;;) {
    GatherCandidates(c);
    if (c.Branch == BranchChoice::AskBetweenWays) NarrowToWays(d, b, c);
    if (c.OfferedCount == 0) {
      if (c.WholeChain && !c.Backward) {
        TurnChainRound(b, c);
        c.Backward = true;
        continue;
      }
      if (c.Backward) TurnChainRound(b, c);
      c.Backward = false;
      BringIntoView(display, c.EndX, c.EndY);
      chainState = kChainIdle;
      return kEventContourOpen;
    }
    if (c.OfferedCount == 1) {
      c.Candidate = c.RouteList[c.BranchCandidates[0].Route];
      c.OfferedCount = 0;
      const int appended = AppendChainElement(d, b, c, display);
      if (appended != 1) return Finish(b, c, chainState, appended);
      continue;
    }
    BringIntoView(display, c.EndX, c.EndY);
    for (int k = 0; k < c.OfferedCount; ++k)
      Draw(display, c.RouteList[c.BranchCandidates[k].Route].Element, kHighlightColour);
    if (display) display->ShowMessageText(kChooseBranchText);
    chainState = kChainBranchWait;
    return kEventBranchWait;
  }
}

std::vector<tgContour> FollowClosedContour(Drawing& d, int element, double pickX, double pickY, double tolerance) {
  const size_t notes = d.Notes.size();
  std::vector<tgContour> out;
  try {
    auto b = std::make_unique<ContourBuffer>();
    ContourChain c;
    int32_t state = kChaining;
    const bool started = ChainContour(d, *b, c, element, pickX, pickY, nullptr, tolerance) == 1;
    if (started && ChainStep(d, *b, c, state, pickX, pickY, nullptr) == kEventContourClosed)
      out.assign(b->Entries.begin(), b->Entries.begin() + std::clamp<int>(b->ContourCount, 0, kContourCapacity));
  } catch (const std::bad_alloc&) {
    out.clear();
  }
  d.Notes.resize(std::min(notes, d.Notes.size()));
  return out;
}

void NoteRouteMoved(ContourChain& c, int route) {
  if (route < c.IndexedRoutes) c.MovedRoutes.push_back(route);
}

int DeclineBranchChoice(ContourChain& c, int32_t& chainState) {
  if (chainState != kChainBranchWait) return 0;
  chainState = kChainIdle;
  c.OfferedCount = 0;
  c.Backward = false;
  return kEventChainAbandoned;
}

void DrawChainState(const ContourBuffer& b, const ContourChain& c, ChainDisplay& display) {
  const int n = std::min<int>(b.ContourCount, kContourCapacity);
  for (int i = 0; i < n; ++i) display.DrawElement(b.Entries[i].Element, kChainedColour);
  for (int k = 0; k < c.OfferedCount; ++k)
    display.DrawElement(c.RouteList[c.BranchCandidates[k].Route].Element, kHighlightColour);
}

}  // namespace jv
