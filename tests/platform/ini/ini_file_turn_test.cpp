// Programs on one folder take turns at the settings file: a second turn
// waits while the first is held, and goes on when it is let go.
#include "platform/ini/ini_file_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "temp_folder.h"

namespace {

TEST(IniFileTurn, ASecondTurnWaitsForTheFirst) {
  TempFolder folder("jv_ini_turn");
  const std::string ini = folder.File("Jorvak.ini");
  std::optional<jv::IniFileTurn> first(std::in_place, ini);
  ASSERT_TRUE(first->Taken());
  std::atomic<bool> taken = false;
  std::thread second([&] {
    const jv::IniFileTurn turn(ini);
    taken = turn.Taken();
  });
  // Still waiting while the first turn is held (the wait is seconds long).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(taken);
  first.reset();
  second.join();
  EXPECT_TRUE(taken);
}

TEST(IniFileTurn, AFolderThatTakesNoFileGivesNoTurnAndDoesNotWait) {
  TempFolder folder("jv_ini_turn_missing");
  const jv::IniFileTurn turn(folder.File("missing/Jorvak.ini"));
  EXPECT_FALSE(turn.Taken());
}

}  // namespace
