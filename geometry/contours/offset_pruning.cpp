#include "geometry/contours/offset_pruning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"

namespace {

struct Segment {
  Point2 a, b;
};

bool LineOf(const Edge* e, Segment* s) {
  return e && e->curve && e->curve->kind == kCurveLine && GetEdgeStartPoint(e, &s->a) && GetEdgeEndPoint(e, &s->b);
}

// The segment moved back by the distance from its right side: the part of
// the source it is the offset of.
bool SourceOf(const Segment& s, double distance, Segment* source) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, length = std::hypot(dx, dy);
  if (!(length > 0)) return false;
  const Point2 back = {-dy / length * distance, dx / length * distance};
  *source = {{s.a.x + back.x, s.a.y + back.y}, {s.b.x + back.x, s.b.y + back.y}};
  return true;
}

double DistanceToSegment(const Point2& p, const Segment& s) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, squared = dx * dx + dy * dy;
  const double t = squared > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / squared, 0.0, 1.0) : 0;
  return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
}

// Where u crosses v: the share of the way along each. False when they are
// parallel or meet nowhere but at u's start or v's end.
bool Crossing(const Segment& u, const Segment& v, double* s, double* t) {
  const Point2 du = {u.b.x - u.a.x, u.b.y - u.a.y}, dv = {v.b.x - v.a.x, v.b.y - v.a.y};
  const Point2 w = {v.a.x - u.a.x, v.a.y - u.a.y};
  const double across = du.x * dv.y - du.y * dv.x;
  if (across == 0) return false;
  *s = (w.x * dv.y - w.y * dv.x) / across;
  *t = (w.x * du.y - w.y * du.x) / across;
  return *s > 0 && *s <= 1 && *t >= 0 && *t < 1;
}

// A cut of the joint between a piece's last line a and the next piece's
// first line b: where they cross, as shares of the way along each.
struct JointCut {
  bool made = false;
  Point2 at{};
  double onA = 0, onB = 0;
};

bool ShorterThan(const Segment& s, double length) { return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) < length; }

// a and b cut where they cross, when one of them is shorter than the
// distance, their ends are the offsets of one joint of the source, and a's
// end lies nearer than the distance to b's source line, b's start to a's.
// Only lines that short cross many others; the overlap of two longer ones
// is left to the trimming, which also settles where pieces run along each
// other (a region exactly twice the distance wide somewhere). At the
// crossing both lie at the distance from both lines; a point's distance
// from a segment is convex along a line, so all of a beyond the crossing
// lies nearer to b's source line than the distance, and all of b before it
// nearer to a's.
JointCut CutAt(const Edge* a, const Edge* b, double distance) {
  JointCut cut;
  Segment u, v, su, sv;
  if (a == b || !LineOf(a, &u) || !LineOf(b, &v) || (!ShorterThan(u, distance) && !ShorterThan(v, distance)) ||
      !SourceOf(u, distance, &su) || !SourceOf(v, distance, &sv) ||
      std::hypot(su.b.x - sv.a.x, su.b.y - sv.a.y) > PointTolerance || !Crossing(u, v, &cut.onA, &cut.onB))
    return cut;
  // Nearer by more than the rounding of the numbers measured.
  const double scale = std::max({std::fabs(u.b.x), std::fabs(u.b.y), std::fabs(v.a.x), std::fabs(v.a.y), distance});
  const double nearer = distance - std::max(1e-9 * distance, 64 * std::numeric_limits<double>::epsilon() * scale);
  cut.made = DistanceToSegment(u.b, sv) < nearer && DistanceToSegment(v.a, su) < nearer;
  cut.at = {u.a.x + cut.onA * (u.b.x - u.a.x), u.a.y + cut.onA * (u.b.y - u.a.y)};
  return cut;
}

