// The machining-origin command: the point given in step 1 becomes the
// origin and the command is ready for the next one; the parameter edits
// stay closed throughout.
#include "cam_fixture.h"

namespace {

constexpr int kOrigin = 0xB120;

class OriginTest : public cam_test::CamTest {};

TEST_F(OriginTest, ClickedPointBecomesTheOriginAndTheCommandStartsOver) {
  Start(kOrigin);
  EXPECT_EQ(camHost.hint, Hint(0xB121));
  EXPECT_EQ(camHost.step, 1);
  EXPECT_EQ(form.input.PickMask, 0x3F);
  Snap(12.5, -3);
  EXPECT_EQ(jv::Cam().MachiningOrigin.x, 12.5);
  EXPECT_EQ(jv::Cam().MachiningOrigin.y, -3);
  EXPECT_EQ(camHost.step, 1);  // started over and prompting again
  EXPECT_EQ(camHost.hint, Hint(0xB121));
  EXPECT_EQ(camHost.panelOpened, 0);
  EXPECT_GE(camHost.panelClosed, 3);  // every call closes the edits
}

TEST_F(OriginTest, PickedLineGivesItsNearerEnd) {
  const int line = Line(0, 0, 10, 0);
  Start(kOrigin);
  Pick(line, 8, 1);
  EXPECT_EQ(jv::Cam().MachiningOrigin.x, 10);
  EXPECT_EQ(jv::Cam().MachiningOrigin.y, 0);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(OriginTest, OtherInputBeepsAndKeepsTheOrigin) {
  jv::Cam().MachiningOrigin = {1, 2};
  Start(kOrigin);
  Event(jv::kEventYes);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(camHost.step, 1);
  EXPECT_EQ(jv::Cam().MachiningOrigin.x, 1);
  // Typed coordinates are taken as the current point.
  TypedXY(4, 5);
  EXPECT_EQ(jv::Cam().MachiningOrigin.x, 4);
  EXPECT_EQ(jv::Cam().MachiningOrigin.y, 5);
}

}  // namespace
