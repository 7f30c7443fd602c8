/*
 * Checks the arrow a leader gets when it is loaded: whether it is shown, its angle, its size and
 * the block it draws. The block is built once in the converter and then shared, so what one leader
 * decides about its arrow must not touch the block. Vertices, sizes and any block of the caller's
 * choice are set before Loaded; the walk then gives the leader followed by the contents of its
 * arrow.
 */
#include <gtest/gtest.h>

#include <memory>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

TcdDXFLeader* LeaderOf(TcdDXFConverter& Conv, std::initializer_list<TFPoint> Points, float Size = 0.18f,
                       float Scale = 1) {
  // The converter's entities section takes ownership, so the returned pointer is good only while
  // the converter lives.
  auto l = std::make_unique<TcdDXFLeader>();
  for (const TFPoint& p : Points) l->Controls.push_back(p);
  l->ArrowSize = Size;
  l->DimScale = Scale;
  return Put(Conv.Sections[csEntities], std::move(l));
}

TEST(Leader, OneVertexGetsNoArrow) {
  TcdDXFConverter conv;
  TcdDXFLeader* l = LeaderOf(conv, {{1, 1, 0}});
  l->Loaded(&conv);
  EXPECT_FALSE(l->ArrowShown);
  EXPECT_EQ(l->ArrowAngle, 0);
  // A single vertex gives no direction, and no arrow block is built for it either.
  EXPECT_EQ(conv.GetCount(csBlocks), 0);
}

TEST(Leader, ArrowPointsBackAtTheFirstVertexFromOneBuiltBlock) {
  TcdDXFConverter conv;
  TcdDXFLeader* first = LeaderOf(conv, {{0, 0, 0}, {10, 0, 0}});
  first->Loaded(&conv);
  // The direction runs from the second vertex to the first: from (10,0) to (0,0) is 180 degrees,
  // and below from (0,5) to (0,0) is -90.
  EXPECT_FLOAT_EQ(first->ArrowAngle, 180);
  ASSERT_TRUE(first->ArrowShown);
  const TcdDXFInsert& arrow = *first->ArrowInsert;
  // Arrow size times dimension scale, 0.18 * 1.
  EXPECT_FLOAT_EQ(arrow.Scale.X, 0.18f);
  EXPECT_EQ(arrow.Point.X, 0);
  ASSERT_NE(arrow.Block, nullptr);
  EXPECT_EQ(arrow.Block->Name, "Filled_arrow_for_leader");
  EXPECT_EQ(arrow.Block->OwnerID, "#NEWBLOCKID");
  EXPECT_EQ(arrow.Block->Entities.front()->GetColor(), clByBlock);

  TcdDXFLeader* second = LeaderOf(conv, {{0, 0, 0}, {0, 5, 0}});
  second->Loaded(&conv);
  EXPECT_EQ(second->ArrowInsert->Block, arrow.Block);
  EXPECT_FLOAT_EQ(second->ArrowAngle, -90);
  EXPECT_EQ(conv.GetCount(csBlocks), 1);

  // The walk gives the leader and then its arrow's solid under the arrow's
  // matrix: the tip at the first vertex.
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  // Two leaders, each followed by the solid of its arrow. The solids are reached although
  // ExpandInserts is 0.
  ASSERT_EQ(w.visits.size(), 4u);
  EXPECT_EQ(w.visits[0].entity, first);
  auto* solid = As<TcdDXFSolid>(w.visits[1].entity);
  ASSERT_NE(solid, nullptr);
  const TFPoint tip = PtXMat(solid->Point2, w.visits[1].params.Matrix);
  EXPECT_NEAR(tip.X, 0, 1e-12);
  // The solid is one unit long in its block, so the scale puts its back edge 0.18 from the tip;
  // the looser tolerance allows for the float size.
  EXPECT_NEAR(PtXMat(solid->Point1, w.visits[1].params.Matrix).X, 0.18, 1e-6);
  EXPECT_EQ(conv.ExpandInserts, 0);
}

TEST(Leader, WithoutHeaderValuesAndSizesTheArrowIsOneUnit) {
  TcdDXFConverter conv;
  // Both the size and the scale are 0 here, which would shrink the arrow to nothing if it were
  // taken as it is.
  TcdDXFLeader* l = LeaderOf(conv, {{0, 0, 0}, {10, 0, 0}}, 0, 0);
  l->Loaded(&conv);
  ASSERT_TRUE(l->ArrowShown);
  EXPECT_FLOAT_EQ(l->ArrowInsert->Scale.X, 1);
}

TEST(Leader, ShortLeaderSkipsItsArrowAndLeavesASharedBlockAlone) {
  // Both load orders are tried, because a change to the shared block by either leader would show
  // up in the other.
  for (bool short_first : {true, false}) {
    TcdDXFConverter conv;
    TcdDXFBlock* shared = NewBlock(conv, "ANNOTATION");
    Put(shared, Line(0, 0, 1, 0));
    shared->Loaded(&conv);
    TcdDXFLeader* shortl = LeaderOf(conv, {{0, 0, 0}, {0.2, 0, 0}});  // 0.18 > 0.7 * 0.2
    TcdDXFLeader* longl = LeaderOf(conv, {{0, 0, 0}, {10, 0, 0}});
    shortl->ArrowInsert->Block = shared;
    longl->ArrowInsert->Block = shared;
    if (short_first) {
      shortl->Loaded(&conv);
      longl->Loaded(&conv);
    } else {
      longl->Loaded(&conv);
      shortl->Loaded(&conv);
    }
    // The short leader hides its arrow through its own ArrowShown; hiding the block's line would
    // take the long leader's arrow away too.
    EXPECT_TRUE(shared->Entities.front()->GetVisibility()) << short_first;
    EXPECT_FALSE(shortl->ArrowShown);
    EXPECT_TRUE(longl->ArrowShown);
    conv.ExpandInserts = 0;
    TcdCADIterate p;
    Walk w = RunWalk(conv, p);
    EXPECT_EQ(w.visits.size(), 3u);  // both leaders and the long one's arrow line
    EXPECT_EQ(w.CountOf(shared->Entities.front().get()), 1);
  }
}

}  // namespace
}  // namespace jv::dwg
