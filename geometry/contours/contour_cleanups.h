// Clean-ups that keep a contour's meaning: collinear lines merged, gaps
// bridged by lines, copies traced back to their sources, an open contour
// closed down to a level line, curves trimmed at crossings, runs of equal
// role, and open ends extended along their tangents.
#pragma once

#include <cstdint>

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Roles of the lines these operations add.
inline constexpr std::uint32_t kEdgeRoleGapLine = 0x2000;
inline constexpr std::uint32_t kEdgeRoleClosingLine = 0x200;

// ---- Collinear lines
void MergeCollinearLines(ContourSet* set);
// 1 when nothing merged.
int MergeCollinearPass(Contour* c);
bool MergeLinePair(Edge* a, Edge* b);
bool MergeHorizontalLines(Contour* c);
bool MergeHorizontalPass(Contour* c);

// ---- Gap lines
void CloseGapsWithLines(Contour* c);
Contour* CopyWithGapLines(const Contour* c);

// ---- Sources of copies
void ClearSources(ContourSet* set);
Edge* FindEdgeCopy(const Edge* e, const Contour* c);
Edge* FindEdgeCopyInSet(const Edge* e, const ContourSet* set);
Edge* FindEdgeCopyInContours(const Edge* e, const PtrList* contours);
Edge* FindEdgeCopyInSets(const Edge* e, const PtrList* sets);

// ---- Levels
// Regions of a copy: a closed one alone, an open one closed down to its
// lowest level run by run. Returns a PtrList of ContourSet.
PtrList* SplitIntoLevelRegions(const Contour* c, double* level);
// Takes the leading run of the edge list down to the level and closes it
// with lines; counter-clockwise.
Contour* CloseDownToLevel(PtrList* edges, double y0);
Contour* ContourWithoutClosingLine(const Contour* c);

// ---- Crossings, roles and extensions
void TrimCurveToLastCrossing(Edge* e, const Contour* c);
void TrimCurveToFirstCrossing(Edge* e, const Contour* c);
PtrList* SplitContourByRoles(const Contour* c);
int ExtendContourEnds(Contour* c, double length);
int ExtendContourStart(Contour* c, double length);
int ExtendContourEnd(Contour* c, double length);
