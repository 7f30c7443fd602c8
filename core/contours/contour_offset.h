// Contour offset: replaces the contour in the buffer by its parallel on the
// left of its direction of travel (callers reverse the buffer for the right).
//
// The distance is reached in passes (0.01, then steps of 2.0, then the
// rest); each pass moves every entry, closes the gaps at outside corners with
// arcs, cuts away the loops the move produced and joins neighbours at their
// meeting points. Small passes keep corner arcs and shrinking arcs apart
// from each other, so that the loop cutting sees clean crossings. A closed
// contour split inside one element (its ends are two pieces of it) is also
// joined across that seam, where a corner cut back past the split drops the
// piece it overtook.
#pragma once

#include <string>

#include "core/contours/contour_buffer.h"
#include "core/model/user_note.h"

namespace jv {

// Coincidence, degeneracy, parallel lines and the half-turn window.
inline constexpr double kOffsetEps = 0.00005;
// A gap wider than this after a line or clockwise arc gets a corner arc; a
// counter-clockwise arc shrunk below it vanishes.
inline constexpr double kCornerGap = 0.0005;
inline constexpr double kFirstOffsetStep = 0.01;
inline constexpr double kOffsetStep = 2.0;

inline constexpr const char* kTooFewEntriesText = "輪郭を構成するには、2本以上の連続要素が必要です。";
inline constexpr const char* kOffsetFailedText = "輪郭オフセットに失敗しました。";
inline constexpr const char* kContourOverflowText = "輪郭構成要素超過";

// Moves the contour by `distance` to its left. True when the buffer holds
// the offset contour; on false the buffer holds the last completed pass (or
// the input) and a message may be left in `notes`. A closed contour that the
// offset collapses (an inside offset wider than the contour) fails.
bool OffsetContour(ContourBuffer& b, double distance, UserNotes& notes);

// Prepares a closed contour: its first entry is split at its middle and the
// first half appended at the end, so the contour starts and ends inside a
// smooth element.
bool CloseContourForOffset(ContourBuffer& b, UserNotes& notes);
// Joins the appended half back into entry 0 after the offset.
bool MergeContourAfterOffset(ContourBuffer& b, UserNotes& notes);
// True when no entry crosses another one that is not its neighbour.
bool ContourHasNoCrossing(const ContourBuffer& b);

// ---- stages of one pass ----------------------------------------------------

// Moves every entry of `in` by `step` into `work`, with corner arcs.
bool OffsetPass(const ContourBuffer& in, ContourBuffer& work, double step, UserNotes& notes);
// Appends to `work` the clockwise arc about the vertex V from the last output
// end E to the new start N when the corner is an outside one; false only
// when the work array is full.
bool InsertCornerArc(ContourBuffer& work, int previousKind, int currentKind, double step, double vx, double vy,
                     double ex, double ey, double nx, double ny);
// Cuts the entries between every crossing pair; true when 2 or more remain.
bool RemoveContourLoops(ContourBuffer& work);
// The last entry j >= i + 2 that crosses entry i, or 0.
int FindLastCrossing(const ContourBuffer& work, int i);
// Two segments cross (ends included); nearly parallel ones never do.
bool SegmentsCross(const tgContour& a, const tgContour& b);
// Joins each entry to the one before; true when 2 or more remain.
// `turnedRound` tells whether a join reversed a line or took an arc the long
// way round (its neighbours overtook it).
bool JoinPass(ContourBuffer& work, bool& turnedRound);
// Joins entry i (a line, clockwise or counter-clockwise arc) to entry i-1.
void JoinAtLine(ContourBuffer& work, int i);
void JoinAtClockwiseArc(ContourBuffer& work, int i);
void JoinAtCounterClockwiseArc(ContourBuffer& work, int i);

// Moves a line entry by d along its left normal.
void MoveLineLeft(tgContour& line, double d);
// Angle in [0, 2pi) of P seen from the centre C, exact (no axis snapping).
double AngleOfPoint(double cx, double cy, double px, double py);
// Moves an entry's end (or start) to P: a line takes the point, an arc the
// angle of P about its centre, keeping its turning.
void MoveEntryEnd(tgContour& e, double px, double py);
void MoveEntryStart(tgContour& e, double px, double py);

}  // namespace jv
