#pragma once
// A real main window and drawing window with an empty drawing, a language
// file that holds the given message ids, and the recording services reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main/main_window_fixture.h"
#include "core/model/pages_layers.h"

class EditWindowTest : public MainWindowTest {
 protected:
  void StartWindows(const std::vector<int>& messageIds) {
    std::string extra;
    for (int id : messageIds) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "(%04X)T%04X\r\n", id, id);
      extra += buf;
    }
    WriteTestLanguage(extra);
    CreateForms();
    main_->show();
    if (d().Pages.empty()) jv::NewDrawing(d(), "", {});
    d().Elements.clear();
    ui_.beeps = 0;
    ui_.messages.clear();
  }
  jv::Drawing& d() { return DrawForm->drawing; }
  jv::tgDrawBase& E(int i) { return d().Elements[i]; }

  // Input to the running command as the drawing window sends it.
  void Run(int command) {
    main_->CommandNo = command;
    DrawForm->ExecuteCommand(jv::kEventStart);
  }
  void Send(int event) { DrawForm->ExecuteCommand(event); }
  void Point(double x, double y) {
    DrawForm->input.CurrentPoint = {x, y};
    DrawForm->input.PickedElement = -1;
    Send(jv::kEventFreePoint);
  }
  void Pick(int element, double x, double y) {
    DrawForm->input.CurrentPoint = {x, y};
    DrawForm->input.PickedElement = element;
    Send(jv::kEventPickedElement);
  }
  void Typed(double v) {
    DrawForm->input.TypedValue = v;
    Send(jv::kEventTyped);
  }
  std::string LastMessage() const { return ui_.messages.empty() ? "" : ui_.messages.back().text; }
  int Step() const { return main_->CommandStep; }
};
