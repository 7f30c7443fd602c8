#pragma once
// A fresh program folder per test, with the ini file written by hand.
#include <gtest/gtest.h>

#include <string>

#include "qt_test_application.h"
#include "temp_folder.h"

class SettingsFolderTest : public testing::Test {
 protected:
  void SetUp() override { TestApplication(); }
  std::string Folder() const { return dir_.Slash(); }
  void Ini(const std::string& bytes) { dir_.Write("Jorvak.ini", bytes); }
  TempFolder dir_{"jv_cfg"};
};
