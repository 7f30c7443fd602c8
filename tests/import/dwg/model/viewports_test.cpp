/*
 * Checks how a viewport maps the model into its frame on paper, when it shows the model at all,
 * and what its walk does to the converter. Invoke hands over the viewport and then, if it is on,
 * the model's entities with the view's matrix in the walk record. During that walk it changes
 * state shared through the converter, such as the record, the current space, clipping and the
 * layers' viewport marks, and the tests check that this is put back, even when a callback throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// A viewport of frame 4 x 2 around (10, 10) showing the model twice as big.
std::unique_ptr<TcdDXFViewport> Viewport(int32_t Id, int32_t Status = 1) {
  auto vp = std::make_unique<TcdDXFViewport>();
  vp->ID = Id;
  vp->Status = Status;
  vp->Center = {10, 10, 0};
  vp->Width = 4;
  vp->Height = 2;
  // With Height 2 this gives the scale 2 / 1 = 2.
  vp->ViewHeight = 1;
  return vp;
}

// What each visit saw of one layer's viewport mark.
struct MarkWalk : Walk {
  TcdDXFLayer* layer = nullptr;
  std::vector<int> marks;
  static void Proc(void* data, TcdDXFEntity* e) {
    // Walk::Proc casts the same pointer to Walk, so Walk has to stay the first base of this
    // struct.
    auto* w = static_cast<MarkWalk*>(data);
    Walk::Proc(data, e);
    // One mark is added for each visit, so marks and visits share their indices; -1 stands for no
    // layer being watched.
    w->marks.push_back(w->layer ? w->layer->ViewFrozen : -1);
  }
};

TEST(Viewport, FrameScaleAndViewMatrix) {
  struct Case {
    float height, view_height;
    double scale;
  };
  // The scale is Height / ViewHeight. A zero ViewHeight gives 1 whatever the height, and a zero
  // Height counts as 1, so 0 over 4 gives 0.25.
  for (const Case& c : {Case{2, 1, 2}, Case{5, 0, 1}, Case{0, 0, 1}, Case{0, 4, 0.25}}) {
    TcdDXFViewport vp;
    vp.Height = c.height;
    vp.ViewHeight = c.view_height;
    vp.ViewDirection = {0, 0, 0};
    vp.Loaded(nullptr);
    EXPECT_DOUBLE_EQ(vp.Scale.X, c.scale) << c.height << " " << c.view_height;
    // A view direction of zero length is replaced by one along Z.
    EXPECT_EQ(vp.ViewDirection.Z, 1);
    EXPECT_EQ(vp.PaperSpace, 1);
  }
  auto vp = Viewport(2);
  vp->ViewCenter = {1, 0};
  vp->Loaded(nullptr);
  EXPECT_DOUBLE_EQ(vp->Box.Left, 8);
  EXPECT_DOUBLE_EQ(vp->Box.Top, 11);
  EXPECT_DOUBLE_EQ(vp->Frame.Bottom, 9);
  // The view centre lands on the frame centre.
  const TFPoint p = PtXMat({1, 0, 0}, vp->ViewMatrix);
  EXPECT_DOUBLE_EQ(p.X, 10);
  EXPECT_DOUBLE_EQ(p.Y, 10);
  // One unit right of the view centre is doubled: 10 + (2 - 1) * 2 = 12.
  EXPECT_DOUBLE_EQ(PtXMat({2, 0, 0}, vp->ViewMatrix).X, 12);
}

// Outside a block a viewport shows the model if it isn't off, its status is above 0, and it
// doesn't have ID 0 together with ValueA 1. Inside a block status 0 doesn't hide it, while the row
// with ID 0 stays hidden despite status 1.
TEST(Viewport, WhenItShowsTheModel) {
  struct Case {
    int32_t flags, status, id, a;
    bool owned, shows;
  };
  const Case cases[] = {
      {0, 1, 2, 1, false, true},        {TcdDXFViewport::kOff, 1, 2, 1, false, false},
      {0, 0, 2, 1, false, false},       {0, -1, 2, 1, false, false},
      {0, 1, 0, 1, false, false},       {0, 1, 0, 0, false, true},
      {0, 0, 2, 1, true, true},         {0, 1, 0, 0, true, false},
  };
  TcdDXFBlock owner;
  for (const Case& c : cases) {
    TcdDXFViewport vp;
    vp.StatusFlags = c.flags;
    vp.Status = c.status;
    vp.ID = c.id;
    vp.ValueA = c.a;
    vp.Owner = c.owned ? &owner : nullptr;
    vp.Box = {0, 1, 0, 1, 0, 0};
    EXPECT_EQ(vp.GetDrawModel(), c.shows) << c.flags << " " << c.status << " " << c.id << " " << c.a;
    // A viewport that shows nothing reports a bad box, except at status 0, where it keeps its box.
    EXPECT_EQ(IsBadRect(vp.GetBox()), !c.shows && c.status != 0);
  }
}

TEST(Viewport, OffViewportIsHandedOverAloneAndOthersWalkTheModelThroughTheirView) {
  TcdDXFConverter conv;
  TcdDXFLine* model = Put(conv.Sections[csEntities], Line(0, 0, 1, 0));
  TcdDXFViewport* off = Put(conv.Sections[csEntities], Viewport(2, 0));
  off->Loaded(&conv);
  TcdCADIterate p;
  // Invoke is called directly here, not through Iterate, so the test supplies the walk record
  // itself.
  conv.Params = &p;
  Walk w;
  w.conv = &conv;
  off->Invoke(&conv, Walk::Proc, &w);
  ASSERT_EQ(w.visits.size(), 1u);
  EXPECT_EQ(w.visits[0].entity, off);

  auto on = Viewport(2);
  on->Loaded(&conv);
  conv.CurrentPaperSpace = 1;
  Walk v;
  v.conv = &conv;
  on->Invoke(&conv, Walk::Proc, &v);
  EXPECT_EQ(v.CountOf(on.get()), 1);
  ASSERT_EQ(v.CountOf(model), 1);
  // Each visit holds a copy of the record, so the view's matrix can still be read after the walk
  // has restored it: 10 + 1 * 2 = 12.
  for (const Visit& visit : v.visits)
    if (visit.entity == model) EXPECT_DOUBLE_EQ(PtXMat({1, 0, 0}, visit.params.Matrix).X, 12);
  EXPECT_EQ(conv.CurrentPaperSpace, 1);
  EXPECT_EQ(conv.Params, &p);
  EXPECT_EQ(conv.Clipping, 0);
}

TEST(Viewport, FrozenLayersHideOnlyDuringTheirViewportsWalk) {
  TcdDXFConverter conv;
  TcdDXFLayer* walls = conv.LayerByName("Walls");
  walls->SetHandle(7);
  auto line = Line(0, 0, 1, 0);
  line->SetLayer(walls);
  Put(conv.Sections[csEntities], std::move(line));
  auto freezing = Viewport(2), plain = Viewport(3);
  // These are layer handles: 7 is Walls, and 5 belongs to no layer set up here.
  freezing->FrozenLayers = {5, 7};
  freezing->Loaded(&conv);
  plain->Loaded(&conv);
  TcdCADIterate p;
  conv.Params = &p;
  MarkWalk a, b;
  a.conv = b.conv = &conv;
  a.layer = b.layer = walls;
  freezing->Invoke(&conv, MarkWalk::Proc, &a);
  plain->Invoke(&conv, MarkWalk::Proc, &b);
  // The frozen line is still handed to the callback; freezing shows only in its layer's mark,
  // which is cleared again before the second viewport walks.
  ASSERT_EQ(a.marks.size(), 2u);
  EXPECT_EQ(a.marks[1], 1);  // the line, met while the viewport walks
  ASSERT_EQ(b.marks.size(), 2u);
  EXPECT_EQ(b.marks[1], 0);
  EXPECT_EQ(walls->ViewFrozen, 0);
}

TEST(Viewport, FailedWalkRestoresTheWalkState) {
  TcdDXFConverter conv;
  TcdDXFLayer* walls = conv.LayerByName("Walls");
  walls->SetHandle(7);
  Put(conv.Sections[csEntities], Line(0, 0, 1, 0));
  auto vp = Viewport(2);
  vp->FrozenLayers = {7};
  vp->Loaded(&conv);
  TcdCADIterate p;
  // Values unlike the defaults, so that a record left changed or reset by the failed walk would be
  // noticed.
  p.Matrix = StdMat({3, 3, 3}, {1, 2, 0});
  p.Angle = 30;
  conv.Params = &p;
  conv.CurrentPaperSpace = 1;
  const TFMatrix4x3 before = conv.GetTransform3d();
  int calls = 0;
  const auto thrower = [](void* data, TcdDXFEntity*) {
    // The first call is for the viewport itself; throwing at the second stops the walk among the
    // model's entities, while the view's state is in force. The count travels through data because
    // a lambda passed as a plain function can't capture.
    if (++*static_cast<int*>(data) == 2) throw std::runtime_error("stop");
  };
  EXPECT_THROW(vp->Invoke(&conv, thrower, &calls), std::runtime_error);
  EXPECT_EQ(conv.Params, &p);
  EXPECT_DOUBLE_EQ(p.Matrix.M[0][0], 3);
  EXPECT_FLOAT_EQ(p.Angle, 30);
  EXPECT_EQ(conv.CurrentPaperSpace, 1);
  EXPECT_TRUE(IsBadRect(conv.ClipBox));
  EXPECT_EQ(conv.Clipping, 0);
  EXPECT_EQ(walls->ViewFrozen, 0);
  EXPECT_DOUBLE_EQ(conv.GetTransform3d().M[3][0], before.M[3][0]);
}

// Without a handle there is no boundary, and with one it is looked up in the converter. A viewport
// owned by a block ignores its handle, but a boundary set directly is still returned.
TEST(Viewport, BoundaryIsFoundByHandle) {
  TcdDXFConverter conv;
  TcdDXFLine* frame = Put(conv.Sections[csEntities], Line(0, 0, 1, 0));
  frame->SetHandle(0x42);
  TcdDXFViewport vp;
  EXPECT_EQ(vp.GetBoundary(&conv), nullptr);
  vp.BoundaryHandle = 0x42;
  EXPECT_EQ(vp.GetBoundary(&conv), frame);
  TcdDXFBlock owner;
  vp.Owner = &owner;
  EXPECT_EQ(vp.GetBoundary(&conv), nullptr);
  vp.SetBoundary(frame);
  EXPECT_EQ(vp.GetBoundary(&conv), frame);
}

TEST(Vport, TellsTheConverterItHasOne) {
  TcdDXFConverter conv;
  TcdDXFVport v;
  v.Loaded(&conv);
  EXPECT_EQ(conv.HasVPort, 1);
}

}  // namespace
}  // namespace jv::dwg
