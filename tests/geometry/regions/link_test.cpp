#include "geometry/regions/link.h"

#include <gtest/gtest.h>

#include "geometry/base/curve_intersect.h"
#include "geometry/base/tolerances.h"
#include "geometry/regions/link_classify.h"
#include "geometry/regions/link_cleaning.h"
#include "geometry/regions/link_creation.h"
#include "tests/geometry/regions/link_fixtures.h"

namespace {

constexpr std::uint32_t kLeftToRight = LinkBeforeLeft | LinkAfterRight;
constexpr std::uint32_t kRightToLeft = LinkBeforeRight | LinkAfterLeft;

int LinkPair(Contour* a, Contour* b, std::uint32_t junction = 0) {
  PtrListOwner hits(NewPtrList());
  return LinkContourPair(a, b, junction, hits.get());
}

TEST(Links, CrossingSquaresGetOppositeSidesFromTheTangentCross) {
  ContourOwner a(Rect(0, 0, 10, 10)), b(Rect(5, 5, 15, 15));
  EXPECT_EQ(LinkPair(a.get(), b.get()), 2);
  ASSERT_EQ(GetPtrListCount(a->links), 2);
  ASSERT_EQ(GetPtrListCount(b->links), 2);
  // a enters b at (10,5): type 8 on a, the mirror on b
  Link* in = LinkAt(a.get(), 10, 5);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->flags, kRightToLeft);
  ASSERT_NE(in->partner, nullptr);
  EXPECT_EQ(in->partner->flags, kLeftToRight);
  EXPECT_EQ(in->partner->partner, in);
  EXPECT_EQ(GetLinkContour(in->partner), b.get());
  Link* out = LinkAt(a.get(), 5, 10);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->flags, kLeftToRight);
  EXPECT_EQ(out->partner->flags, kRightToLeft);
  // contour order on a: the right side comes before the top
  EXPECT_EQ(GetFirstLink(a.get()), in);
  EXPECT_EQ(NextLinkOnContour(in), out);
  EXPECT_EQ(NextLinkOnContour(out), in);  // closed: wraps
}

TEST(Links, TypeTableGivesBothLinksTheirFlags) {
  struct Row {
    int type;
    std::uint32_t flags, partnerFlags;
  };
  const Row rows[] = {
      {1, LinkTouch, LinkTouch},
      {2, kLeftToRight, kRightToLeft},
      {4, kRightToLeft, kLeftToRight},
      {8, kRightToLeft, kLeftToRight},
      {16, kLeftToRight, kRightToLeft},
      {32, LinkAfterSame, LinkAfterSame},
      {64, LinkBeforeSame, LinkBeforeSame},
      {128, LinkAfterOpposite, LinkBeforeOpposite},
      {256, LinkBeforeOpposite, LinkAfterOpposite},
  };
  for (const Row& r : rows) {
    ContourOwner a(Rect(0, 0, 10, 10)), b(Rect(0, 0, 10, 10));
    const CurveParam t = {0.5, 0};
    Link* l = NewLinkPair(EdgeAt(a.get(), 1), &t, EdgeAt(b.get(), 2), &t, r.type, nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->flags, r.flags) << r.type;
    EXPECT_EQ(l->partner->flags, r.partnerFlags) << r.type;
    EXPECT_POINT(l->point, 10, 5);
    EXPECT_POINT(l->partner->point, 5, 10);  // each on its own edge
  }
}

TEST(Links, ContactZeroHitsOpenAndCloseSharedStretchesByDirection) {
  // Hits of contact 0 as another curve kind reports them: each pair bounds
  // a shared stretch; the toggle alternates start and end.
  struct Row {
    const char* name;
    bool sameDirection;
    int firstType, secondType;
  };
  const Row rows[] = {{"same", true, 32, 64}, {"opposite", false, 128, 256}};
  for (const Row& r : rows) {
    ContourOwner a(ContourOf({LineEdge(0, 0, 10, 0)}));
    ContourOwner b(ContourOf({r.sameDirection ? LineEdge(2, 0, 8, 0) : LineEdge(8, 0, 2, 0)}));
    PtrList* hits = NewPtrList();
    const Point2 p = {2, 0}, q = {8, 0};
    const CurveParam a1 = {0.2, 1}, a2 = {0.8, 1};
    const CurveParam b1 = {r.sameDirection ? 0.0 : 1.0, 1}, b2 = {r.sameDirection ? 1.0 : 0.0, 1};
    AddCurveHit(hits, &a1, &b1, &p, 0, 0, 0);
    AddCurveHit(hits, &a2, &b2, &q, 0, 0, 0);
    EXPECT_EQ(LinkEdgeHits(EdgeAt(a.get(), 0), EdgeAt(b.get(), 0), 0, hits), 2) << r.name;
    FreePtrListAndItems(hits, FreeCurveHitItem);
    auto links = LinksOf(a.get());
    ASSERT_EQ(links.size(), 2u) << r.name;
    EXPECT_EQ(links[0]->flags, LinkTypeFlags(r.firstType)) << r.name;
    EXPECT_EQ(links[1]->flags, LinkTypeFlags(r.secondType)) << r.name;
  }
}

