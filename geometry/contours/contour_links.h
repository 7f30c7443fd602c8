// A contour's links in the order of the contour: by edge order and, on one
// edge, by parameter in the edge's direction of travel.
#pragma once

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

struct Link;

// 1 when x comes before y along the contour, -1 after, 0 at the same place
// (also across a joint).
int CompareLinkPositions(const Link* x, const Link* y);
// Goes after the links already at the same place; creates the list.
void InsertLinkInOrder(Contour* c, Link* link);
// Makes the node the first link; without one, the first link on the first
// edge that has any. 0 when there are no links.
int RotateLinks(Contour* c, PtrNode* node);
// After the location's edge was split, the links before the location (in
// the edge's direction) move to the piece, which holds their parameters;
// returns the first node moved, null when none.
PtrNode* RelinkLinksToPiece(Contour* c, const ContourLocation* location, Edge* piece);