// Takes back every cut of a run of cut joints in which a piece of one line
// would be cut past itself: there the source turns more sharply than the
// distance allows (a corner of a radius below the distance), and what
// remains of the run is a fan of offset lines all within a hair of the
// distance, which the trimming tells apart only with the crossings the
// cuts take away.
void TakeBackCrossedRuns(const std::vector<Contour*>& pieces, bool closed, std::vector<JointCut>& cuts) {
  const int count = static_cast<int>(pieces.size()), joints = static_cast<int>(cuts.size());
  const auto joint = [&](int j) -> JointCut* {
    if (j < 0 || j >= count) {
      if (!closed) return nullptr;
      j = (j + count) % count;
    }
    return j < joints ? &cuts[static_cast<size_t>(j)] : nullptr;
  };
  for (int m = 0; m < count; ++m) {
    // Piece m lies between joints m - 1 and m.
    JointCut* before = joint(m - 1);
    JointCut* after = joint(m);
    if (!before || !after || before == after || !before->made || !after->made ||
        GetFirstEdge(pieces[static_cast<size_t>(m)]) != GetLastEdge(pieces[static_cast<size_t>(m)]) ||
        before->onB < after->onA)
      continue;
    for (int j = m - 1, steps = 0; steps < joints && joint(j) && joint(j)->made; --j, ++steps) joint(j)->made = false;
    for (int j = m, steps = 0; steps < joints && joint(j) && joint(j)->made; ++j, ++steps) joint(j)->made = false;
  }
}

// Cuts leave lines shorter than the tolerance where the offset nearly
// closes up; each touches its neighbours' neighbours within the tolerance,
// and would be linked with them all and each link measured. They are made
// into lines twice the tolerance long at least, whose neighbours'
// neighbours lie farther than that (the offset's result has its runs of
// tiny edges made into lines alike).
void TidyCutPiece(Contour* piece) {
  const double least = 2 * PointTolerance;
  for (void* item : PtrItems(piece->edges)) {
    Point2 a, b;
    const auto* e = static_cast<const Edge*>(item);
    if (GetEdgeStartPoint(e, &a) && GetEdgeEndPoint(e, &b) && Point2Distance(&a, &b) < PointTolerance) {
      RemoveTinyEdges(piece->edges, least);
      CloseChainGaps(piece->edges, piece->closed ? least : 0);
      break;
    }
  }
  RecomputeContourBox(piece);
  UpdateContourClosed(piece);
}

}  // namespace

void CutRightTurnOverlaps(PtrList* offsetPieces, bool closed, double distance) {
  if (!(distance > 0) || GetPtrListCount(offsetPieces) == 0) return;
  std::vector<Contour*> pieces;
  for (void* item : PtrItems(offsetPieces)) pieces.push_back(static_cast<Contour*>(item));
  // Joint j lies between piece j and the next one, the last (closed) between
  // the last piece and the first; a piece closed already has none.
  const size_t count = pieces.size();
  const size_t joints = closed && !(count == 1 && pieces[0]->closed) ? count : count - 1;
  std::vector<JointCut> cuts(joints);
  for (size_t j = 0; j < joints; ++j) cuts[j] = CutAt(GetLastEdge(pieces[j]), GetFirstEdge(pieces[(j + 1) % count]), distance);
  TakeBackCrossedRuns(pieces, closed, cuts);
  for (size_t j = 0; j < joints; ++j) {
    if (!cuts[j].made) continue;
    MoveEdgeEndTo(GetLastEdge(pieces[j]), &cuts[j].at);
    MoveEdgeStartTo(GetFirstEdge(pieces[(j + 1) % count]), &cuts[j].at);
  }
  // Pieces joined at their cuts: each run joins into its first piece.
  std::vector<Contour*> cut;
  PtrNode* n = GetFirstPtrNode(offsetPieces);
  for (size_t j = 0; n && n->next; ++j) {
    if (!cuts[j].made) {
      n = n->next;
      continue;
    }
    auto* piece = static_cast<Contour*>(n->item);
    auto* next = static_cast<Contour*>(n->next->item);
    if (cut.empty() || cut.back() != piece) cut.push_back(piece);
    JoinContours(piece, next);
    FreeContour(next);
    RemovePtrNode(offsetPieces, n->next);
  }
  if (n && joints == count && cuts[joints - 1].made) {
    auto* last = static_cast<Contour*>(n->item);
    auto* first = static_cast<Contour*>(GetFirstPtrListItem(offsetPieces));
    if (cut.empty() || cut.back() != last) cut.push_back(last);
    if (first != last) {
      JoinContours(last, first);
      std::erase(cut, first);
      FreeContour(first);
      RemoveFirstPtrNode(offsetPieces);
    }
  }
  for (Contour* piece : cut) TidyCutPiece(piece);
}
