/*
 * Steps a walk through a tool path and checks the code, sense and payload it reports. A walk is
 * created, begun on a path and then advanced until the step call stops returning 3; a contour item
 * gives one step for each of its edges, other items one step each.
 */
#include "geometry/toolpath/tool_path_walk.h"

#include <gtest/gtest.h>

#include "geometry/base/curve_query.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

using ToolPathWalkTest = PocketResolutionTest;

TEST_F(ToolPathWalkTest, EmptyPathCannotBeWalked) {
  ToolPathOwner path(NewToolPath());
  ToolPathWalk* walk = NewToolPathWalk();
  EXPECT_EQ(walk->kind, kToolPathWalkNotStarted);
  EXPECT_EQ(walk->sense, -1);
  // A path without items is refused with -4, where a successful begin returns 1.
  EXPECT_EQ(BeginToolPathWalk(path.get(), walk), -4);
  FreeToolPathWalk(walk);
}

TEST_F(ToolPathWalkTest, PassEdgesGiveLineAndArcStepCodes) {
  ToolPathOwner path(NewToolPath());
  const Point2 origin{0, 0};
  // A counter-clockwise half circle walked against its sense turns clockwise.
  Edge* arc = NewEdge(nullptr, NewArcCurve(&origin, 5, 0, 3.14159265358979323846, 1), -1);
  // The curve itself runs counter-clockwise, so its step code 12 can only come from the edge's
  // sense of -1.
  int direction = 0;
  ASSERT_TRUE(GetArcDirection(arc->curve, &direction));
  ASSERT_EQ(direction, 1);
  Edge* forward = ArcEdge(-5, 0, 5, 0, 1, 1);
  AddToolPathPointItem(path.get(), false, kToolPathPlunge, &origin);
  AddToolPathContourItem(path.get(), false, ContourOf({LineEdge(0, 0, 5, 0), arc, forward}));
  AddToolPathSegmentItem(path.get(), false, kToolPathRapid, &origin, nullptr);
  int forwardDirection = 0;
  GetArcDirection(forward->curve, &forwardDirection);

  ToolPathWalk* walk = NewToolPathWalk();
  ASSERT_EQ(BeginToolPathWalk(path.get(), walk), 1);
  std::vector<int> codes, senses;
  std::vector<void*> payloads;
  while (NextToolPathStep(path.get(), walk) == 3) {
    codes.push_back(walk->kind);
    senses.push_back(walk->sense);
    payloads.push_back(walk->payload);
  }
  EXPECT_EQ(NextToolPathStep(path.get(), walk), 1);
  FreeToolPathWalk(walk);
  EXPECT_EQ(codes, (std::vector<int>{0, 10, 12, forwardDirection > 0 ? 11 : 12, 7}));
  EXPECT_EQ(senses[2], -1);
  EXPECT_EQ(payloads[2], arc->curve);
  // The payload points into the path's own item, not at a copy, so the path must outlive its use.
  EXPECT_EQ(payloads[0], &std::get<ToolPathPoint>(ItemAt(path.get(), 0)->payload));
}

}  // namespace