TEST(Links, SharedStretchOfLinesIsBoundedByOppositeTypeLinks) {
  // the rectangle's left side runs down the square's right side; besides
  // the stretch's ends its bottom and top sides cross there
  ContourOwner a(Rect(0, 0, 10, 10)), b(Rect(10, 2, 14, 8));
  LinkPair(a.get(), b.get());
  Link* lo = LinkWithFlags(a.get(), 10, 2, LinkAfterOpposite);
  Link* hi = LinkWithFlags(a.get(), 10, 8, LinkBeforeOpposite);
  ASSERT_NE(lo, nullptr);
  ASSERT_NE(hi, nullptr);
  EXPECT_EQ(lo->partner->flags, LinkBeforeOpposite);
  EXPECT_EQ(hi->partner->flags, LinkAfterOpposite);
  // lines sharing a stretch in one direction are ended the same way
  ContourOwner c(Rect(0, 0, 10, 10)), d(Rect(10, 2, 14, 8, false));
  LinkPair(c.get(), d.get());
  EXPECT_NE(LinkWithFlags(c.get(), 10, 2, LinkAfterOpposite), nullptr);
  EXPECT_NE(LinkWithFlags(c.get(), 10, 8, LinkBeforeOpposite), nullptr);
}

TEST(Links, TwoStretchesMeetingAtOnePointCancel) {
  // b's left side is two edges down the square's right side, split at
  // (10,5): one stretch ends there where the next begins
  ContourOwner a(Rect(0, 0, 10, 10));
  ContourOwner b(ContourOf({LineEdge(10, 5, 10, 2), LineEdge(10, 2, 14, 2), LineEdge(14, 2, 14, 8),
                            LineEdge(14, 8, 10, 8), LineEdge(10, 8, 10, 5)}));
  LinkPair(a.get(), b.get());
  ASSERT_NE(LinkWithFlags(a.get(), 10, 5, LinkBeforeOpposite), nullptr);
  ASSERT_NE(LinkWithFlags(a.get(), 10, 5, LinkAfterOpposite), nullptr);
  while (!RemoveDuplicateLinks(a.get())) {
  }
  EXPECT_FALSE(RemoveCancellingLinks(a.get()));
  EXPECT_TRUE(RemoveCancellingLinks(a.get()));
  EXPECT_EQ(LinkAt(a.get(), 10, 5), nullptr);
  EXPECT_EQ(LinkAt(b.get(), 10, 5), nullptr);  // the partners went too
  EXPECT_NE(LinkWithFlags(a.get(), 10, 2, LinkAfterOpposite), nullptr);
  EXPECT_NE(LinkWithFlags(a.get(), 10, 8, LinkBeforeOpposite), nullptr);
}

TEST(Links, TouchingCircleMakesTouchLinksThatSeparateNothing) {
  // the inscribed circle touches each side once
  ContourOwner square(Rect(0, 0, 10, 10)), circle(ContourOf({CircleEdge(5, 5, 5)}));
  LinkPair(square.get(), circle.get());
  ASSERT_EQ(GetPtrListCount(square->links), 4);
  for (Link* l : LinksOf(square.get())) {
    EXPECT_EQ(l->flags, LinkTouch);
    EXPECT_EQ(l->partner->flags, LinkTouch);
  }
  ClassifyLinks(square.get(), nullptr);
  ClassifyLinks(circle.get(), nullptr);
  // the square lies wholly outside the circle, the circle inside the square
  for (Link* l : LinksOf(square.get()))
    EXPECT_EQ(l->flags, LinkBeforeRight | LinkAfterRight | LinkDeleted);
  for (Link* l : LinksOf(circle.get()))
    EXPECT_EQ(l->flags & (LinkBeforeLeft | LinkAfterLeft | LinkDeleted),
              LinkBeforeLeft | LinkAfterLeft | LinkDeleted);
  PurgeDeletedLinks(square.get(), true);
  EXPECT_EQ(GetPtrListCount(square->links), 0);
  EXPECT_EQ(GetPtrListCount(circle->links), 0);
}

