/*
 * Builds small tool paths through the AddToolPath functions and reads them back, to fix how items
 * hold and release their payloads, which kinds they accept, and how positions, reversal and
 * translation treat them. Kinds lists the item kinds in path order and ItemAt picks an item by its
 * index from 0, so an expected index depends on the order of the adds and on which end of the path
 * they went to. The release callback reports through a counter shared by the tests, which has to
 * be set to 0 before it is used.
 */
#include "geometry/toolpath/tool_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

// Shared by the tests that watch releases; it keeps its value from one test to the next, so a test
// that reads it resets it first.
int freedCalls = 0;
// Counts and leaves the pointer alone, so addresses of locals and globals can be handed over as
// user data without being freed.
void CountFree(void*) { ++freedCalls; }

TEST(ToolPathTest, FreeCallsTheUserReleaseOnlyForPresentData) {
  int data = 0;
  struct Case {
    void* data;
    ToolPathDataFree release;
    // Releases expected from one FreeToolPath: 1 needs both data and a callback, and lacking
    // either gives 0.
    int calls;
  } cases[] = {{nullptr, CountFree, 0}, {&data, nullptr, 0}, {&data, CountFree, 1}};
  for (const Case& c : cases) {
    freedCalls = 0;
    ToolPath* path = NewToolPath();
    ASSERT_NE(path, nullptr);
    path->userData = c.data;
    path->userDataFree = c.release;
    FreeToolPath(path);
    EXPECT_EQ(freedCalls, c.calls);
  }
  // A null path is accepted and does nothing.
  FreeToolPath(nullptr);
}

TEST(ToolPathTest, ItemsOwnTheirPayloads) {
  freedCalls = 0;
  ToolPathOwner path(NewToolPath());
  const Point2 p{1, 2}, q{3, 4};
  EXPECT_NE(AddToolPathContourItem(path.get(), false, ContourOf({LineEdge(0, 0, 1, 0)})), nullptr);
  EXPECT_NE(AddToolPathPointPairItem(path.get(), false, kToolPathPointPair14, &p, &q), nullptr);
  EXPECT_NE(AddToolPathMarkItem(path.get(), false, &p, 5, 6), nullptr);
  // A text longer than any fixed buffer is kept whole.
  const std::string longText(300, 'x');
  EXPECT_NE(AddToolPathTextItem(path.get(), false, longText.c_str(), 7), nullptr);
  EXPECT_NE(AddToolPathUserDataItem(path.get(), false, 9, &freedCalls, CountFree), nullptr);
  // The flag true puts the item at the front: this plunge is added last, yet its kind 0 leads the
  // list and the text moves from index 3 to index 4.
  EXPECT_NE(AddToolPathPointItem(path.get(), true, kToolPathPlunge, &p), nullptr);
  EXPECT_EQ(Kinds(path.get()), (std::vector<int>{0, 6, 14, 16, 17, 18}));
  EXPECT_EQ(std::get<ToolPathText>(ItemAt(path.get(), 4)->payload).text, longText);
  // A kind that does not carry the payload is refused.
  EXPECT_EQ(AddToolPathPointItem(path.get(), false, kToolPathFeedLink, &p), nullptr);
  // A plunge takes one point, so it is refused as a segment; both refusals return null and leave
  // the count at 6.
  EXPECT_EQ(AddToolPathSegmentItem(path.get(), false, kToolPathPlunge, &p, &q), nullptr);
  EXPECT_EQ(GetToolPathItemCount(path.get()), 6);
  // Freeing the path releases the user data of its item, once, through the callback given when it
  // was added.
  path.reset();
  EXPECT_EQ(freedCalls, 1);
  EXPECT_EQ(GetToolPathItemCount(nullptr), 0);
}

TEST(ToolPathTest, PositionsSkipRetractsAndMissingEnds) {
  ToolPathOwner path(NewToolPath());
  Point2 out;
  EXPECT_FALSE(GetToolPathFirstPosition(path.get(), &out));
  EXPECT_FALSE(GetToolPathLastPosition(nullptr, &out));
  const Point2 a{1, 1}, b{2, 2}, c{5, 5};
  // The two point arguments are start and end; null leaves that end out. This rapid only has its
  // end (1, 1), which is also where the contour starts.
  AddToolPathSegmentItem(path.get(), false, kToolPathRapid, nullptr, &a);
  AddToolPathContourItem(path.get(), false, ContourOf({LineEdge(1, 1, 2, 2)}));
  AddToolPathSegmentItem(path.get(), false, kToolPathFeedLink, &b, nullptr);
  // The retract at (5, 5) lies after the last usable position, so it would be the answer if
  // retracts were not passed over.
  AddToolPathPointItem(path.get(), false, kToolPathRetract, &c);
  AddToolPathSegmentItem(path.get(), false, kToolPathRapid, nullptr, nullptr);
  AddToolPathTextItem(path.get(), false, "t", 0);
  // Going back from the end, the text, the rapid without ends and the retract give nothing; the
  // feed link has no end, and both its start and the contour's end are (2, 2).
  ASSERT_TRUE(GetToolPathLastPosition(path.get(), &out));
  EXPECT_POINT(out, 2, 2);
  ASSERT_TRUE(GetToolPathFirstPosition(path.get(), &out));
  EXPECT_POINT(out, 1, 1);
  ASSERT_TRUE(GetToolPathItemLastPosition(ItemAt(path.get(), 0), &out));
  EXPECT_POINT(out, 1, 1);
  EXPECT_FALSE(GetToolPathItemFirstPosition(ItemAt(path.get(), 4), &out));
}

