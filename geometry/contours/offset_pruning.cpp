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

// Where the lines through u and v cross: the share of the way along each.
// False when they are parallel.
bool LinesCross(const Segment& u, const Segment& v, double* s, double* t) {
  const Point2 du = {u.b.x - u.a.x, u.b.y - u.a.y}, dv = {v.b.x - v.a.x, v.b.y - v.a.y};
  const Point2 w = {v.a.x - u.a.x, v.a.y - u.a.y};
  const double across = du.x * dv.y - du.y * dv.x;
  if (across == 0) return false;
  *s = (w.x * dv.y - w.y * dv.x) / across;
  *t = (w.x * du.y - w.y * du.x) / across;
  return std::isfinite(*s) && std::isfinite(*t);
}

// A cut between a kept piece's last line a and a later piece's first line
// b: where they cross, as shares of the way along each, and the piece b
// starts.
struct JointCut {
  bool made = false;
  Point2 at{};
  double onA = 0, onB = 0;
  size_t next = 0;
};

bool ShorterThan(const Segment& s, double length) { return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) < length; }

enum class Meeting {
  kNone,    // left to the trimming
  kCut,     // a and b cut where they cross
  kPassed,  // b crosses a before a's kept part: none of a belongs to the offset
};

// How a's kept part (from the share aStart of the way along it) and b
// meet, when one of them is shorter than the distance and b's start lies
// nearer than the distance to a's source line, a's end to b's. Only lines
// that short cross many others; the overlap of two longer ones is left to
// the trimming, which also settles where pieces run along each other (a
// region exactly twice the distance wide somewhere). At the crossing both
// lie at the distance from both lines; a point's distance from a segment is
// convex along a line, so all of a beyond the crossing lies nearer to b's
// source line than the distance, and all of b before it nearer to a's.
// When b crosses a before aStart, all that was left of a lies nearer to b's
// source line. adjacent: a's end and b's start are the offsets of one joint
// of the source; otherwise the pieces between them have been found to lie
// wholly nearer to some source line than the distance.
Meeting Meet(const Edge* a, double aStart, const Edge* b, double distance, bool adjacent, JointCut* cut) {
  Segment u, v, su, sv;
  double onA = 0, onB = 0;
  if (a == b || !LineOf(a, &u) || !LineOf(b, &v) || (!ShorterThan(u, distance) && !ShorterThan(v, distance)) ||
      !SourceOf(u, distance, &su) || !SourceOf(v, distance, &sv) ||
      (adjacent && std::hypot(su.b.x - sv.a.x, su.b.y - sv.a.y) > PointTolerance) || !LinesCross(u, v, &onA, &onB) ||
      !(onB >= 0 && onB < 1) || onA > 1)
    return Meeting::kNone;
  // Nearer by more than the rounding of the numbers measured.
  const double scale = std::max({std::fabs(u.b.x), std::fabs(u.b.y), std::fabs(v.a.x), std::fabs(v.a.y), distance});
  const double nearer = distance - std::max(1e-9 * distance, 64 * std::numeric_limits<double>::epsilon() * scale);
  if (!(DistanceToSegment(u.b, sv) < nearer)) return Meeting::kNone;
  if (onA <= aStart) return Meeting::kPassed;
  if (!(DistanceToSegment(v.a, su) < nearer)) return Meeting::kNone;
  cut->made = true;
  cut->onA = onA;
  cut->onB = onB;
  cut->at = {u.a.x + onA * (u.b.x - u.a.x), u.a.y + onA * (u.b.y - u.a.y)};
  return Meeting::kCut;
}

bool IsOneEdge(const Contour* piece) { return GetFirstEdge(piece) == GetLastEdge(piece); }

// The cuts of a run of pieces taken in turn, each met with the pieces kept
// before it. Where the source turns more sharply than the distance allows
// (a corner of a radius below the distance, drawn as short lines), each
// offset line is crossed by the next one before the cut of the one before
// it: none of it belongs to the offset, it is dropped, and the next line is
// met with the one before. Each piece is dropped at most once, and a piece
// tries at most kDeepest pieces back, so the work grows as the pieces do.
class RunCutter {
 public:
  RunCutter(const std::vector<Contour*>& pieces, double distance)
      : pieces_(pieces), distance_(distance), cuts_(pieces.size()), dropped_(pieces.size(), false) {}

  void Start(size_t piece) { kept_.assign(1, {piece, 0}); }