TEST(Links, DuplicateAtAVertexLosesTheTouchLink) {
  // a crossing exactly at the corner (10,10) found on both sides of it: the
  // touch at the right side's end goes, the crossing at the top's start stays
  struct Row {
    const char* name;
    int endType, startType;
    bool keepsEndLink;
  };
  const Row rows[] = {{"touch then crossing", 1, 8, false},
                      {"crossing then touch", 16, 1, true},
                      {"two crossings", 8, 8, true}};
  for (const Row& r : rows) {
    ContourOwner a(Rect(0, 0, 10, 10)), b(ContourOf({LineEdge(5, 5, 15, 15)}));
    const CurveParam end = {1, 1}, start = {0, 1}, mid = {0.5, 1};
    const Point2 corner = {10, 10};
    Link* atEnd = NewLinkPair(EdgeAt(a.get(), 1), &end, EdgeAt(b.get(), 0), &mid, r.endType, &corner);
    NewLinkPair(EdgeAt(a.get(), 2), &start, EdgeAt(b.get(), 0), &mid, r.startType, &corner);
    const bool same = r.endType != 1 && r.startType != 1;
    EXPECT_EQ(RemoveDuplicateLinks(a.get()), same) << r.name;
    const auto links = LinksOf(a.get());
    ASSERT_EQ(links.size(), same ? 2u : 1u) << r.name;
    if (!same) EXPECT_EQ(links[0] == atEnd, r.keepsEndLink) << r.name;
    EXPECT_EQ(GetPtrListCount(b->links), 2) << r.name;  // partners stay
  }
}

TEST(Links, SingleLinkIsDeletedWithItsPartner) {
  ContourOwner square(Rect(0, 0, 10, 10));
  ContourOwner line(ContourOf({LineEdge(5, 5, 15, 5)}));
  LinkPair(square.get(), line.get());
  ASSERT_EQ(GetPtrListCount(square->links), 1);
  ClassifyLinks(square.get(), nullptr);
  Link* l = GetFirstLink(square.get());
  EXPECT_TRUE(l->flags & LinkDeleted);
  EXPECT_TRUE(l->partner->flags & LinkDeleted);
  PurgeDeletedLinks(square.get(), true);
  EXPECT_EQ(GetPtrListCount(square->links), 0);
  EXPECT_EQ(GetPtrListCount(line->links), 0);
}

TEST(Links, LinkAtTheStartOfAClosedContourIsReusedAsItsStartLink) {
  // b crosses a exactly at a's start point (0,0)
  ContourOwner a(Rect(0, 0, 10, 10)), b(ContourOf({LineEdge(-5, -5, 5, 5)}));
  const CurveParam t0 = {0, 1}, tb = {0.5, 1};
  const Point2 origin = {0, 0};
  Link* first = NewLinkPair(EdgeAt(a.get(), 0), &t0, EdgeAt(b.get(), 0), &tb, 8, &origin);
  LinkPair(a.get(), ContourOwner(Rect(5, 5, 15, 15)).get());
  ClassifyContourEnds(a.get(), nullptr);
  EXPECT_EQ(GetFirstLink(a.get()), first);
  EXPECT_EQ(GetLinkContour(first), a.get());
  EXPECT_EQ(GetPtrListCount(b->links), 1);
  EXPECT_EQ(GetFirstLink(b.get())->partner, nullptr);
  // a new end link at the end of the last edge, with no set class 0
  Link* last = GetLastLink(a.get());
  EXPECT_NE(last, first);
  EXPECT_POINT(last->point, 0, 0);
  EXPECT_EQ(last->flags, kLeftToRight);
  // without a set the two unpaired ends are paired with each other
  EXPECT_EQ(last->partner, first);
  EXPECT_EQ(first->partner, last);
}

TEST(Links, OpenContourPiecesAreClassifiedBySide) {
  // against an open contour running along +x: above is left, below right
  ContourOwner path(ContourOf({LineEdge(0, 0, 10, 0)}));
  ContourSet* set = NewContourSetOfContour(CopyContour(path.get(), nullptr, nullptr));
  const Point2 above = {5, 1}, below = {5, -1}, on = {5, 0};
  EXPECT_EQ(ClassifyPointAgainstSet(set, &above), 0);
  EXPECT_EQ(ClassifyPointAgainstSet(set, &below), 1);
  EXPECT_EQ(ClassifyPointAgainstSet(set, &on), 2);
  EXPECT_EQ(ClassifyPointAgainstContour(path.get(), &below), 1);
  EXPECT_EQ(ClassifyPointAgainstSet(nullptr, &below), 0);
  // a clockwise first contour swaps inside and outside
  ContourSet* hole = NewContourSetOfContour(Rect(0, 0, 10, 10, false));
  const Point2 inside = {5, 5}, outside = {-5, 5};
  EXPECT_EQ(ClassifyPointAgainstSet(hole, &inside), 1);
  EXPECT_EQ(ClassifyPointAgainstSet(hole, &outside), 0);
  FreeContourSet(set);
  FreeContourSet(hole);
}

