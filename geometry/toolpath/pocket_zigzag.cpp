#include "geometry/toolpath/pocket_zigzag.h"

#include <cmath>
#include <limits>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_cleanups.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/contour_shape.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/region_cells.h"
#include "geometry/toolpath/tool_path_building.h"
#include "geometry/toolpath/zigzag_cells.h"
#include "geometry/toolpath/zigzag_paths.h"
#include "geometry/toolpath/zigzag_start.h"

namespace {

constexpr std::uint32_t kDivisionKinds = kZigzagDivisionMinusX | kZigzagDivisionPlusX;

// A point on a cell's contour.
struct Spot {
  Point2 point;
  ContourLocation at;
};

Spot StartSpot(Edge* e) {
  Spot s = {EdgeStartOf(e), {e, {0, 0}}};
  GetEdgeStartParam(e, &s.at.param);
  return s;
}

Spot EndSpot(Edge* e) {
  Spot s = {EdgeEndOf(e), {e, {0, 0}}};
  GetEdgeEndParam(e, &s.at.param);
  return s;
}

// The division edges of one kind at one level of a cell: a straight line
// from its left to its right end.
struct DivisionLine {
  bool valid = false;
  Spot left, right;
  double level = 0;
  std::uint32_t kind = 0;
};

DivisionLine LineOf(const Contour* cell, std::uint32_t kind, double level) {
  DivisionLine line;
  line.kind = kind;
  line.level = level;
  for (void* item : PtrItems(cell->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!(e->roles & kind) || std::fabs(EdgeStartOf(e).y - level) > PointTolerance) continue;
    for (const Spot& s : {StartSpot(e), EndSpot(e)}) {
      if (!line.valid || s.point.x < line.left.point.x) line.left = s;
      if (!line.valid || s.point.x > line.right.point.x) line.right = s;
      line.valid = true;
    }
  }
  return line;
}

// Calls fn on every division edge of the line.
template <class Fn>
void ForEachLineEdge(const Contour* cell, const DivisionLine& line, Fn fn) {
  for (void* item : PtrItems(cell->edges)) {
    auto* e = static_cast<Edge*>(item);
    if ((e->roles & line.kind) && std::fabs(EdgeStartOf(e).y - line.level) <= PointTolerance) fn(e);
  }
}

bool LineIsCut(const Contour* cell, const DivisionLine& line) {
  bool cut = true;
  ForEachLineEdge(cell, line, [&](Edge* e) { cut &= (e->roles & kZigzagEdgeCut) != 0; });
  return cut;
}

struct Walk {
  PtrList* cells;
  PtrList* paths;
  double step;
  Point2 tool;
  bool hasTool;
  int direction = kDirectionOpen;  // the walk's own, taken from the start cell
  int previous = kDirectionOpen;   // the entry direction of the cell cut last
};

void AddPiece(Walk& w, Edge* e) {
  if (!e) return;
  const Point2 end = EdgeEndOf(e);
  e->owner = nullptr;
  if (AppendEdgeToPath(w.paths, e)) {
    w.tool = end;
    w.hasTool = true;
  }
}

void AddLine(Walk& w, const Point2& a, const Point2& b) {
  if (PointsEqual(&a, &b)) return;
  Curve* line = NewLineCurve(&a, &b);
  Edge* e = line ? NewEdge(nullptr, line, 1) : nullptr;
  if (!e) {
    FreeCurve(line);
    return;
  }
  AddPiece(w, e);
}

// The node after (before) n, round the cell.
PtrNode* NextNodeInCell(const Contour* cell, PtrNode* n, bool forward) {
  return forward ? (n->next ? n->next : cell->edges->first) : (n->prev ? n->prev : cell->edges->last);
}

Edge* NextInCell(const Contour* cell, const Edge* e, bool forward) {
  PtrNode* n = FindPtrNode(cell->edges, e);
  return n ? static_cast<Edge*>(NextNodeInCell(cell, n, forward)->item) : nullptr;
}

// An edge run along is cut; the division edges next to it learn that the
// tool can go on at their end (before it) or start (after it). `at` is the
// edge's node in the cell, when the caller has it.
void MarkEdgeCut(const Contour* cell, Edge* e, PtrNode* at = nullptr) {
  e->roles |= kZigzagEdgeCut;
  if (IsCellDivision(e) && e->partner) e->partner->roles |= kZigzagEdgeCut;
  if (!at) at = FindPtrNode(cell->edges, e);
  Edge* before = at ? static_cast<Edge*>(NextNodeInCell(cell, at, false)->item) : nullptr;
  Edge* after = at ? static_cast<Edge*>(NextNodeInCell(cell, at, true)->item) : nullptr;
  if (IsCellDivision(before) && before != e) {
    before->roles |= kZigzagContinueAtEnd;
    if (before->partner) before->partner->roles |= kZigzagContinueAtStart;
  }
  if (IsCellDivision(after) && after != e) {
    after->roles |= kZigzagContinueAtStart;
    if (after->partner) after->partner->roles |= kZigzagContinueAtEnd;
  }
}

// Marks the edges the boundary from one spot to another runs along whole.
// It walks the cell's nodes: looking each edge up again made a run along
// a boundary of many short edges quadratic.
void MarkRunAlong(const Contour* cell, const Spot& from, const Spot& to, bool forward) {
  auto at = [](const Spot& s, bool start) {
    const Point2 p = start ? EdgeStartOf(s.at.edge) : EdgeEndOf(s.at.edge);
    return PointsEqual(&p, &s.point);
  };
  Edge* e = from.at.edge;
  PtrNode* node = FindPtrNode(cell->edges, e);
  for (int i = 0, n = GetPtrListCount(cell->edges); e && i <= n; ++i) {
    bool whole = true;
    if (e == from.at.edge && i == 0) whole &= at(from, forward);
    if (e == to.at.edge) whole &= at(to, !forward);
    if (whole) MarkEdgeCut(cell, e, node);
    if (e == to.at.edge || !node) break;
    node = NextNodeInCell(cell, node, forward);
    e = static_cast<Edge*>(node->item);
  }
}

// The boundary of the cell from one spot to another, forward or backward
// along the contour.
void AddBoundary(Walk& w, const Contour* cell, const Spot& from, const Spot& to, bool forward) {
  if (PointsEqual(&from.point, &to.point)) return;
  PtrListOwner edges(NewPtrList());
  if (!edges) return;
  if (forward) {
    CollectEdgesBetween(from.at.edge, &from.at.param, to.at.edge, &to.at.param, 0, edges.get());
  } else {
    CollectEdgesBetween(to.at.edge, &to.at.param, from.at.edge, &from.at.param, 0, edges.get());
    ReverseEdgeList(edges.get());
  }
  while (GetPtrListCount(edges.get()) > 0) {
    auto* e = static_cast<Edge*>(GetFirstPtrListItem(edges.get()));
    RemoveFirstPtrNode(edges.get());
    AddPiece(w, e);
  }
  MarkRunAlong(cell, from, to, forward);
}

// A cell runs counter-clockwise: up its right side, down its left side.
bool ForwardAlongSide(bool rightSide, bool upward) { return rightSide == upward; }

// The next cell's entry: the exit's twin when its cell is still to cut;
// else, over the cells not done, the end nearest to the tool of a cut edge
// or of an edge marked to go on from there; else an edge whose twin lies in
// a done cell.
Edge* NextEntryEdge(Walk& w, Edge* exit) {
  if (exit && exit->partner && exit->partner->owner &&
      !(exit->partner->owner->attributes & kCellDone))
    return exit->partner;
  // Elsewhere: the next cell sets its own direction.
  w.previous = kDirectionOpen;
  Edge* best = nullptr;
  bool bestAtStart = true;
  double bestDistance = std::numeric_limits<double>::infinity();
  Contour* anyCell = nullptr;
  Edge* besideDone = nullptr;
  for (void* c : PtrItems(w.cells)) {
    auto* cell = static_cast<Contour*>(c);
    if (cell->attributes & kCellDone) continue;
    if (!anyCell) anyCell = cell;
    for (void* item : PtrItems(cell->edges)) {
      auto* e = static_cast<Edge*>(item);
      if (!besideDone && e->partner && e->partner->owner && (e->partner->owner->attributes & kCellDone))
        besideDone = e;
      const bool cut = (e->roles & kZigzagEdgeCut) != 0;
      for (const bool atStart : {true, false}) {
        if (!cut && !(e->roles & (atStart ? kZigzagContinueAtStart : kZigzagContinueAtEnd))) continue;
        const Point2 p = atStart ? EdgeStartOf(e) : EdgeEndOf(e);
        const double d = w.hasTool ? Point2Distance(&p, &w.tool) : 0;
        if (d < bestDistance) {
          bestDistance = d;
          best = e;
          bestAtStart = atStart;
        }
      }
    }
  }
  if (best) {
    best->roles |= bestAtStart ? kZigzagSideBefore : kZigzagSideAfter;
    return best;
  }
  if (besideDone) {
    const std::uint32_t twin = besideDone->partner->roles;
    if (twin & kZigzagContinueAtStart) besideDone->roles |= kZigzagContinueAtEnd;
    if (twin & kZigzagContinueAtEnd) besideDone->roles |= kZigzagContinueAtStart;
    return besideDone;
  }
  // No cell of the rest touches the cut ones (an unpaired division edge):
  // the first of them is still cut rather than left standing.
  return anyCell ? GetFirstEdge(anyCell) : nullptr;
}

// The exit of a cell entered at e: the next edge of the other division kind
// after e (forward or backward), else any other division edge; never one
// on e's own level, which belongs to the entry line.
Edge* FindExit(const Contour* cell, Edge* e, bool forward) {
  const std::uint32_t kind = IsCellDivision(e) ? (e->roles & kDivisionKinds) : 0;
  const double level = e ? EdgeStartOf(e).y : 0;
  Edge* x = e && e->owner == cell ? e : GetFirstEdge(cell);
  Edge* any = nullptr;
  for (int i = 0, n = GetPtrListCount(cell->edges); x && i < n; ++i) {
    x = NextInCell(cell, x, forward);
    if (!x || x == e || !IsCellDivision(x)) continue;
    if (kind && std::fabs(EdgeStartOf(x).y - level) <= PointTolerance) continue;
    if (!kind || !(x->roles & kind)) return x;
    if (!any) any = x;
  }
  return any;
}

// One cell in progress: its table and where the tool stands on it. Side 1
// is where the table's passes end (entries 2k+1), side 0 where they start.
struct CellCut {
  Contour* cell;
  ScanTable* table;
  bool upward;
  bool fitted;
  int side;
  Spot at;
  bool haveSpot;
  const DivisionLine* entry;
  const DivisionLine* exit;
  int rows() const { return table->count / 2; }
  bool Right(int s) const { return (s == kDirectionAlong) == upward; }
  Spot Crossing(int row, int s) const {
    int i = 2 * row, j = 2 * row + 1;
    if ((table->points[i].x > table->points[j].x) != Right(s)) i = j;
    return Spot{table->points[i], {table->edges[i], table->params[i]}};
  }
};

// The alternation follows the boundary between two passes (or a pass and
// a division line) on one side only. On the other, any wall but one square
// to the passes (ends more than a step-over apart) would keep more than a
// scallop: from where the tool stands it runs along it and back.
void RunAlongAndBack(Walk& w, const Contour* cell, const Spot& at, const Spot& to, bool rightSide) {
  if (!(Point2Distance(&at.point, &to.point) > 1.001 * w.step)) return;
  const bool toward = ForwardAlongSide(rightSide, to.point.y > at.point.y);
  AddBoundary(w, cell, at, to, toward);
  AddBoundary(w, cell, to, at, !toward);
}

// Cuts one pass from the tool's side to the other, after following the
// boundary to it.
void CutPass(Walk& w, CellCut& c, int row) {
  const Spot in = c.Crossing(row, c.side), out = c.Crossing(row, 1 - c.side);
  if (c.haveSpot)
    AddBoundary(w, c.cell, c.at, in, ForwardAlongSide(c.Right(c.side), in.point.y > c.at.point.y));
  if (row == c.rows() - 1 && c.exit && c.exit->valid) {
    const bool inRight = c.Right(c.side);
    RunAlongAndBack(w, c.cell, in, inRight ? c.exit->right : c.exit->left, inRight);
  }
  AddLine(w, in.point, out.point);
  const bool outRight = c.Right(1 - c.side);
  if (row > 0)
    RunAlongAndBack(w, c.cell, out, c.Crossing(row - 1, 1 - c.side), outRight);
  else if (c.entry && c.entry->valid)
    RunAlongAndBack(w, c.cell, out, outRight ? c.entry->right : c.entry->left, outRight);
  c.at = out;
  c.haveSpot = true;
  c.side = 1 - c.side;
}

// The entry line is run along when still uncut (from the tool's side to
// the other), then the boundary is followed up to the first pass.
void CutFirstPass(Walk& w, CellCut& c, const DivisionLine& entry) {
  if (!entry.valid) return;
  const Spot& from = c.Right(c.side) ? entry.right : entry.left;
  const Spot& to = c.Right(c.side) ? entry.left : entry.right;
  if (!LineIsCut(c.cell, entry)) {
    const bool toolOnLine = w.hasTool && std::fabs(w.tool.y - entry.level) <= PointTolerance &&
                            w.tool.x >= entry.left.point.x - PointTolerance &&
                            w.tool.x <= entry.right.point.x + PointTolerance;
    if (toolOnLine) AddLine(w, w.tool, from.point);
    AddLine(w, from.point, to.point);
    ForEachLineEdge(c.cell, entry, [&](Edge* e) { MarkEdgeCut(c.cell, e); });
    c.at = to;
    c.side = 1 - c.side;
  } else {
    c.at = from;
  }
  c.haveSpot = true;
}

// The last pass. A fitted table's pass count was asked with the parity
// that makes the alternation end in the exit's direction; where the passes
// still come out the other way the alternation is kept, since a last pass
// turned round would skip the boundary between it and the pass before.
void CutLastPass(Walk& w, CellCut& c) {
  if (c.rows() > 0) CutPass(w, c, c.rows() - 1);
}

// The level lines of the cell not yet run along, each from its end nearer
// to the tool.
void FollowLevelLines(Walk& w, const Contour* cell) {
  for (void* item : PtrItems(cell->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!(e->roles & kZigzagLevelLine) || (e->roles & kZigzagEdgeCut)) continue;
    const Point2 a = EdgeStartOf(e), b = EdgeEndOf(e);
    const bool fromEnd = w.hasTool && Point2Distance(&w.tool, &b) < Point2Distance(&w.tool, &a);
    if (fromEnd)
      AddLine(w, b, a);
    else
      AddLine(w, a, b);
    MarkEdgeCut(cell, e);
  }
}

// The side of a cell without division edges: from the tangents at its
// start, where the tool comes in.
int TangentDirection(const Contour* cell) {
  Point2 ts = {1, 0}, te = {1, 0};
  GetEdgeStartTangent(GetFirstEdge(cell), &ts);
  GetEdgeEndTangent(GetLastEdge(cell), &te);
  NormalizeVector(&ts, &ts);
  NormalizeVector(&te, &te);
  if (ts.y > ParamResolution && te.y < -ParamResolution) return kDirectionAlong;
  if (ts.y < -ParamResolution && te.y > ParamResolution) return kDirectionBack;
  return ((std::fabs(ts.y) > ParamResolution ? te.x : ts.x) > 0) ? kDirectionAlong : kDirectionBack;
}

// Cuts one cell entered at e; returns the next entry edge.
Edge* CutCell(Walk& w, Contour* cell, Edge* e) {
  cell->attributes |= kCellDone;
  const std::uint32_t kinds = cell->attributes & kDivisionKinds;
  const std::uint32_t entryKind = IsCellDivision(e) ? (e->roles & kDivisionKinds) : 0;
  DivisionLine entry;
  if (entryKind) entry = LineOf(cell, entryKind, EdgeStartOf(e).y);
  // Side 1 of an entry line is the end its edges run to.
  const bool alongIsRight = entryKind == kZigzagDivisionPlusX;
  int dir = kinds ? EntryDirection(e, w.direction, w.previous) : TangentDirection(cell);
  // The direction holds where the tool can follow it; a tool standing at
  // an end of the entry line starts there instead of crossing over.
  if (entry.valid && w.hasTool) {
    const bool nearRight = Point2Distance(&w.tool, &entry.right.point) <
                           Point2Distance(&w.tool, &entry.left.point);
    const Spot& near = nearRight ? entry.right : entry.left;
    const bool uncut = !LineIsCut(cell, entry);
    if ((uncut && dir == kDirectionOpen) || PointsEqual(&w.tool, &near.point))
      dir = (nearRight == alongIsRight) ? kDirectionAlong : kDirectionBack;
  }
  if (kinds && kinds != kDivisionKinds && dir == kDirectionOpen) dir = kDirectionBack;
  Edge* exit = FindExit(cell, e, dir != kDirectionBack);
  const int exitDirection = ExitDirection(exit);
  const int parity = kinds == kDivisionKinds ? PassParity(dir, exitDirection) : kPassCountAny;
  DivisionLine out;
  if (exit) out = LineOf(cell, exit->roles & kDivisionKinds, EdgeStartOf(exit).y);
  CellCut c = {cell, nullptr, true, false, 0, {}, false, &entry, &out};
  c.table = BuildCellScanTable(cell, e, kinds == kDivisionKinds || !kinds ? exit : nullptr, w.step,
                               parity, &c.upward, &c.fitted);
  if (!c.table) return nullptr;
  if (!entry.valid && c.rows() > 0 && w.hasTool) {
    // Without an entry line: from the pass and side nearer to the tool.
    const double first = std::fabs(c.table->points[0].y - w.tool.y);
    const double last = std::fabs(c.table->points[c.table->count - 1].y - w.tool.y);
    if (last < first) {
      ReverseScanTable(c.table);
      c.upward = !c.upward;
    }
    const Spot l = c.Crossing(0, 0), r = c.Crossing(0, 1);
    dir = Point2Distance(&w.tool, &r.point) < Point2Distance(&w.tool, &l.point) ? 1 : 0;
  }
  if (dir == kDirectionOpen) dir = kDirectionBack;
  if ((cell->attributes & kCellStart) && w.direction == kDirectionOpen) w.direction = dir;
  w.previous = dir;
  c.side = dir;
  CutFirstPass(w, c, entry);
  for (int k = 0; k + 1 < c.rows(); ++k) CutPass(w, c, k);
  CutLastPass(w, c);
  FreeScanTable(c.table);
  c.table = nullptr;
  // Away from the passes: to the exit line's end on this side, else to the
  // entry line's end on the other side.
  const DivisionLine& target = out.valid ? out : entry;
  Edge* leave = exit;
  if (c.haveSpot && target.valid) {
    const bool rightSide = c.Right(c.side);
    const bool targetRight = out.valid ? rightSide : !rightSide;
    const Spot& end = targetRight ? target.right : target.left;
    AddBoundary(w, cell, c.at, end, ForwardAlongSide(rightSide, c.upward));
    // The exit line is run along too: left to the next cell alone it would
    // lie up to two spacings from the passes on either side.
    if (out.valid && !LineIsCut(cell, out)) {
      const Spot& other = targetRight ? out.left : out.right;
      AddLine(w, end.point, other.point);
      ForEachLineEdge(cell, out, [&](Edge* x) { MarkEdgeCut(cell, x); });
    }
  }
  FollowLevelLines(w, cell);
  // Leave over the exit edge that ends where the tool stands; its twin
  // learns which of its ends that is.
  if (out.valid && w.hasTool) {
    ForEachLineEdge(cell, out, [&](Edge* x) {
      const Point2 a = EdgeStartOf(x), b = EdgeEndOf(x);
      if (PointsEqual(&a, &w.tool) || PointsEqual(&b, &w.tool)) leave = x;
    });
  }
  if (leave && leave->partner && w.hasTool) {
    Edge* twin = leave->partner;
    const Point2 s = EdgeStartOf(twin), t = EdgeEndOf(twin);
    const std::uint32_t mark = PointsEqual(&s, &w.tool)   ? kZigzagContinueAtStart
                               : PointsEqual(&t, &w.tool) ? kZigzagContinueAtEnd
                                                          : 0;
    if (mark) twin->roles = (twin->roles & ~(kZigzagContinueAtStart | kZigzagContinueAtEnd)) | mark;
  }
  return NextEntryEdge(w, leave);
}

Edge* FirstStartEdge(const PtrList* cells) {
  for (void* c : PtrItems(cells)) {
    auto* cell = static_cast<Contour*>(c);
    if (cell->attributes & kCellDone) continue;
    for (void* item : PtrItems(cell->edges))
      if (static_cast<Edge*>(item)->roles & kZigzagStartMark) return static_cast<Edge*>(item);
  }
  return nullptr;
}

// The chains that clear the cells, or null when the walk cannot start.
PtrList* WalkCells(double stepOver, const Point2* start, PtrList* cells, bool startCell,
                   const Point2& v) {
  PtrList* paths = NewPtrList();
  if (!paths) return nullptr;
  Walk w = {cells, paths, stepOver, {0, 0}, false};
  PairCellLinks(cells);
  if (start && startCell) {
    w.tool = *start;
    w.hasTool = true;
    const Point2 corner = {start->x, v.y};
    AddLine(w, *start, corner);
    AddLine(w, corner, v);
    w.tool = v;
  } else if (start) {
    // A start point in no cell leaves the region uncut.
    if (!SplitCellAtPoint(cells, start)) return paths;
    w.tool = *start;
    w.hasTool = true;
  } else {
    // The walk starts inside the first cell that has an inside point to
    // split at: a cell may be a sliver, as where a neck that the tool just
    // fits was cut apart.
    Point2 inside;
    bool split = false;
    // A split takes the cell's node out of the list: stop before stepping on.
    for (PtrNode* n = GetFirstPtrNode(cells); n; n = n->next) {
      split = InteriorPointOfContour(static_cast<Contour*>(n->item), &inside) && SplitCellAtPoint(cells, &inside);
      if (split) break;
    }
    if (!split) {
      FreePtrList(paths);
      return nullptr;
    }
    w.tool = inside;
    w.hasTool = true;
  }
  PairCellLinks(cells);
  for (void* c : PtrItems(cells)) PrepareCell(static_cast<Contour*>(c));
  // Every cell is cut once, so the walk ends after as many steps.
  int budget = GetPtrListCount(cells);
  for (Edge* e = FirstStartEdge(cells); e && e->owner && budget-- > 0;)
    e = CutCell(w, e->owner, e);
  return paths;
}

void NormaliseRegion(ContourSet* region) {
  for (void* item : PtrItems(region->contours)) {
    auto* c = static_cast<Contour*>(item);
    for (int i = 0, n = GetPtrListCount(c->edges); i <= n && MergeCollinearPass(c) != 1; ++i) {
    }
  }
}

}  // namespace

