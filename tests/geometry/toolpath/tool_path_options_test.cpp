/*
 * Checks the option record of a tool path: its defaults, its setters and getters, and who owns the
 * lists put into it. Setters work on a record that is passed along, and optional points are read
 * through getters whose result says whether one is set.
 */
#include "geometry/toolpath/tool_path_options.h"

#include <gtest/gtest.h>

#include "geometry/base/tolerances.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using ToolPathOptionsTest = PocketResolutionTest;

TEST_F(ToolPathOptionsTest, DefaultsFollowTheResolution) {
  ToolPathOptions* o = NewToolPathOptions();
  EXPECT_NEAR(GetToleranceOption(o), 1e-3, 1e-15);
  EXPECT_EQ(GetFlagBitsOption(o), 1);
  EXPECT_EQ(GetAuxFlagOption(o), 1);
  EXPECT_EQ(GetByteOption(o, 3), 1);
  EXPECT_EQ(GetInteger1Option(o), 1);
  EXPECT_EQ(GetPoint2ModeOption(o), 1);
  Point2 p;
  EXPECT_EQ(GetStartPointOption(o, &p), 0);
  // A null output pointer is allowed, so a caller can ask just whether the point is set.
  EXPECT_FALSE(GetPoint2Option(o, nullptr));
  EXPECT_EQ(GetPoint3Option(o, nullptr), 0);
  FreeToolPathOptions(o);
  FreeToolPathOptions(nullptr);
}

TEST_F(ToolPathOptionsTest, SettersCreateTheRecordAndSetTheirFields) {
  const Point2 s{4.5, 0};
  // Given no record, the setter makes one and returns it, so the result must be kept.
  ToolPathOptions* o = SetStartPointOption(nullptr, &s);
  ASSERT_NE(o, nullptr);
  SetToolRadiusOption(o, 3);
  SetStepOverOption(o, 2);
  SetRealOption(o, 8, 0.5);
  SetByteOption(o, 6, 9);
  SetPoint2Option(o, &s);
  Point2 out;
  EXPECT_EQ(GetStartPointOption(o, &out), 1);
  EXPECT_POINT(out, 4.5, 0);
  ClearStartPointOption(o);
  EXPECT_EQ(GetStartPointOption(o, nullptr), 0);
  EXPECT_EQ(GetToolRadiusOption(o), 3);
  EXPECT_EQ(GetStepOverOption(o), 2);
  EXPECT_EQ(GetRealOption(o, 8), 0.5);
  // The neighbouring slot must still be zero after slot 8 was set.
  EXPECT_EQ(GetRealOption(o, 9), 0);
  EXPECT_EQ(GetByteOption(o, 6), 9);
  EXPECT_TRUE(GetPoint2Option(o, &out));

  // The flag word starts at 1 and the new bit joins it, giving 3.
  SetFlagBitsOption(o, kPocketClipIslandResiduals);
  EXPECT_EQ(GetFlagBitsOption(o), 3);
  SetResidualPassOption(o, 0);
  EXPECT_EQ(GetFlagBitsOption(o), 0);
  SetFlagBitsOption(o, kPocketClipIslandResiduals);
  EXPECT_EQ(GetResidualPassOption(o), 0);
  // A nonzero value such as 7 is stored as a plain 1.
  SetResidualPassOption(o, 7);
  EXPECT_EQ(GetFlagBitsOption(o), 1);
  FreeToolPathOptions(o);
}

TEST_F(ToolPathOptionsTest, ExtraCurvesAreOwnedCopiesAndOverridesAreMoved) {
  ToolPathOptions* o = NewToolPathOptions();
  CurveOwner line = Line(0, 0, 1, 0);
  PtrList* curves = NewPtrList();
  AppendPtrListItem(curves, line.get());
  // The same curve twice must give two copies, as entries are not merged.
  AppendPtrListItem(curves, line.get());
  AddExtraCurvesOption(o, curves);
  AddExtraCurvesOption(o, nullptr);
  FreePtrList(curves);
  ASSERT_EQ(GetPtrListCount(GetExtraCurvesOption(o)), 2);
  EXPECT_NE(GetFirstPtrListItem(GetExtraCurvesOption(o)), line.get());

  const Point2 p{1, 1};
  AddOffsetOverrideOption(o, nullptr, &p, 2.5);
  PtrList* more = nullptr;
  AddDistanceOverride(nullptr, &p, 1.5, &more);
  AddOffsetOverridesOption(o, more);
  // The entries have moved to the options, but the emptied list is still the caller's to free.
  EXPECT_EQ(GetPtrListCount(more), 0);
  FreePtrList(more);
  // Fetch the list before the options are freed, as there is no other way to reach it afterwards.
  PtrList* overrides = GetOffsetOverridesOption(o);
  EXPECT_EQ(GetPtrListCount(overrides), 2);
  FreeToolPathOptions(o);
  // The overrides stay the caller's.
  FreePtrListAndItems(overrides, FreeDistanceOverrideItem);
}

}  // namespace
