/*
 * Cuts contours against a square or a strip and checks which parts survive. The outside clip drops
 * what lies in the given regions and the inside clip keeps what lies in one contour; the pieces
 * follow the direction of the contour that was cut, which stays with its owner. With null as the
 * last argument the pieces come back in a new list, while a list passed to the outside clip is
 * added to. Regions and contours are freed by separate helpers, so each list must go to the one
 * that fits its items.
 */
#include "geometry/contours/contour_clipping.h"

#include <gtest/gtest.h>

#include "geometry/contours/contour_measures.h"
#include "geometry/regions/link.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

PtrList* SquareRegions() {
  PtrList* regions = NewPtrList();
  AppendPtrListItem(regions, NewContourSetOfContour(SquareContour(10)));
  return regions;
}

void FreeRegions(PtrList* regions) { FreePtrListAndItems(regions, FreeContourSetItem); }
void FreeContours(PtrList* list) { FreePtrListAndItems(list, FreeContourItem); }

// Counts from 0 and gives null when the list is too short.
Contour* Nth(const PtrList* list, int i) {
  PtrNode* n = GetFirstPtrNode(list);
  while (n && i-- > 0) n = n->next;
  return n ? static_cast<Contour*>(n->item) : nullptr;
}

TEST(ContourClipping, OpenContourOutsideComesBackWhole) {
  PtrList* regions = SquareRegions();
  ContourOwner path(ContourOf({LineEdge(20, 0, 25, 5), LineEdge(25, 5, 30, 0)}));
  PtrList* out = ClipContourOutsideRegions(path.get(), regions, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  const Contour* c = Nth(out, 0);
  EXPECT_EQ(GetPtrListCount(c->edges), 2);
  EXPECT_POINT(StartOf(EdgeAt(c, 0)), 20, 0);
  EXPECT_POINT(EndOf(EdgeAt(c, 1)), 30, 0);
  // the rebuilt links of the contour: its two ends, outside on their inner side
  ASSERT_EQ(GetPtrListCount(path->links), 2);
  EXPECT_TRUE(static_cast<Link*>(GetFirstPtrListItem(path->links))->flags & LinkAfterRight);
  EXPECT_TRUE(static_cast<Link*>(GetLastPtrListItem(path->links))->flags & LinkBeforeRight);
  FreeContours(out);
  FreeRegions(regions);
}

TEST(ContourClipping, OpenContourInsideGivesNothing) {
  PtrList* regions = SquareRegions();
  ContourOwner path(ContourOf({LineEdge(2, 2, 8, 8)}));
  PtrList* out = ClipContourOutsideRegions(path.get(), regions, nullptr);
  EXPECT_EQ(GetPtrListCount(out), 0);
  FreeContours(out);
  FreeRegions(regions);
}

TEST(ContourClipping, LineThroughTheRegionLosesItsMiddle) {
  PtrList* regions = SquareRegions();
  ContourOwner line(ContourOf({LineEdge(-5, 5, 15, 5)}));
  PtrList* out = ClipContourOutsideRegions(line.get(), regions, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 2);
  EXPECT_POINT(StartOf(EdgeAt(Nth(out, 0), 0)), -5, 5);
  EXPECT_POINT(EndOf(EdgeAt(Nth(out, 0), 0)), 0, 5);
  EXPECT_POINT(StartOf(EdgeAt(Nth(out, 1), 0)), 10, 5);
  EXPECT_POINT(EndOf(EdgeAt(Nth(out, 1), 0)), 15, 5);
  // The line is 20 long and the square takes the 10 from x = 0 to x = 10, which leaves 5 at each
  // end.
  EXPECT_NEAR(ContourLength(Nth(out, 0), nullptr, nullptr), 5, 1e-9);
  EXPECT_NEAR(ContourLength(Nth(out, 1), nullptr, nullptr), 5, 1e-9);
  // what the caller's list held stays first and is left alone
  PtrList* more = NewPtrList();
  ContourOwner kept(ContourOf({LineEdge(0, -5, 10, -5)}));
  AppendPtrListItem(more, kept.get());
  // The line can be clipped a second time because the first call left it whole. Its two pieces
  // follow the one contour already held, which makes 3.
  ClipContourOutsideRegions(line.get(), regions, more);
  EXPECT_EQ(GetPtrListCount(more), 3);
  EXPECT_EQ(Nth(more, 0), kept.get());
  // This contour belongs to its owner, so it has to leave the list first; FreeContours would
  // otherwise free it a second time.
  RemovePtrListItem(more, kept.get());
  FreeContours(more);
  FreeContours(out);
  FreeRegions(regions);
}

TEST(ContourClipping, PiecesMeetingEndToStartAreMerged) {
  // the strip (4,-5)-(6,5) cuts the closed square's bottom side: the piece
  // after the cut runs round to the start and goes on to the cut
  PtrList* regions = NewPtrList();
  AppendPtrListItem(regions, NewContourSetOfContour(ContourOf(
                                 {LineEdge(4, -5, 6, -5), LineEdge(6, -5, 6, 5),
                                  LineEdge(6, 5, 4, 5), LineEdge(4, 5, 4, -5)})));
  // The outline starts at (0,0), in the middle of what survives. The part up to (4,0) and the part
  // from (6,0) round to (0,0) meet there and become one piece.
  ContourOwner square(SquareContour(10));
  PtrList* out = ClipContourOutsideRegions(square.get(), regions, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  const Contour* c = Nth(out, 0);
  // The perimeter of 40 less the 2 between x = 4 and x = 6.
  EXPECT_NEAR(ContourLength(c, nullptr, nullptr), 38, 1e-9);
  EXPECT_POINT(StartOf(EdgeAt(c, 0)), 6, 0);
  EXPECT_POINT(EndOf(GetLastEdge(c)), 4, 0);
  FreeContours(out);
  FreeRegions(regions);
}

TEST(ContourClipping, InsideAContourKeepsTheMiddle) {
  ContourOwner square(SquareContour(10));
  ContourOwner line(ContourOf({LineEdge(-5, 5, 15, 5)}));
  // The stretch that the outside clip removes from this same line is the one kept here, from x = 0
  // to x = 10.
  PtrList* out = ClipContourInsideContour(line.get(), square.get(), nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  EXPECT_POINT(StartOf(EdgeAt(Nth(out, 0), 0)), 0, 5);
  EXPECT_POINT(EndOf(EdgeAt(Nth(out, 0), 0)), 10, 5);
  FreeContours(out);
}

}  // namespace
