#pragma once
// The program's own boxes, with the notes it gives written down as well: a
// test sees both a box that came up and what the status bar was told.
#include <string>
#include <vector>

#include "app/controls/qt_ui_services.h"

class NotedUi : public jv::QtUiServices {
 public:
  std::vector<std::string> notes;
  void Note(const std::string& text) override {
    notes.push_back(text);
    QtUiServices::Note(text);
  }
};
