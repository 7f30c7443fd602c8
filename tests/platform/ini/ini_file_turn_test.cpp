// Programs on one folder take turns at the settings file: a second turn
// waits while the first is held, and goes on when it is let go. A turn is
// never broken while its holder lives: a program that gave up after a few
// seconds and wrote had its settings written over by the holder's older
// read once the holder went on; past a moment the wait is handed to the
// user, who may stop it (and the file is not written).
#include "platform/ini/ini_file_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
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

// The holder keeps its turn until the waiting user has seen the wait (the
// long wait begun) and, in one row, stopped it.
struct LongWaitRow {
  const char* name;
  bool userWaits;  // else stops waiting at once
  bool taken;
};
void PrintTo(const LongWaitRow& r, std::ostream* os) { *os << r.name; }
class IniFileTurnLongWait : public testing::TestWithParam<LongWaitRow> {};

TEST_P(IniFileTurnLongWait, IsTheUsersAndNeverBreaksTheHoldersTurn) {
  const LongWaitRow& r = GetParam();
  TempFolder folder("jv_ini_turn_long");
  const std::string ini = folder.File("Jorvak.ini");
  std::optional<jv::IniFileTurn> holder(std::in_place, ini);
  ASSERT_TRUE(holder->Taken());
  std::atomic<int> asked = 0;
  std::atomic<bool> triedWhileHeld = false, takenWhileHeld = false, released = false;
  std::thread waiter([&] {
    const jv::IniFileTurn turn(ini, [&](const std::function<bool()>& tryTurn) {
      ++asked;
      if (!r.userWaits) return false;
      // Asked while the holder still holds it: no turn.
      triedWhileHeld = true;
      takenWhileHeld = tryTurn();
      while (!tryTurn()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return true;
    });
    EXPECT_EQ(turn.Taken(), r.taken);
    EXPECT_EQ(turn.MayWrite(), r.taken);
    EXPECT_TRUE(!turn.Taken() || released) << "taken only once the holder let go";
  });
  while (asked == 0 || (r.userWaits && !triedWhileHeld)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  released = true;
  holder.reset();
  waiter.join();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(takenWhileHeld);
}

const LongWaitRow kLongWaitRows[] = {
    {"user_waits_for_the_holder", true, true},
    {"user_stops_waiting", false, false},
};
INSTANTIATE_TEST_SUITE_P(IniFileTurn, IniFileTurnLongWait, testing::ValuesIn(kLongWaitRows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(IniFileTurn, AFolderThatTakesNoFileGivesNoTurnAndDoesNotWait) {
  TempFolder folder("jv_ini_turn_missing");
  const jv::IniFileTurn turn(folder.File("missing/Jorvak.ini"), [](const std::function<bool()>&) {
    ADD_FAILURE() << "nothing to wait for";
    return false;
  });
  EXPECT_FALSE(turn.Taken());
  EXPECT_TRUE(turn.MayWrite()) << "the write says why it fails";
}

}  // namespace