PtrList* BuildZigzagPaths(ContourSet* region, double stepOver, double toolRadius, double angle,
                          const Point2* start) {
  (void)toolRadius;
  if (!region || GetPtrListCount(region->contours) == 0 || !(stepOver > 0)) return nullptr;
  NormaliseRegion(region);
  const bool turned = std::fabs(angle) > PointTolerance;
  Point2 centre = {0, 0};
  BoxCentre(&static_cast<Contour*>(GetFirstPtrListItem(region->contours))->box, &centre);
  Point2 turnedStart = start ? *start : Point2{0, 0};
  if (turned) {
    RotateContourSet(region, &centre, -angle);
    if (start) RotatePoint2(start, &centre, -angle, &turnedStart);
  }
  auto turnBack = [&] {
    if (turned) RotateContourSet(region, &centre, angle);
  };
  PtrList* cells = MakeRegionCells(region, 0, 0, nullptr);
  if (GetPtrListCount(cells) == 0) {
    FreePtrList(cells);
    turnBack();
    return nullptr;
  }
  Point2 v = {0, 0};
  const bool startCell = ChooseStartCell(region, cells, start ? &turnedStart : nullptr, &v) == 1;
  PtrList* paths = WalkCells(stepOver, start ? &turnedStart : nullptr, cells, startCell, v);
  turnBack();
  if (paths && turned) RotateContours(paths, &centre, angle);
  FreePtrListAndItems(cells, FreeContourItem);
  if (paths) MergePaths(paths);
  return paths;
}

