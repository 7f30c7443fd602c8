#pragma once
// The drawing window offscreen under a stand-in main window whose CAM page
// values the test sets; the machining state starts empty for every test.
#include "cam/cam_state.h"
#include "commands/create/create_fixture.h"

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
  }
  ~CamTest() override { jv::Cam() = jv::CamState{}; }

  void Start(int command) {
    camHost.command = command;
    form.ExecuteCommand(jv::kEventStart);
  }

  CamHostDouble camHost;
};

}  // namespace cam_test
