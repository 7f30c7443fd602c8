/*
 * Moves, turns, mirrors and scales element records, and marks the elements an edit is to act on. A
 * transform hands a point function to MapAll, which rewrites the element's points, and then
 * corrects by type the angles, radii and scales that a point function cannot reach. Curves and
 * hatchings keep their points in stores of the drawing, so transforming one also appends to a
 * store. TransformFinite therefore works on a copy of the record and marks the stores first, and
 * CopyElement goes through it before it takes a slot.
 */
#include "commands/edit/transform_selection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"
#include "core/model/finite_elements.h"

namespace jv::edit {

using namespace jv;

int MarkSelection(Drawing& d, int belowType) {
  int count = 0;
  for (tgDrawBase& e : d.Elements) {
    e.WorkMark = 0;
    if (e.Page == d.CurrentPage && !e.Deleted && e.Trapped && e.Type < belowType) {
      e.WorkMark = 1;
      ++count;
    }
  }
  return count;
}

namespace {

using PointMap = std::function<void(double&, double&)>;

// How many leading points (pairs of reals) the point-wise transforms move.
int LeadingPoints(int type) {
  // Only reals that are coordinates may be counted here. A circle has one point because its R(2)
  // is a radius, which mapping as a coordinate would spoil. A result of 0 makes MapAll return
  // false with the record untouched.
  switch (type) {
    case kPoint: case kCircle: case kArc: case kSymbol: case kEllipse: case kNote:
      return 1;
    case kLine: case kDiameterDim: case kLeaderDim: case kRadiusDim: case kAngleDim: case kCoordinateDim:
    case kLeaderNote: case kBalloon:
      return 2;
    case kLinearDim: case kChamferDim: case kFileDim: case kFileAnnotation:
      return 3;
    case kArrow: case kTwoLineArrow: case kThreeLineArrow:
      return 4;
    default:
      return 0;
  }
}

void MapPoints(tgDrawBase& e, int count, const PointMap& map) {
  for (int p = 0; p < count; ++p) {
    double x = e.R(2 * p), y = e.R(2 * p + 1);
    map(x, y);
    e.SetR(2 * p, x);
    e.SetR(2 * p + 1, y);
  }
}

void MapCurve(Drawing& d, tgDrawBase& e, const PointMap& map) {
  const int old = e.Int(kCurveBlockOffset);
  tgP100 block;
  if (old >= 0 && old < static_cast<int>(d.CurvePoints.size())) {
    // A copy, not a reference: the old block must keep its points, and the push_back below may
    // move the store's memory.
    block = d.CurvePoints[old];
    // The stored count is held between 0 and the block's capacity, so a bad count cannot run past
    // the array. Points beyond it are carried over unmapped.
    const int n = std::min(std::max(e.Int(kCurveCountOffset), 0), kCurveBlockPoints);
    for (int k = 0; k < n; ++k) map(block.P[k].x, block.P[k].y);
  }
  d.CurvePoints.push_back(block);
  e.SetInt(kCurveBlockOffset, static_cast<int32_t>(d.CurvePoints.size() - 1));
}

// The element gets a list of its own even when its old index is out of range; that list is then
// empty.
void MapHatch(Drawing& d, tgDrawBase& e, const PointMap& map) {
  const int old = e.Int(kHatchListOffset);
  tgP2Array mapped;
  if (old >= 0 && old < static_cast<int>(d.Hatches.size())) {
    for (tgP2 s : d.Hatches[old]) {
      map(s.x1, s.y1);
      map(s.x2, s.y2);
      mapped.push_back(s);
    }
  }
  d.Hatches.push_back(std::move(mapped));
  e.SetInt(kHatchListOffset, static_cast<int32_t>(d.Hatches.size() - 1));
}

// Every point of the element, stores included; false for no points.
bool MapAll(Drawing& d, tgDrawBase& e, const PointMap& map) {
  if (e.Type == kCurve) {
    MapCurve(d, e, map);
    return true;
  }
  if (e.Type == kHatch) {
    MapHatch(d, e, map);
    return true;
  }
  const int n = LeadingPoints(e.Type);
  MapPoints(e, n, map);
  return n > 0;
}

// Both angles turn by the same amount, so the sweep is kept. startReal is where the pair begins: 3
// for an arc, 4 for an angle dimension.
void TurnArcAngles(tgDrawBase& e, int startReal, double angle) {
  double s = e.R(startReal) + angle, t = e.R(startReal + 1) + angle;
  NormalizeArcAngles(s, t);
  e.SetR(startReal, s);
  e.SetR(startReal + 1, t);
}

double DirectionTowards(double x1, double y1, double x2, double y2) {
  return PseudoAngleToRad(PseudoAngle(x1, y1, x2, y2));
}

}  // namespace

bool TranslateElement(Drawing& d, tgDrawBase& e, double dx, double dy) {
  return MapAll(d, e, [dx, dy](double& x, double& y) {
    x += dx;
    y += dy;
  });
}

bool RotateElement(Drawing& d, tgDrawBase& e, double cx, double cy, double angle) {
  if (!MapAll(d, e, [=](double& x, double& y) { RotatePointInPlace(x, y, cx, cy, angle); })) return false;
  switch (e.Type) {
    case kArc: TurnArcAngles(e, 3, angle); break;
    // The ellipse's parameters are measured from its own axis: turning the
    // axis turns the drawn piece with it.
    case kSymbol: case kNote: case kEllipse: e.SetR(2, e.R(2) + angle); break;
    case kLinearDim: e.SetR(6, e.R(6) + angle); break;
    case kAngleDim: TurnArcAngles(e, 4, angle); break;
    default: break;
  }
  return true;
}

MirrorLine MirrorLineThrough(double x1, double y1, double x2, double y2) {
  MirrorLine l;
  // Keeps the slope's division away from zero. Two equal points also end here and give the
  // vertical line through x1.
  if (std::fabs(x2 - x1) < 0.00005) {
    l.vertical = true;
    l.x0 = x1;
  } else {
    l.m = (y2 - y1) / (x2 - x1);
    l.c = y1 - l.m * x1;
  }
  return l;
}

void MirrorPoint(const MirrorLine& l, double& x, double& y) {
  if (l.vertical) {
    x = 2 * l.x0 - x;
    return;
  }
  // Reflection with the line shifted to pass through the origin, c being added back to y. For y =
  // x (m = 1, c = 0) the point (3, 1) has q = 2 and yc = 1, giving nx = 1 and ny = 3.
  const double m = l.m, q = 1 + m * m, yc = y - l.c;
  // Held apart from x because ny still needs the old x.
  const double nx = ((1 - m * m) * x + 2 * m * yc) / q;
  const double ny = l.c + (2 * m * x + (m * m - 1) * yc) / q;
  x = nx;
  y = ny;
}

bool MirrorElement(Drawing& d, tgDrawBase& e, const MirrorLine& l) {
  if (e.Type >= kLinearDim) return false;
  // The old centre, read before MapAll overwrites it: the arc's start and the axis's far point are
  // worked out from it and mirrored afterwards.
  const double cx = e.R(0), cy = e.R(1);
  const auto map = [&l](double& x, double& y) { MirrorPoint(l, x, y); };
  MapAll(d, e, map);
  switch (e.Type) {
    case kArc: {
      const double r = e.R(2), s = e.R(3), sweep = std::fabs(e.R(4) - s);
      double sx = cx + r * std::cos(s), sy = cy + r * std::sin(s);
      map(sx, sy);
      // Mirroring reverses the arc's sense, so its mirrored start becomes the new end and the
      // start is set back from it by the sweep. A quarter from 0 to pi/2 mirrored in a vertical
      // line through its centre has its start land at pi, and so runs from pi/2 to pi.
      const double end = DirectionTowards(e.R(0), e.R(1), sx, sy);
      e.SetR(3, end - sweep);
      e.SetR(4, end);
      break;
    }
    case kSymbol: case kEllipse: {
      // The direction seen back from the mirrored far point: the mirrored
      // axis turned by a half turn.
      const double t = e.R(2);
      double fx = cx + 100 * std::cos(t), fy = cy + 100 * std::sin(t);
      map(fx, fy);
      e.SetR(2, DirectionTowards(fx, fy, e.R(0), e.R(1)));
      // A symbol keeps its mirror image as the sign of its scale: the turn
      // above with its figures mirrored across their own Y axis is the
      // mirror image about the line.
      if (e.Type == kSymbol) e.SetR(3, -e.R(3));
      if (e.Type == kEllipse) {
        // With the axis so turned, the point of parameter t lands where the
        // new ellipse has parameter pi - t: the same piece stays drawn.
        double s = std::numbers::pi - e.R(6), t1 = std::numbers::pi - e.R(5);
        // The subtraction reverses the order, which is why the old end gives the new start:
        // parameters 0 to pi/2 become pi/2 to pi.
        NormalizeArcAngles(s, t1);
        e.SetR(5, s);
        e.SetR(6, t1);
      }
      break;
    }
    default: break;
  }
  return true;
}

bool ScaleElement(Drawing& d, tgDrawBase& e, double bx, double by, double factor) {
  // Types are refused before MapAll runs, so a refusal leaves both the record and the stores
  // alone.
  switch (e.Type) {
    case kPoint: case kLine: case kCircle: case kArc: case kSymbol: case kEllipse: case kCurve: case kHatch:
    case kNote: break;
    default: return false;
  }
  // The base point stays fixed and distances from it grow by the factor: with factor 2 and bx =
  // 10, x = 13 becomes 26 - 10 = 16.
  MapAll(d, e, [=](double& x, double& y) {
    x = factor * x + (1 - factor) * bx;
    y = factor * y + (1 - factor) * by;
  });
  switch (e.Type) {
    case kCircle: case kArc: e.SetR(2, e.R(2) * factor); break;
    case kSymbol: case kNote: e.SetR(3, e.R(3) * factor); break;
    case kEllipse:
      e.SetR(3, e.R(3) * factor);
      e.SetR(4, e.R(4) * factor);
      break;
    default: break;
  }
  return true;
}

bool TransformFinite(Drawing& d, tgDrawBase& e, const ElementTransform& transform, bool& notFinite) {
  notFinite = false;
  // Must be taken before the transform runs, since it tells DropSince which store entries the
  // transform added.
  const StoreMark before = MarkStores(d);
  tgDrawBase image = e;
  if (!transform(d, image)) {
    DropSince(d, before);
    return false;
  }
  if (!FiniteOrDropped(d, image, before)) {
    notFinite = true;
    return false;
  }
  e = image;
  return true;
}

int CopyElement(Drawing& d, int source, const ElementTransform& transform, bool trapped) {
  // A copy by value, so the source stays as it is and the image does not depend on the element
  // list, which may change when the slot is allocated.
  tgDrawBase image = d.Elements[source];
  bool notFinite = false;
  if (!TransformFinite(d, image, transform, notFinite)) return notFinite ? kNotFinite : kNotTransformed;
  const int slot = AllocateElement(d);
  if (slot < 0) return kStoreFull;
  for (int32_t tgDrawBase::*text : {&tgDrawBase::Text1, &tgDrawBase::Text2, &tgDrawBase::Text3})
    image.*text = AddString(d, GetElementString(d, d.Elements[source].*text));
  image.Deleted = 0;
  image.WorkMark = 0;
  image.Trapped = trapped ? 1 : 0;
  d.Elements[slot] = image;
  return slot;
}

}  // namespace jv::edit
