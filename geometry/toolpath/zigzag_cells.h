// The cells of a zigzag pocket in the frame where the passes run along +X:
// their division edges tied to their twins, their marks, their scan tables
// and the split of a cell along the pass line through a point.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/toolpath/scan_hatching.h"

// Edge roles of the walk (besides the division kinds 8 and 0x10 of the
// cell decomposition).
inline constexpr std::uint32_t kZigzagEdgeCut = 0x4;
inline constexpr std::uint32_t kZigzagDivisionMinusX = 0x8;
inline constexpr std::uint32_t kZigzagDivisionPlusX = 0x10;
inline constexpr std::uint32_t kZigzagContinueAtStart = 0x20;
inline constexpr std::uint32_t kZigzagContinueAtEnd = 0x40;
inline constexpr std::uint32_t kZigzagSideBefore = 0x80;
inline constexpr std::uint32_t kZigzagSideAfter = 0x100;
inline constexpr std::uint32_t kZigzagLevelLine = 0x200;
inline constexpr std::uint32_t kZigzagStartMark = 0x400;

// Cell attributes.
inline constexpr std::uint32_t kCellDone = 0x4;
inline constexpr std::uint32_t kCellStart = 0x400;

// A cut between two cells (roles 8 or 0x10).
bool IsCellDivision(const Edge* e);
// Ties every division edge to the division edge of another cell that runs
// the other way between the same points (unmatched ones first).
void PairCellLinks(PtrList* cells);
// Cell attributes from the division kinds, side marks next to division
// edges, and the level lines (lines along the passes) marked.
void PrepareCell(Contour* cell);

// Parity of the pass count asked of a fitted table.
inline constexpr int kPassCountOdd = 1;
inline constexpr int kPassCountEven = 0;
inline constexpr int kPassCountAny = 2;

// Directions of the walk through a cell: 1 along the entry edge's own
// direction (the table's passes run from entry 2k to 2k+1), 0 against it,
// 2 not decided yet.
inline constexpr int kDirectionBack = 0;
inline constexpr int kDirectionAlong = 1;
inline constexpr int kDirectionOpen = 2;

// The side of the entry edge the tool comes in at: from the continue marks,
// else the walk's direction for a start edge, else the opposite of the
// previous cell's, else the side marks.
int EntryDirection(const Edge* e, int walkDirection, int previousCell);
// The side the tool should leave at over x: from its side marks; open for
// no edge or an edge already cut.
int ExitDirection(const Edge* x);
// The parity asked of the table between an entry and an exit direction:
// odd when they agree, even when they differ, any when one is open.
int PassParity(int entry, int exit);

// The spacing count between two division levels w apart at step d.
int FittedPassCount(double w, double d, int parity);
// The scan table of the cell between its entry and exit edge (either may be
// null), in cutting order; upward and fitted (optional) tell how it was
// built. Null when hatching failed.
ScanTable* BuildCellScanTable(const Contour* cell, const Edge* entry, const Edge* exit,
                              double stepOver, int parity, bool* upward, bool* fitted);

// Replaces the first cell holding p (inside or on it) by the two cells on
// either side of the pass line through p; the one above goes to the front
// of cells, the one below to the back. False when no cell holds p or the
// split cannot be made.
bool SplitCellAtPoint(PtrList* cells, const Point2* p);
