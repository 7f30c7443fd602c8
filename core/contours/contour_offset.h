// Contour offset: replaces the contour in the buffer by its parallel on the
// left of its direction of travel (callers reverse the buffer for the right).
//
// The distance is reached in passes (0.01, then steps of 2.0, then the
// rest); each pass moves every entry, closes the gaps at outside corners with
// arcs and joins neighbours at their meeting points into one chain, then
// cuts away the loops the move produced: of the pieces between the points
// where the chain meets itself only those that keep the distance from the
// contour are kept (offset_loops.h). Where the offset falls apart (at a
// neck narrower than twice the distance) the loop nearest the contour's
// start is kept and the others are left out, which a note tells.
#pragma once

#include <string>
#include <vector>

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
// The farthest one offset goes, in 500 passes: a distance past it (or none
// at all) is refused, said with kOffsetPastLimitText (text 0xB143).
inline constexpr double kOffsetDistanceLimit = 1000;

inline constexpr const char* kTooFewEntriesText = "輪郭を構成するには、2本以上の連続要素が必要です。";
inline constexpr const char* kOffsetFailedText = "輪郭オフセットに失敗しました。";
inline constexpr const char* kContourOverflowText = "輪郭構成要素超過";
// Said where the offset falls apart and parts of it are left out; the
// language files word it as text 0x8136.
inline constexpr const char* kOffsetPartLeftOutText =
    "オフセットが狭い所で分かれました。始点に近い部分だけを使いました。";
inline constexpr int kOffsetPartLeftOutTextId = 0x8136;
// Said where nothing is left at the distance: the contour is narrower
// everywhere than twice the distance (text 0x8137).
inline constexpr const char* kOffsetTooNarrowText =
    "輪郭の幅がオフセット距離の２倍より狭いため、オフセットが残りません。";
inline constexpr int kOffsetTooNarrowTextId = 0x8137;
inline constexpr const char* kOffsetPastLimitText = "オフセット距離が大きすぎるため、オフセットしませんでした。";
inline constexpr int kOffsetPastLimitTextId = 0xB143;

// How the offset turns outside corners: round, about the corner of the
// contour (8130 and the machining commands), or sharp, the neighbours
// carried on to where they meet (8140).
enum class OffsetCorners { kRound, kSharp };

// Moves the contour by `distance` to its left. True when the buffer holds
// the offset contour; on false the buffer holds the last completed pass (or
// the input) and a message may be left in `notes`. A closed contour that the
// offset collapses (an inside offset wider than the contour) fails, and
// says so. No point of the result comes nearer the contour than the
// distance.
bool OffsetContour(ContourBuffer& b, double distance, UserNotes& notes, OffsetCorners corners = OffsetCorners::kRound);

// Prepares a closed contour: its first entry is split at its middle and the
// first half appended at the end, so the contour starts and ends inside a
// smooth element.
bool CloseContourForOffset(ContourBuffer& b, UserNotes& notes);
// Joins the appended half back into entry 0 after the offset. A closed
// loop whose first and last entries are not two pieces of one element (the
// offset cut the split element away) stays as it is.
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
// The last entry j >= i + 2 that crosses entry i, or 0.
int FindLastCrossing(const ContourBuffer& work, int i);
// Two segments cross (ends included); nearly parallel ones never do.
bool SegmentsCross(const tgContour& a, const tgContour& b);
// Joins each entry to the one before (and the last to the first of a closed
// contour) into one chain, after a pass of `step`: where a join would turn
// an overtaken neighbour round, or carry the two far past their ends, a
// straight bridge joins them instead. The loops are then cut by
// RemoveContourLoops (offset_loops.h).
std::vector<tgContour> JoinPass(const ContourBuffer& work, bool closed, double step);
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
