/*
 * Decides whether a cut path keeps its start or begins again at the point nearest the pick.
 * EnterPathFrom first measures the present start; only if that is not one offset from the pick
 * does it search the entries and turn the buffer round. The approach is tested before the path is
 * altered, so a refused place leaves it untouched.
 */
#include "cam/commands/approach_entry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cam/commands/contour_milling.h"
#include "core/contours/entry_geometry.h"

namespace jv {
namespace {

int Count(const ContourBuffer& b) { return std::clamp<int>(b.ContourCount, 0, kContourCapacity); }

// Cuts nearer an entry's end than this share start at the end itself.
constexpr double kShareSnap = 1e-9;

CamPoint BufferStart(const ContourBuffer& b) {
  CamPoint s;
  ContourStartPoint(b, s.x, s.y);
  return s;
}

}  // namespace

PathPlace NearestPathPlace(const ContourBuffer& path, CamPoint p) {
  PathPlace best;
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 0; i < Count(path); ++i) {
    const tgContour& e = path[i];
    if (!e.IsLine() && !e.IsArc()) continue;
    const double d = DistanceToEntry(e, p.x, p.y);
    // Ties keep the earlier entry, and a distance that is not a number is passed over.
    if (!(d < nearest)) continue;
    nearest = d;
    const double t = std::clamp(ShareOnEntry(e, p.x, p.y), 0.0, 1.0);
    const EntryPoint at = PointOnEntry(e, t);
    best = {i, t, {at.x, at.y}};
  }
  return best;
}

bool RestartPathAt(ContourBuffer& path, const PathPlace& place) {
  const int n = Count(path);
  if (place.entry < 0 || place.entry >= n) return false;
  int first = place.entry;
  double share = place.share;
  // A place at an entry's end is the start of the next, wrapping after the last.
  if (share >= 1 - kShareSnap) first = (first + 1) % n, share = 0;
  const bool cut = share > kShareSnap;
  if (cut && n >= kContourCapacity) return false;
  // With four entries and a place at 0.25 of entry 2, the order becomes 2, 3, 0, 1; the last three
  // quarters of entry 2 then lead and its first quarter becomes the fifth.
  std::rotate(path.Entries.begin(), path.Entries.begin() + first, path.Entries.begin() + n);
  if (!cut) return true;
  const tgContour whole = path[0];
  path[0] = EntryPiece(whole, share, 1);
  path[n] = EntryPiece(whole, 0, share);
  path.ContourCount = n + 1;
  return true;
}

bool ApproachClears(const ApproachWay& way, CamPoint s) {
  return PathClearsWalls(ApproachPath(way.kind, way.toLeft, way.p, s), way.walls, way.clearance);
}

bool EnterPathFrom(ContourBuffer& path, CamPoint picked, double offset, const ApproachWay& way) {
  if (Count(path) == 0) return false;
  const CamPoint start = BufferStart(path);
  const double fromPick = std::hypot(start.x - picked.x, start.y - picked.y);
  if (std::fabs(fromPick - std::fabs(offset)) <= kClearanceTolerance) return ApproachClears(way, start);
  const PathPlace place = NearestPathPlace(path, picked);
  return ApproachClears(way, place.point) && RestartPathAt(path, place);
}

}  // namespace jv
