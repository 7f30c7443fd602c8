// The drawing window's word formatters read the CAM page and the machining
// origin at each call, so a change between two calls shows at once.
#include "cam_fixture.h"

namespace {

class WindowWordsTest : public cam_test::CamTest {};

TEST_F(WindowWordsTest, FormattersFollowThePageAndTheOriginAsTheyStand) {
  camHost.page.FloatPoint = 3;
  jv::Cam().MachiningOrigin = {100, 50};
  EXPECT_EQ(form.FormatX(100), "X0.0");
  EXPECT_EQ(form.FormatY(47.5), "Y-2.5");
  EXPECT_EQ(form.FormatI(100), "I100.0");
  camHost.page.FloatPoint = 0;
  jv::Cam().MachiningOrigin = {0, 0};
  EXPECT_EQ(form.FormatX(100), "X100.");
  EXPECT_EQ(form.FormatNumber(2.4), "2.");
  camHost.page.Params.AZF = 5;
  camHost.page.FloatPoint = 3;
  EXPECT_EQ(form.FormatZMove(2), "G01Z2.0F5");
  EXPECT_EQ(form.FormatIntWord("F", 5), "F05");
}

TEST_F(WindowWordsTest, MachiningEndIsTheMainWindows) {
  form.AssembleProgram();
  EXPECT_EQ(camHost.assembled, 1);
}

}  // namespace
