// Cleaning a contour's links: duplicates at one place, shared stretches
// that end where the next begins, and links on shared stretches.
#pragma once

#include "geometry/contours/contour.h"

struct Link;

// Same point within PointTolerance, and on one edge or on consecutive ones.
bool LinksAtSamePlace(const Link* l, const Link* m);
// One pass each; true when nothing changed.
bool RemoveDuplicateLinks(Contour* c);
bool RemoveCancellingLinks(Contour* c);
void CleanSetLinks(ContourSet* set);
// Drops the links on shared stretches and the plain links at their points.
void MergeCoincidentLinks(Contour* c);
