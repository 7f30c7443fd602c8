// Lines and arcs of the contour buffer as curves travelled from share 0 (the
// entry's start) to share 1 (its end): points, pieces, the points where two
// entries meet, and exact least distances. The offset cuts its loops and
// checks its distance from the contour with these, so they work on the
// exact curves, without the axis snapping of the pseudo-angles.
#pragma once

#include "core/contours/contour_buffer.h"

namespace jv {

struct EntryPoint {
  double x = 0, y = 0;
};

// Two points closer than this are one, for the meeting points of entries
// and the ends of pieces.
inline constexpr double kMeetingTolerance = 1e-9;

double EntryLength(const tgContour& e);
// The point at share t of the entry.
EntryPoint PointOnEntry(const tgContour& e, double t);
// The unit direction of travel at share t of the entry.
EntryPoint TangentOnEntry(const tgContour& e, double t);
// The share of the entry at a point on it (or its foot on the line, or its
// angle about the arc's centre, measured from the start and taken below 0
// when it lies nearer the start than the end outside the arc).
double ShareOnEntry(const tgContour& e, double x, double y);
// The part of the entry from share t0 to share t1 (t0 < t1), travelled the
// same way, its arc angles in the buffer's order.
tgContour EntryPiece(const tgContour& e, double t0, double t1);

// Where the whole curves of two entries meet, beyond the entries' ends too
// (the joins carry neighbours on to these). Curves that touch, or miss
// each other by no more than `touch`, meet once, where they come nearest.
// Two lines: 0 when parallel.
int LinesMeeting(const tgContour& a, const tgContour& b, EntryPoint& p);
// A line and the circle of an arc: the first point the earlier along the line.
int LineCircleMeetings(const tgContour& line, const tgContour& arc, EntryPoint out[2],
                       double touch = kMeetingTolerance);
// The circles of two arcs: the first point left of the direction from a's
// centre to b's; none for one circle.
int CirclesMeetings(const tgContour& a, const tgContour& b, EntryPoint out[2], double touch = kMeetingTolerance);

// A point where two entries meet, with its share on each.
struct EntryMeeting {
  double ta = 0, tb = 0;
  EntryPoint p;
};
// The points (at most 2) where the entries cross or touch, ends included;
// none for parallel lines and arcs of one circle, which overlap or not.
int EntryMeetings(const tgContour& a, const tgContour& b, EntryMeeting out[2]);

// How thick the lens is between two points where the entries meet: the
// farther of each one's middle between them from the other.
double LensThickness(const tgContour& a, const tgContour& b, const EntryMeeting& m0, const EntryMeeting& m1);
// Two entries that meet twice round a lens no thicker than this graze each
// other, as a circle snapped tangent to a wall does whose file put it a
// hair over the wall: they touch, they do not cross. The pockets take
// points this near a wall as lying on it.
inline constexpr double kGrazingLens = 1e-3;

// The least distance from the point to the entry.
double DistanceToEntry(const tgContour& e, double x, double y);
// The least distance between two entries: 0 where they meet, else the
// nearest of their ends to the other one, or of the points where the line
// between them is square to both.
double DistanceBetweenEntries(const tgContour& a, const tgContour& b);

struct EntryBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const EntryBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  EntryBox Grown(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};
// The smallest axis-parallel box around the entry.
EntryBox BoxOfEntry(const tgContour& e);

}  // namespace jv
