/*
 * Checks repeated offsets of a contour, the slot around a segment, the edge bands and the distance
 * overrides against values worked out by hand from a square of side 10 or a segment of length 10.
 * Each test builds its own shapes. The owner objects hold the contours, while the raw slots and
 * lists are freed by hand at the end of their use.
 */
#include "geometry/contours/offset_repeats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/base/affine.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using OffsetRepeatsTest = PocketResolutionTest;

TEST_F(OffsetRepeatsTest, RepeatedOffsetsStopWhereNothingIsLeft) {
  const struct {
    double d;
    // Slot 0 holds the square at its own size and counts towards the result. At -2 the sides run
    // 10, 6, 2, so the areas are 100, 36 and 4, and a fourth step finds nothing left.
    int result;
    std::vector<double> areas;
  } cases[] = {{-1, 4, {100, 64, 36, 16}}, {-2, 3, {100, 36, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    ContourOwner square(SquareContour(10));
    // Not initialised here: the call has to write all four entries, null past the last result,
    // because the loop below reads and frees each one.
    Contour* slots[4];
    EXPECT_EQ(RepeatContourOffset(square.get(), c.d, 4, nullptr, slots), c.result);
    for (int i = 0; i < 4; ++i) {
      if (i < static_cast<int>(c.areas.size())) {
        ASSERT_NE(slots[i], nullptr);
        EXPECT_NEAR(ContourArea(slots[i]), c.areas[i], 1e-7);
      } else {
        EXPECT_EQ(slots[i], nullptr);
      }
      FreeContour(slots[i]);
    }
    PtrList* lists[4];
    EXPECT_EQ(RepeatContourListOffset(square.get(), c.d, 4, nullptr, lists), c.result);
    for (int i = 0; i < 4; ++i) {
      if (i < static_cast<int>(c.areas.size())) {
        ASSERT_EQ(GetPtrListCount(lists[i]), 1);
        EXPECT_NEAR(ContourListArea(lists[i]), c.areas[i], 1e-7);
      }
      FreePtrListAndItems(lists[i], FreeContourItem);
    }
  }
}

TEST_F(OffsetRepeatsTest, SlotAroundASegment) {
  const Point2 a = {0, 0}, b = {10, 0};
  ContourOwner slot(SlotContour(&a, &b, 1));
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->closed);
  // The slot is 2 wide: 10 * 2 for the straight part plus two half circles of radius 1, which add
  // pi. The absolute value leaves the orientation open.
  EXPECT_NEAR(std::fabs(ContourArea(slot.get())), 20 + kPi, 1e-9);
}

TEST_F(OffsetRepeatsTest, EdgeBandsLeaveTheListAlone) {
  ContourOwner square(SquareContour(10));
  PtrList* out = NewPtrList();
  EXPECT_EQ(BuildEdgeBands(square.get(), 1, out), out);
  EXPECT_EQ(GetPtrListCount(out), 0);
  FreePtrList(out);
}

TEST_F(OffsetRepeatsTest, OverridesBoundByPointMovedAndMapped) {
  ContourOwner square(SquareContour(10));
  PtrList* list = nullptr;
  const Point2 nearBottom = {4, 0.05}, far = {4, 5};
  AddDistanceOverride(nullptr, &nearBottom, 2, &list);
  AddDistanceOverride(nullptr, &far, 3, &list);
  // With a reach of 0.1, the point 0.05 above the bottom side binds to that edge, while (4, 5), 4
  // away from its nearest side, keeps a null key.
  BindDistanceOverrides(square.get(), list, 0.1);
  auto* bound = static_cast<DistanceOverride*>(GetFirstPtrListItem(list));
  auto* unbound = static_cast<DistanceOverride*>(GetLastPtrListItem(list));
  EXPECT_EQ(bound->key, EdgeAt(square.get(), 0));
  EXPECT_EQ(unbound->key, nullptr);
  // Only a bound override has an edge to take the middle of, so the other keeps its point; the
  // translation afterwards moves both.
  SetOverridePointsToEdgeMiddles(list);
  EXPECT_POINT(bound->point, 5, 0);
  EXPECT_POINT(unbound->point, 4, 5);
  AffineTransform m;
  const Point2 shift = {1, 2};
  AffineFromTranslation(&shift, &m);
  TransformDistanceOverrides(list, &m);
  EXPECT_POINT(bound->point, 6, 2);
  EXPECT_POINT(unbound->point, 5, 7);
  FreePtrListAndItems(list, FreeDistanceOverrideItem);
}

}  // namespace
