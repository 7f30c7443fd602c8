#include "cam/commands/pocket_milling.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <numbers>
#include <vector>

#include "cam/commands/open_path_milling.h"
#include "cam/commands/pocket_guard.h"
#include "cam/commands/pocket_path_writer.h"
#include "cam/commands/pocket_room.h"
#include "cam/nc_arc_words.h"
#include "core/contours/walls_inside.h"
#include "cam/commands/pocket_work.h"
#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/display/cutter_paths.h"
#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"
#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/region_building.h"
#include "geometry/toolpath/pocket_contour_parallel.h"
#include "geometry/toolpath/pocket_pass_bound.h"
#include "geometry/toolpath/pocket_zigzag.h"
#include "geometry/toolpath/tool_path_owners.h"

namespace jv {
namespace {

// The zigzag passes run slightly off the X axis.
constexpr double kZigzagAngleDegrees = 0.012345;

// One kernel curve per entry, each running the entry's way.
CurveListOwner EntryCurves(std::span<const jv::tgContour> work) {
  CurveListOwner curves(NewPtrList());
  if (!curves) throw std::bad_alloc();
  for (const jv::tgContour& e : work) {
    Point2 a{}, b{};
    Curve* c = nullptr;
    switch (e.Kind) {
      case jv::kContourRemoved:  // a picked circle
        c = NewCircleCurve(MakePoint2(e.CX(), e.CY(), &a), e.R());
        break;
      case jv::kContourLine:
        c = NewLineCurve(MakePoint2(e.X1(), e.Y1(), &a), MakePoint2(e.X2(), e.Y2(), &b));
        break;
      case jv::kContourClockwise:
        c = NewArcCurve(MakePoint2(e.CX(), e.CY(), &a), e.R(), e.EndAngle(), e.StartAngle() - e.EndAngle(), 1);
        break;
      default:
        c = NewArcCurve(MakePoint2(e.CX(), e.CY(), &a), e.R(), e.StartAngle(), e.EndAngle() - e.StartAngle(), 1);
        break;
    }
    if (!c || !AppendPtrListItem(curves.get(), c)) {
      FreeCurve(c);
      throw std::bad_alloc();
    }
  }
  return curves;
}

void MarkBoundary(void* region) { MarkSetBoundary(static_cast<ContourSet*>(region)); }

// The kernel's tolerances are lengths, not shares of the coordinates: the
// numbers of an outline far from the origin lose to rounding what its
// offsets and cells need. Such a pocket is worked out about a whole point
// near its middle (whole, so that moving there is exact), where its numbers
// are as small as near the origin, and its path moved back.
constexpr double kLocalFrameReach = 1000;

CamPoint LocalOrigin(std::span<const jv::tgContour> work) {
  bool any = false;
  EntryBox box;
  for (const jv::tgContour& entry : work) {
    const jv::tgContour e = AsWall(entry);
    if (!e.IsLine() && !e.IsArc()) continue;
    const EntryBox b = BoxOfEntry(e);
    box = any ? EntryBox{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)}
              : b;
    any = true;
  }
  const CamPoint middle{std::round((box.x0 + box.x1) / 2), std::round((box.y0 + box.y1) / 2)};
  if (!any || !std::isfinite(middle.x) || !std::isfinite(middle.y) ||
      std::max(std::fabs(middle.x), std::fabs(middle.y)) <= kLocalFrameReach)
    return {0, 0};
  return middle;
}

std::vector<jv::tgContour> MovedEntries(std::span<const jv::tgContour> work, CamPoint by) {
  std::vector<jv::tgContour> moved(work.begin(), work.end());
  for (jv::tgContour& e : moved) {
    e.V[0] -= by.x, e.V[1] -= by.y;
    if (e.IsLine()) e.V[2] -= by.x, e.V[3] -= by.y;
  }
  return moved;
}

// The tool path of the pocket, or the message that says why there is none.
ToolPathOwner PocketPathNearOrigin(const CamPageValues& page, const CamState& cam,
                                   std::span<const jv::tgContour> work, CamPoint p, CamPoint origin,
                                   bool contourParallel, const PocketKernel& kernel, PocketStage& stage) {
  int& message = stage.message;
  const auto placeText = [&](CamPoint at) { return PlaceText({at.x + origin.x, at.y + origin.y}); };
  SetResolution(1e-6);
  const double distance = cam.ToolDiameter / 2 + page.Params.FA;
  RegionListOwner regions;
  {
    CurveListOwner curves = EntryCurves(work);
    regions.reset(BuildPocketRegions(curves.get(), nullptr, distance, 0.25, nullptr, 0.0, 0.0001));
  }
  if (!regions) {
    // The tool does not fit, unless the walls leave it room somewhere.
    const std::optional<CamPoint> room = FindRoomOutside(work, distance, nullptr);
    message = room ? kPocketOffsetFailedText : 0xB088;
    if (room) stage.messageValue = placeText(*room);
    return nullptr;
  }
  if (const std::optional<CamPoint> left = FindRoomOutside(work, distance, regions.get())) {
    stage.leftOutMessage = kPartLeftOutText;
    stage.leftOutValue = placeText(*left);
  }
  const double passes = contourParallel ? PocketRingBound(regions.get(), page.Params.XY)
                                        : PocketPassBound(regions.get(), page.Params.XY);
  if (passes > kMaxPocketPasses) {
    message = 0xB08B;
    stage.messageValue = GeneralNumberText(page.Params.XY);
    return nullptr;
  }
  ToolPathOptionsOwner options(NewToolPathOptions());
  ToolPathOwner path(NewToolPath());
  if (!options || !path) throw std::bad_alloc();
  Point2 start{};
  SetStartPointOption(options.get(), MakePoint2(p.x, p.y, &start));
  SetStepOverOption(options.get(), page.Params.XY);
  SetAngleOption(options.get(), 0);
  SetToolRadiusOption(options.get(), cam.ToolDiameter / 2);
  SetInnerStartOption(options.get(), 1);
  SetAuxFlagOption(options.get(), 1);
  SetResidualPassOption(options.get(), 0);
  // A step-over above the radius would leave a ridge where the last ring
  // of a region closes, and lobes the next ring leaves out.
  SetFlagBitsOption(options.get(), kPocketReachEverything);
  int result = 0;
  if (contourParallel) {
    if (kernel.contourParallel) result = kernel.contourParallel(regions.get(), options.get(), path.get());
  } else {
    SetAngleOption(options.get(), kZigzagAngleDegrees * std::numbers::pi / 180);
    if (kernel.zigzag) result = kernel.zigzag(regions.get(), options.get(), path.get());
  }
  if (result != 1) {
    // The zigzag needs its start point where the tool centre can go; a
    // start point there, or rings, failing is the kernel's own failure.
    const bool startOutside = ClassifyPointInRegionList(regions.get(), &start) == 1;
    message = !contourParallel && startOutside ? 0xB089 : 0xB08A;
    return nullptr;
  }
  // Rings that stop short of what their region holds, or passes that miss
  // a part of it, leave material the tool reaches: said as a part the
  // offset left out.
  if (stage.leftOutMessage == 0)
    if (const std::optional<CamPoint> uncut = FindRoomUncut(work, distance, *path, cam.ToolDiameter / 2)) {
      stage.leftOutMessage = kPartLeftOutText;
      stage.leftOutValue = placeText(*uncut);
    }
  return path;
}

ToolPathOwner PocketPath(const CamPageValues& page, const CamState& cam, std::span<const jv::tgContour> work,
                         CamPoint p, bool contourParallel, const PocketKernel& kernel, PocketStage& stage,
                         std::vector<jv::tgContour>& walls) {
  const CamPoint origin = LocalOrigin(work);
  const std::vector<jv::tgContour> local = MovedEntries(work, origin);
  // Outlines that cross leave no inside to pocket: the regions the kernel
  // would chain from them are not the drawing's.
  if (const std::optional<CamPoint> crossing = FindOutlineCrossing(local)) {
    stage.message = kOutlinesCrossText;
    stage.messageValue = PlaceText({crossing->x + origin.x, crossing->y + origin.y});
    return nullptr;
  }
  const PocketRegionWalls region = PocketRegionOf(local);
  if (region.islandOutside) {
    stage.message = kIslandOutsideText;
    stage.messageValue = PlaceText({region.islandOutside->x + origin.x, region.islandOutside->y + origin.y});
    return nullptr;
  }
  if (region.islandAddsNothing) {
    stage.addsNothingMessage = kIslandAddsNothingText;
    stage.addsNothingValue =
        PlaceText({region.islandAddsNothing->x + origin.x, region.islandAddsNothing->y + origin.y});
  }
  ToolPathOwner path = PocketPathNearOrigin(page, cam, region.walls, {p.x - origin.x, p.y - origin.y}, origin,
                                            contourParallel, kernel, stage);
  const Point2 back{origin.x, origin.y};
  if (path) TranslateToolPath(path.get(), &back);
  walls = MovedEntries(region.walls, {-origin.x, -origin.y});
  if (path && contourParallel) {
    // The rings are cut the other way round than the kernel gives them.
    for (void* item : PtrItems(path->items)) {
      auto* it = static_cast<ToolPathItem*>(item);
      if (Contour** ring = std::get_if<Contour*>(&it->payload); ring && it->kind == kToolPathContourPass)
        ReverseContour(*ring);
    }
  }
  return path;
}

// Rings that meet exactly once ran a loop through an island. Should any
// move of the path still come nearer what stays than the tool radius less
// the rounding of the words, the path is built again at a step-over a
// little finer, where the offsets meet elsewhere; failing that too, the
// pocket is refused at the place.
constexpr double kNudgedStepOver = 1 - 1.0 / 64;

ToolPathOwner GuardedPocketPath(const CamPageValues& page, const CamState& cam, std::span<const jv::tgContour> work,
                                CamPoint& p, bool contourParallel, const PocketKernel& kernel, PocketStage& stage) {
  CamPageValues nudged = page;
  std::optional<CamPoint> gouge;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0) {
      nudged.Params.XY *= kNudgedStepOver;
      stage = PocketStage{};
    }
    std::vector<jv::tgContour> walls;
    ToolPathOwner path = PocketPath(nudged, cam, work, p, contourParallel, kernel, stage, walls);
    if (!path) return path;
    CamPoint start = p;
    FindPocketStart(*path, start.x, start.y);
    // The rounding of the decimals: the words put the tool at most the
    // stray bound off its path, and a move shorter than the resolution is
    // left out, which leaves the tool that much off where the next begins.
    const double rounding = WordsStrayBound(page.FloatPoint) + PocketMoveTolerance(page.FloatPoint);
    const double keep = cam.ToolDiameter / 2 - rounding;
    gouge = FindPocketGouge(walls, PocketPathCuts(page, cam, *path, start), keep);
    if (!gouge) {
      p = start;
      return path;
    }
  }
  stage = PocketStage{};
  stage.message = kPocketGougeText;
  stage.messageValue = PlaceText(*gouge);
  return nullptr;
}

}  // namespace