namespace {

// A copy of the contour cut from its point nearest to where the tool
// stands, as a pass of the path.
int AppendRingFromTool(const Contour* contour, ToolPath* path) {
  Contour* ring = CopyContour(contour, nullptr, nullptr);
  if (!ring) return 0;
  Point2 last, foot;
  ContourLocation at;
  const bool near = GetToolPathLastPosition(path, &last) && FindNearestLocation(ring, &last, true, &at, &foot);
  const int result = near ? AppendContourPass(ring, &foot, &at, path) : AppendContourPass(ring, nullptr, nullptr, path);
  if (result < 1) FreeContour(ring);
  return result;
}

// How far the tool stands from the contour's box.
double BoxDistance(const Contour* contour, const Point2& p) {
  const Box2& b = contour->box;
  return std::hypot(std::fmax(0.0, std::fmax(b.xmin - p.x, p.x - b.xmax)),
                    std::fmax(0.0, std::fmax(b.ymin - p.y, p.y - b.ymax)));
}

// Passes a step-over apart and joined along the boundary on one side leave
// the walls between their ends on the other side a scallop, and a corner
// of the region between two passes uncut: the tool runs once round every
// contour of the region at the end, the outer one first, then each island
// whose box is nearest to where it stands, each from its point nearest to
// the tool.
int AppendBoundaryRings(const ContourSet* region, ToolPath* path) {
  PtrNode* outer = GetFirstPtrNode(region->contours);
  if (!outer) return 1;
  int result = AppendRingFromTool(static_cast<Contour*>(outer->item), path);
  PtrListOwner islands(NewPtrList());
  if (!islands) return 0;
  for (PtrNode* n = outer->next; n; n = n->next)
    if (!AppendPtrListItem(islands.get(), n->item)) return 0;
  Point2 tool;
  while (result >= 1 && GetPtrListCount(islands.get()) > 0 && GetToolPathLastPosition(path, &tool)) {
    PtrNode* nearest = GetFirstPtrNode(islands.get());
    for (PtrNode* n = nearest->next; n; n = n->next)
      if (BoxDistance(static_cast<Contour*>(n->item), tool) < BoxDistance(static_cast<Contour*>(nearest->item), tool))
        nearest = n;
    result = AppendRingFromTool(static_cast<Contour*>(nearest->item), path);
    RemovePtrNode(islands.get(), nearest);
  }
  return result;
}

}  // namespace