TEST(Links, PurgeStepsOverAPartnerThatIsTheNextNode) {
  // a link and its partner side by side on one contour, both deleted
  ContourOwner a(Rect(0, 0, 10, 10));
  const CurveParam t1 = {0.25, 1}, t2 = {0.5, 1}, t3 = {0.75, 1};
  NewLinkPair(EdgeAt(a.get(), 0), &t1, EdgeAt(a.get(), 0), &t2, 8, nullptr);
  Link* keep = NewLinkPair(EdgeAt(a.get(), 0), &t3, nullptr, nullptr, 1, nullptr);
  MarkLinkDeleted(GetFirstLink(a.get()), true);
  PurgeDeletedLinks(a.get(), true);
  ASSERT_EQ(GetPtrListCount(a->links), 1);
  EXPECT_EQ(GetFirstLink(a.get()), keep);
}

TEST(Links, OrderedPlacementAtOnePlace) {
  // an unclassified link goes before a classified one at its place unless
  // the order flag is set; a before-right link goes before a before-left one
  struct Row {
    const char* name;
    std::uint32_t existing, added;
    bool order;
    bool addedFirst;
  };
  const Row rows[] = {
      {"touch before crossing", kLeftToRight, LinkTouch, false, true},
      {"touch kept after with order", kLeftToRight, LinkTouch, true, false},
      {"right before left", LinkBeforeLeft, LinkBeforeRight, true, true},
      {"plain after", LinkBeforeRight, LinkBeforeLeft, false, false},
  };
  for (const Row& r : rows) {
    ContourOwner a(Rect(0, 0, 10, 10));
    const CurveParam t = {0.5, 1};
    NewLinkPairOrdered(EdgeAt(a.get(), 1), &t, r.existing, nullptr, nullptr, nullptr, 0, nullptr,
                       r.order, false);
    Link* added = NewLinkPairOrdered(EdgeAt(a.get(), 1), &t, r.added, nullptr, nullptr, nullptr, 0,
                                     nullptr, r.order, false);
    EXPECT_EQ(GetFirstLink(a.get()) == added, r.addedFirst) << r.name;
  }
  // the front flag puts the link first and its partner last
  ContourOwner a(Rect(0, 0, 10, 10));
  const CurveParam early = {0.2, 1}, late = {0.8, 1};
  NewLinkPair(EdgeAt(a.get(), 0), &early, nullptr, nullptr, 8, nullptr);
  NewLinkPair(EdgeAt(a.get(), 3), &late, nullptr, nullptr, 8, nullptr);
  Link* front = NewLinkPairOrdered(EdgeAt(a.get(), 2), &late, LinkTouch, nullptr, EdgeAt(a.get(), 1),
                                   &early, LinkTouch, nullptr, false, true);
  EXPECT_EQ(GetFirstLink(a.get()), front);
  EXPECT_EQ(GetLastLink(a.get()), front->partner);
}

TEST(Links, FreeingAContourUnpairsLinksOnOthers) {
  ContourOwner a(Rect(0, 0, 10, 10));
  Contour* b = Rect(5, 5, 15, 15);
  LinkPair(a.get(), b);
  FreeContour(b);
  for (Link* l : LinksOf(a.get())) EXPECT_EQ(l->partner, nullptr);
  FreeContourLinks(a.get());
  EXPECT_EQ(a->links, nullptr);
}

TEST(Links, CleanedAndClassifiedSetsKeepTheirCrossings) {
  ContourSet* a = NewContourSetOfContour(Rect(0, 0, 10, 10));
  ContourSet* b = NewContourSetOfContour(Rect(5, 5, 15, 15));
  PrepareLinkedSets(a, b);
  auto* ca = static_cast<Contour*>(GetFirstPtrListItem(a->contours));
  // two crossings plus the start and end links of a
  ASSERT_EQ(GetPtrListCount(ca->links), 4);
  Link* in = LinkAt(ca, 10, 5);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->flags, kRightToLeft);
  const auto links = LinksOf(ca);
  EXPECT_TRUE(links.front()->flags & LinkAfterRight);  // (0,0) lies outside b
  EXPECT_TRUE(links.back()->flags & LinkBeforeRight);
  FreeContourSet(a);
  FreeContourSet(b);
}

}  // namespace