TEST(ToolPathTest, ReversingTwiceRestoresAllButReplunges) {
  ToolPathOwner path(NewToolPath());
  const Point2 a{0, 0}, b{10, 0};
  AddToolPathSegmentItem(path.get(), false, kToolPathRapid, nullptr, &a);
  AddToolPathPointItem(path.get(), false, kToolPathPlunge, &a);
  AddToolPathContourItem(path.get(), false, ContourOf({LineEdge(0, 0, 10, 0)}));
  AddToolPathPointItem(path.get(), false, kToolPathRetract, &b);
  AddToolPathPointItem(path.get(), false, kToolPathReplunge, &b);
  AddToolPathSegmentItem(path.get(), false, kToolPathFeedLink, &b, &a);
  const std::vector<int> before = Kinds(path.get());

  // Reversal turns the order round and swaps the vertical moves: a plunge becomes a retract, while
  // a retract and a replunge become a plunge and a retract. The six items therefore read feed link
  // 5, retract 3, plunge 0, contour 6, retract 3, rapid 7.
  ReverseToolPath(path.get());
  EXPECT_EQ(Kinds(path.get()), (std::vector<int>{5, 3, 0, 6, 3, 7}));
  // The rapid that had only an end at (0, 0) now has only a start there: the validity flags swap
  // along with the points.
  const auto& rapid = std::get<ToolPathSegment>(ItemAt(path.get(), 5)->payload);
  EXPECT_EQ(rapid.fromValid, 1);
  EXPECT_EQ(rapid.toValid, 0);
  EXPECT_POINT(rapid.from, 0, 0);
  Point2 start;
  // The contour went from index 2 to 5 - 2 = 3, and its own edges are reversed too, so it starts
  // at (10, 0).
  GetToolPathItemFirstPosition(ItemAt(path.get(), 3), &start);
  EXPECT_POINT(start, 10, 0);

  ReverseToolPath(path.get());
  std::vector<int> expected = before;
  // The replunge became a retract the first time, and a retract turns into a plain plunge the
  // second time.
  expected[4] = kToolPathPlunge;
  EXPECT_EQ(Kinds(path.get()), expected);
  GetToolPathItemFirstPosition(ItemAt(path.get(), 2), &start);
  EXPECT_POINT(start, 0, 0);
  ReverseToolPath(nullptr);
}

// A pocket far from the origin is worked out near it and moved back:
// every position moves, an end left out stays left out.
TEST(ToolPathTest, TranslatingMovesEveryPosition) {
  ToolPathOwner path(NewToolPath());
  const Point2 a{1, 2}, b{3, 4}, by{1e5, -1e6};
  AddToolPathPointItem(path.get(), false, kToolPathPlunge, &a);
  AddToolPathSegmentItem(path.get(), false, kToolPathRapid, nullptr, &b);
  AddToolPathContourItem(path.get(), false, ContourOf({LineEdge(1, 2, 3, 4), ArcEdge(3, 4, 5, 4, 1)}));
  AddToolPathPointPairItem(path.get(), false, kToolPathPointPair14, &a, &b);
  AddToolPathMarkItem(path.get(), false, &b, 1, 2);
  TranslateToolPath(path.get(), &by);
  EXPECT_POINT(std::get<ToolPathPoint>(ItemAt(path.get(), 0)->payload).point, 1e5 + 1, -1e6 + 2);
  const auto& rapid = std::get<ToolPathSegment>(ItemAt(path.get(), 1)->payload);
  EXPECT_EQ(rapid.fromValid, 0);
  EXPECT_POINT(rapid.to, 1e5 + 3, -1e6 + 4);
  const Contour* c = std::get<Contour*>(ItemAt(path.get(), 2)->payload);
  EXPECT_POINT(StartOf(EdgeAt(c, 0)), 1e5 + 1, -1e6 + 2);
  EXPECT_POINT(EndOf(EdgeAt(c, 1)), 1e5 + 5, -1e6 + 4);
  // The contour's stored box has to move with its edges: its right side was at 5 and its lower
  // side at 2.
  EXPECT_NEAR(c->box.xmax, 1e5 + 5, 1e-9);
  EXPECT_NEAR(c->box.ymin, -1e6 + 2, 1e-9);
  const auto& pair = std::get<ToolPathPointPair>(ItemAt(path.get(), 3)->payload);
  EXPECT_POINT(pair.second, 1e5 + 3, -1e6 + 4);
  EXPECT_POINT(std::get<ToolPathMark>(ItemAt(path.get(), 4)->payload).point, 1e5 + 3, -1e6 + 4);
  TranslateToolPath(nullptr, &by);
}

}  // namespace
