// The ways a chain can go on from a branch, for the commands that ask
// only where the lines allow another figure (BranchChoice::AskBetweenWays):
// lines along each other from the chain's end are one way, and one back
// along the entry just chained is none, so that no question is put that a
// click cannot answer.
#pragma once

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_chaining.h"
#include "core/model/drawing.h"

namespace jv {

// Sets the chain, started at its first entry, to ask between ways. A
// longer line or arc along the first entry (a side two figures share, the
// one picked the shorter) is left as its rests beyond the entry's ends.
void StartBetweenWays(const Drawing& d, const ContourBuffer& b, ContourChain& c);

// Narrows the candidates offered at the chain's end to its ways:
// - of those along each other the shortest; a longer one is offered again
//   from where the shorter ends, as the rest of it;
// - none that runs back along the entry just chained.
// The candidates left out stay used. Every way left is offered, as the
// plain chaining offers every candidate: only the user knows whether a
// line inside a figure is one of its edges.
void NarrowToWays(const Drawing& d, const ContourBuffer& b, ContourChain& c);

// Of the lines and arcs of the picked element's page and layer that lie
// as near the pick as it does and along it (a side two figures share,
// drawn once for each), the shortest: a click on both takes the shorter,
// as at a branch. The element itself where none is shorter.
int ShortestAlongAtPick(const Drawing& d, int element, double pickX, double pickY,
                        double tolerance = kChainTolerance);

}  // namespace jv
