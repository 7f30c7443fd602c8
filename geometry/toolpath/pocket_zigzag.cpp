#include "geometry/toolpath/pocket_zigzag.h"

#include <cmath>
#include <limits>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_cleanups.h"
#include "geometry/contours/contour_edits.h"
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

// Set with the cut mark when the line was run towards +x.
constexpr std::uint32_t kRunTowardsPlusX = 0x1000;

void MarkLineCut(const Contour* cell, const DivisionLine& line, bool towardsPlusX) {
  const std::uint32_t mark = kZigzagEdgeCut | (towardsPlusX ? kRunTowardsPlusX : 0);
  ForEachLineEdge(cell, line, [mark](Edge* e) {
    e->roles |= mark;
    if (e->partner) e->partner->roles |= mark;
  });
}

bool LineRanTowardsPlusX(const Contour* cell, const DivisionLine& line) {
  bool plus = false;
  ForEachLineEdge(cell, line, [&](Edge* e) { plus |= (e->roles & kRunTowardsPlusX) != 0; });
  return plus;
}

struct Walk {
  PtrList* cells;
  PtrList* paths;
  double step;
  Point2 tool;
  bool hasTool;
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

// The boundary of the cell from one spot to another, forward or backward
// along the contour.
void AddBoundary(Walk& w, const Spot& from, const Spot& to, bool forward) {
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
}

// A cell runs counter-clockwise: up its right side, down its left side.
bool ForwardAlongSide(bool rightSide, bool upward) { return rightSide == upward; }

// The division edge of a cell not done whose end lies nearest to the tool.
Edge* NextEntryEdge(Walk& w, Edge* exit) {
  if (exit && exit->partner && exit->partner->owner &&
      !(exit->partner->owner->attributes & kCellDone))
    return exit->partner;
  Edge* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  Contour* anyCell = nullptr;
  for (void* c : PtrItems(w.cells)) {
    auto* cell = static_cast<Contour*>(c);
    if (cell->attributes & kCellDone) continue;
    if (!anyCell) anyCell = cell;
    for (void* item : PtrItems(cell->edges)) {
      auto* e = static_cast<Edge*>(item);
      if (!IsCellDivision(e)) continue;
      for (const Point2& p : {EdgeStartOf(e), EdgeEndOf(e)}) {
        const double d = w.hasTool ? Point2Distance(&p, &w.tool) : 0;
        if (d < bestDistance) {
          bestDistance = d;
          best = e;
        }
      }
    }
  }
  if (best) return best;
  // A cell without division edges is entered at its first edge.
  return anyCell ? GetFirstEdge(anyCell) : nullptr;
}

// Cuts one cell entered at e; returns the next entry edge.
Edge* CutCell(Walk& w, Contour* cell, Edge* e) {
  cell->attributes |= kCellDone;
  const std::uint32_t entryKind = IsCellDivision(e) ? (e->roles & kDivisionKinds) : 0;
  DivisionLine entry;
  if (entryKind) entry = LineOf(cell, entryKind, EdgeStartOf(e).y);
  // The exit: a division edge at another level, of the other kind first.
  Edge* exit = nullptr;
  for (int round = 0; round < 2 && !exit; ++round) {
    for (void* item : PtrItems(cell->edges)) {
      auto* x = static_cast<Edge*>(item);
      if (!IsCellDivision(x) || (entry.valid && std::fabs(EdgeStartOf(x).y - entry.level) <= PointTolerance))
        continue;
      if (round == 0 && entryKind && (x->roles & entryKind)) continue;
      exit = x;
      break;
    }
  }
  bool upward = true;
  ScanTable* table =
      BuildCellScanTable(cell, entryKind ? e : nullptr, exit, w.step, kPassCountAny, &upward, nullptr);
  if (!table) return nullptr;
  const int rows = table->count / 2;
  if (!entryKind && !exit && rows > 1 && w.hasTool) {
    // Start from the pass nearer to the tool.
    const double first = std::fabs(table->points[0].y - w.tool.y);
    const double last = std::fabs(table->points[table->count - 1].y - w.tool.y);
    if (last < first) {
      ReverseScanTable(table);
      upward = !upward;
    }
  }
  auto crossing = [&](int row, bool right) {
    int i = 2 * row, j = 2 * row + 1;
    if ((table->points[i].x > table->points[j].x) != right) i = j;
    return Spot{table->points[i], {table->edges[i], table->params[i]}};
  };
  bool rightSide = false;
  bool haveSpot = false;
  Spot at;
  if (entry.valid) {
    const bool toolOnLine = w.hasTool && std::fabs(w.tool.y - entry.level) <= PointTolerance &&
                            w.tool.x >= entry.left.point.x - PointTolerance &&
                            w.tool.x <= entry.right.point.x + PointTolerance;
    const bool nearRight =
        w.hasTool && Point2Distance(&w.tool, &entry.right.point) < Point2Distance(&w.tool, &entry.left.point);
    const Spot& nearEnd = nearRight ? entry.right : entry.left;
    const Spot& farEnd = nearRight ? entry.left : entry.right;
    if (!LineIsCut(cell, entry)) {
      if (toolOnLine) AddLine(w, w.tool, nearEnd.point);
      AddLine(w, nearEnd.point, farEnd.point);
      MarkLineCut(cell, entry, !nearRight);
      at = farEnd;
      rightSide = !nearRight;
    } else {
      // The first pass runs against the line; a tool elsewhere gets there
      // by a rapid move.
      rightSide = LineRanTowardsPlusX(cell, entry);
      at = rightSide ? entry.right : entry.left;
    }
    haveSpot = true;
  } else if (rows > 0) {
    const Spot l = crossing(0, false), r = crossing(0, true);
    rightSide = w.hasTool && Point2Distance(&w.tool, &r.point) < Point2Distance(&w.tool, &l.point);
  }
  for (int k = 0; k < rows; ++k) {
    const Spot in = crossing(k, rightSide), out = crossing(k, !rightSide);
    if (haveSpot) AddBoundary(w, at, in, ForwardAlongSide(rightSide, in.point.y > at.point.y));
    AddLine(w, in.point, out.point);
    at = out;
    haveSpot = true;
    rightSide = !rightSide;
  }
  FreeScanTable(table);
  // Away from the passes: to the exit line's end on this side, else to the
  // entry line's end on the other side.
  DivisionLine out;
  if (exit) out = LineOf(cell, exit->roles & kDivisionKinds, EdgeStartOf(exit).y);
  const DivisionLine& target = out.valid ? out : entry;
  Edge* leave = exit;
  if (haveSpot && target.valid) {
    const bool targetRight = out.valid ? rightSide : !rightSide;
    const Spot& end = targetRight ? target.right : target.left;
    AddBoundary(w, at, end, ForwardAlongSide(rightSide, upward));
    if (out.valid && !LineIsCut(cell, out)) {
      const Spot& other = targetRight ? out.left : out.right;
      AddLine(w, end.point, other.point);
      MarkLineCut(cell, out, !targetRight);
    }
    // Leave over the exit edge that ends where the tool stands.
    if (out.valid) {
      ForEachLineEdge(cell, out, [&](Edge* x) {
        const Point2 a = EdgeStartOf(x), b = EdgeEndOf(x);
        if (PointsEqual(&a, &w.tool) || PointsEqual(&b, &w.tool)) leave = x;
      });
    }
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
    Point2 inside;
    auto* first = static_cast<Contour*>(GetFirstPtrListItem(cells));
    if (!first || !InteriorPointOfContour(first, &inside) || !SplitCellAtPoint(cells, &inside)) {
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