PocketKernel KernelPockets() {
  PocketKernel kernel;
  kernel.contourParallel = PocketContourParallel;
  kernel.zigzag = PocketZigzag;
  return kernel;
}

PocketKernel& WindowPocketKernel() {
  static PocketKernel kernel = KernelPockets();
  return kernel;
}

PtrList* BuildPocketRegions(PtrList* boundaryCurves, PtrList* islandCurves, double distance, double extra,
                            PtrList* excludedCurves, double excludedDistance, double gap) {
  RegionListOwner out(NewPtrList());
  if (!out) return nullptr;
  int code = 0;
  double offset = -std::fabs(distance);
  if (GetPtrListCount(islandCurves) == 0) {
    code = BuildRegionsFromCurves(boundaryCurves, excludedCurves, excludedDistance, gap, out.get());
    ForEachPtrListItem(out.get(), MarkBoundary);
  } else if (GetPtrListCount(boundaryCurves) == 0) {
    code = BuildRegionsFromCurves(islandCurves, excludedCurves, excludedDistance, gap, out.get());
    offset = extra;
  } else {
    code = OffsetRegion(boundaryCurves, islandCurves, distance + extra, 0, excludedCurves, excludedDistance, gap,
                        out.get());
  }
  if (code <= 0 || GetPtrListCount(out.get()) == 0) return nullptr;
  SmoothArcJoints(out.get());
  RegionListOwner shrunk(NewPtrList());
  if (!shrunk) return nullptr;
  for (void* region : PtrItems(out.get()))
    OffsetContours(static_cast<ContourSet*>(region), offset, nullptr, shrunk.get());
  if (GetPtrListCount(shrunk.get()) == 0) return nullptr;
  return shrunk.release();
}

