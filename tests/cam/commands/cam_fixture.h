#pragma once
// The drawing window offscreen under a stand-in main window whose CAM page
// values the test sets; the machining state starts empty for every test,
// the captions of listed stages are kept, and no stage may hold an arc that
// a control would cut as a full circle.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/contours/contour_chaining.h"
#include "core/contours/entry_geometry.h"
#include "core/machining/cam_state.h"
#include "core/machining/stage_list.h"
#include "commands/create/create_fixture.h"
#include "stage_output_double.h"

namespace cam_test {

class CamHostDouble : public create_test::HostDouble {
 public:
  jv::CamPageValues page;
  int panelOpened = 0, panelClosed = 0;
  int assembled = 0;
  jv::CamPageValues CamPage() const override { return page; }
  void EnableCamParameters(bool enabled) override { ++(enabled ? panelOpened : panelClosed); }
  void AssembleProgram() override { ++assembled; }
};

class CamTest : public create_test::CreateTest {
 public:
  CamTest() {
    jv::MainWindowHost = &camHost;
    jv::Cam() = jv::CamState{};
    form.host.AddStageRow = [this](const std::string& caption, double sx, double sy, double ex, double ey) {
      rows.push_back(caption);
      jv::CompleteStage(jv::Cam(), sx, sy, ex, ey);
    };
  }
  ~CamTest() override {
    for (const jv::tgCamStge& stage : jv::Cam().Stages)
      EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart(stage.Lines), stage_test::Lines{});
    jv::Cam() = jv::CamState{};
  }

  void Start(int command) {
    camHost.command = command;
    form.ExecuteCommand(jv::kEventStart);
  }

  // Answers the chain's questions as a user meaning the figure of `walls`
  // does: a click on the middle of the way offered that runs along them.
  // The questions asked, or -1 where no way offered runs along them.
  int AnswerAlong(std::span<const jv::tgContour> walls) {
    int asked = 0;
    while (form.input.ChainState == jv::kChainBranchWait && asked < 100) {
      ++asked;
      const jv::ContourChain& c = form.Chain;
      const auto onWalls = [&](jv::EntryPoint p) {
        return std::ranges::any_of(walls, [&](const jv::tgContour& w) { return jv::DistanceToEntry(w, p.x, p.y) < 1e-6; });
      };
      bool chosen = false;
      jv::EntryPoint middle;
      for (int k = 0; k < c.OfferedCount && !chosen; ++k) {
        const jv::tgContour e = jv::EntryFromEnd(form.drawing, c, c.RouteList[c.BranchCandidates[k].Route]);
        middle = jv::PointOnEntry(e, 0.5);
        chosen = onWalls(middle) && onWalls(jv::PointOnEntry(e, 0.01));
      }
      if (!chosen) return -1;
      form.input.CurrentPoint = {middle.x, middle.y};
      const int event = form.interactionHost.ChainStep();
      if (event != jv::kEventBranchWait) form.ExecuteCommand(event);
    }
    return asked;
  }

  CamHostDouble camHost;
  std::vector<std::string> rows;  // the captions of the listed stages
};

}  // namespace cam_test