  void Add(size_t piece) {
    const Edge* first = GetFirstEdge(pieces_[piece]);
    JointCut cut;
    size_t depth = kept_.size();
    for (size_t back = 0; depth > 0 && back <= kDeepest; ++back) {
      const Kept& u = kept_[depth - 1];
      const Meeting m = Meet(GetLastEdge(pieces_[u.piece]), u.start, first, distance_, back == 0, &cut);
      if (m == Meeting::kCut) break;
      // A piece is dropped only between two cuts, with its one line.
      if (m != Meeting::kPassed || depth < 2 || !IsOneEdge(pieces_[u.piece])) {
        cut.made = false;
        break;
      }
      --depth;
    }
    if (!cut.made || depth == 0) {
      Start(piece);
      return;
    }
    for (size_t k = depth; k < kept_.size(); ++k) {
      dropped_[kept_[k].piece] = true;
      cuts_[kept_[k].piece].made = false;
    }
    kept_.resize(depth);
    cut.next = piece;
    cuts_[kept_.back().piece] = cut;
    kept_.push_back({piece, IsOneEdge(pieces_[piece]) ? cut.onB : 0});
  }

  // The joint of the last piece and the first of a closed run, when the
  // first piece has not been cut past it from its other end.
  void Close(size_t firstPiece) {
    const Kept& last = kept_.back();
    JointCut cut;
    const Contour* first = pieces_[firstPiece];
    if (Meet(GetLastEdge(pieces_[last.piece]), last.start, GetFirstEdge(first), distance_, true, &cut) != Meeting::kCut)
      return;
    if (IsOneEdge(first) && cuts_[firstPiece].made && !(cut.onB < cuts_[firstPiece].onA)) return;
    cut.next = firstPiece;
    cuts_[last.piece] = cut;
  }

  const std::vector<JointCut>& Cuts() const { return cuts_; }
  const std::vector<bool>& Dropped() const { return dropped_; }

 private:
  static constexpr size_t kDeepest = 64;
  struct Kept {
    size_t piece;
    double start;  // the share of its last line before which it is cut away
  };
  const std::vector<Contour*>& pieces_;
  double distance_;
  std::vector<JointCut> cuts_;  // by the piece whose end is cut
  std::vector<bool> dropped_;
  std::vector<Kept> kept_;
};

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
  const size_t count = pieces.size();
  if (closed && count == 1 && pieces[0]->closed) return;
  // A closed run is taken from a joint that is not cut, where there is one,
  // so that no piece is dropped past the place the run starts.
  size_t from = 0;
  for (size_t m = 0; closed && m < count; ++m) {
    JointCut cut;
    const size_t before = (m + count - 1) % count;
    if (Meet(GetLastEdge(pieces[before]), 0, GetFirstEdge(pieces[m]), distance, true, &cut) != Meeting::kCut) {
      from = m;
      break;
    }
  }
  RunCutter cutter(pieces, distance);
  cutter.Start(from);
  for (size_t k = 1; k < count; ++k) cutter.Add((from + k) % count);
  if (closed) cutter.Close(from);
  const std::vector<JointCut>& cuts = cutter.Cuts();
  const std::vector<bool>& dropped = cutter.Dropped();
  // The dropped pieces go, and the ends of the kept ones move to their
  // cuts; joinsNext[k]: the k-th piece kept is cut where the next one (the
  // first, after the last) starts.
  std::vector<bool> joinsNext;
  PtrNode* node = GetFirstPtrNode(offsetPieces);
  for (size_t m = 0; m < count; ++m) {
    PtrNode* following = node->next;
    if (dropped[m]) {
      FreeContour(pieces[m]);
      RemovePtrNode(offsetPieces, node);
    } else {
      joinsNext.push_back(cuts[m].made);
      if (cuts[m].made) {
        MoveEdgeEndTo(GetLastEdge(pieces[m]), &cuts[m].at);
        MoveEdgeStartTo(GetFirstEdge(pieces[cuts[m].next]), &cuts[m].at);
      }
    }
    node = following;
  }
  // Pieces joined at their cuts: each run joins into its first piece.
  std::vector<Contour*> cut;
  PtrNode* n = GetFirstPtrNode(offsetPieces);
  for (size_t j = 0; n && n->next; ++j) {
    if (!joinsNext[j]) {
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
  if (n && closed && joinsNext.back()) {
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
