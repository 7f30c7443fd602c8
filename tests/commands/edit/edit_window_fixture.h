#pragma once
// A real main window and drawing window with an empty drawing, a language
// file that holds the given message ids, and the recording services reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/main/main_window_fixture.h"
#include "core/model/pages_layers.h"

class EditWindowTest : public MainWindowTest {
 protected:
  void StartWindows(std::initializer_list<int> messageIds) {
    std::string extra;
    for (int id : messageIds) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "(%04X)T%04X\r\n", id, id);
      extra += buf;
    }
    WriteTestLanguage(extra);
    CreateForms();
    main_->show();
    if (d().Pages.empty()) jorvak::NewDrawing(d(), "", {});
    d().Elements.clear();
    ui_.beeps = 0;
    ui_.messages.clear();
  }
  jorvak::Drawing& d() { return DrawForm->drawing; }
  jorvak::tgDrawBase& E(int i) { return d().Elements[i]; }
};
