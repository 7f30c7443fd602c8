#pragma once
// The drawing window offscreen under a stand-in main window whose CAM page
// values the test sets; the machining state starts empty for every test,
// the captions of listed stages are kept, and no stage may hold an arc that
// a control would cut as a full circle.
#include <string>
#include <vector>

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

  CamHostDouble camHost;
  std::vector<std::string> rows;  // the captions of the listed stages
};

}  // namespace cam_test