int ZigzagRegion(ContourSet* region, const ToolPathOptions* options, ToolPath* path) {
  const Point2* start = options->startValid ? &options->startPoint : nullptr;
  PtrList* paths =
      BuildZigzagPaths(region, options->stepOver, options->toolRadius, options->angle, start);
  if (!paths) return kZigzagNoPaths;
  int result = 0;
  while (GetPtrListCount(paths) > 0) {
    auto* c = static_cast<Contour*>(GetFirstPtrListItem(paths));
    RemoveFirstPtrNode(paths);
    result = AppendContourPass(c, nullptr, nullptr, path);
    if (result < 1) {
      FreeContour(c);
      break;
    }
  }
  FreePtrListAndItems(paths, FreeContourItem);
  // A region the walk did not cut at all (its start point in no cell) stays
  // uncut.
  if (result >= 1) result = AppendBoundaryRings(region, path);
  return result;
}

int PocketZigzag(PtrList* regions, ToolPathOptions* options, ToolPath* path) {
  if (GetPtrListCount(regions) == 0 || !options || !path) return kZigzagNoRegions;
  const std::uint8_t startValid = options->startValid;
  if (startValid && GetPtrListCount(regions) > 1) {
    for (PtrNode* n = GetFirstPtrNode(regions); n; n = n->next) {
      if (ClassifyPointInRegion(static_cast<ContourSet*>(n->item), &options->startPoint) == 0) {
        MovePtrNodeToFront(regions, n);
        break;
      }
    }
  }
  int result = ZigzagRegion(static_cast<ContourSet*>(GetFirstPtrListItem(regions)), options, path);
  if (result < 1) return result;
  options->startValid = 0;
  for (PtrNode* n = GetSecondPtrNode(regions); n; n = n->next) {
    result = ZigzagRegion(static_cast<ContourSet*>(n->item), options, path);
    if (result < 1) {
      options->startValid = startValid;
      return result;
    }
  }
  options->startValid = startValid;
  return FinishToolPath(path);
}