std::string PlaceText(CamPoint p) { return PlaceText(p.x, p.y); }

bool FindPocketStart(const ToolPath& path, double& x, double& y) {
  for (void* item : PtrItems(path.items)) {
    const auto* it = static_cast<const ToolPathItem*>(item);
    if (it->kind != kToolPathPlunge) continue;
    const auto* at = std::get_if<ToolPathPoint>(&it->payload);
    if (!at || !at->valid) continue;
    x = at->point.x, y = at->point.y;
    return true;
  }
  return false;
}

void AddPocketStageHead(const CamPageValues& page, CamState& cam, CamPoint p, NcStageOutput& out) {
  cam.StageName = ToolStageName("MILL-", page.Params.Diameter);
  out.Rapid(cam.ToolPosition.x, cam.ToolPosition.y, p.x, p.y);
  out.Move(kMoveToolAt, p.x, p.y, cam.ToolDiameter / 2, 0, 2 * std::numbers::pi, 0);
  cam.ToolPosition = p;
  AddMillingStageHead(page, cam, NcWordsOf(page, cam), p.x, p.y);
}

PocketStage WritePocketNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> work,
                          CamPoint p, bool contourParallel, const PocketKernel& kernel, NcStageOutput& out) {
  PocketStage stage;
  ToolPathOwner path;
  try {
    path = GuardedPocketPath(page, cam, work, p, contourParallel, kernel, stage);
  } catch (...) {
    stage = PocketStage{};
    stage.message = 0xB08A;
    return stage;
  }
  if (!path) return stage;

  AddPocketStageHead(page, cam, p, out);
  const bool complete = ForEachDepthPass(cam.StartZ, page.Params, [&](double z, bool first, bool) {
    WritePocketPath(page, cam, *path, p, z, first, out);
  });
  if (!complete) stage.message = 0xB049;
  AddStageFoot(cam, page.ToolFooter);
  cam.ToolPosition = p;
  stage.written = true;
  return stage;
}

}  // namespace jv
