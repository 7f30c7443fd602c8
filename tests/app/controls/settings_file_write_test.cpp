// The settings file written in this program's turn, onto a read made in it:
// another program's write is never taken back by an older read. A program
// that waited more than 5 s for the turn wrote anyway, and the holder, once
// it went on, wrote its older read over it (the other's spindle speed and
// history gone). Here the other program is the test: it holds the turn, or
// writes without taking one (a folder that keeps no locks, an older
// program).
#include "app/controls/settings_file_write.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini/ini_file_turn.h"
#include "platform/text/language_texts.h"
#include "platform/ui/recording_ui_services.h"
#include "temp_folder.h"

namespace {

enum class Other {
  WritesOnceInTheTurn,      // between this program's read and its write
  WritesAtEveryRead,        // never lets a read stand
  HoldsTheTurnUserWaits,    // lets go once the wait is shown
  HoldsTheTurnUserStops,    // the user stops waiting
};

// The recording services, telling another thread that the wait began.
class WaitWatch : public jv::RecordingUiServices {
 public:
  std::atomic<bool> begun = false;
  bool WaitWithBox(const std::string& text, const std::function<bool()>& done) override {
    begun = true;
    return RecordingUiServices::WaitWithBox(text, done);
  }
};

struct WriteRow {
  const char* name;
  Other other;
  bool written;
  const char* file;  // what the file holds afterwards
};
void PrintTo(const WriteRow& r, std::ostream* os) { *os << r.name; }

class SettingsFileWrite : public testing::TestWithParam<WriteRow> {
 protected:
  void SetUp() override {
    dir_.Write("texts.txt", "(0385)WAITING\r\n(0386)NOT-WRITTEN\r\n");
    saved_ = jv::ProgramTexts();
    jv::ProgramTexts().LoadFile(dir_.File("texts.txt"));
  }
  void TearDown() override {
    jv::ProgramTexts() = saved_;
    jv::SettingsReadInTurn = nullptr;
  }
  TempFolder dir_{"jv_settings_write"};
  jv::LanguageTexts saved_;
};

TEST_P(SettingsFileWrite, GoesOnlyOntoAReadTheFileStillHolds) {
  const WriteRow& r = GetParam();
  const std::string ini = dir_.File("Jorvak.ini");
  dir_.Write("Jorvak.ini", "[CAM]\r\nS=1000\r\n");
  WaitWatch ui;
  jv::ScopedUi scope(ui);
  int reads = 0;
  jv::SettingsReadInTurn = [&] {
    if (r.other == Other::WritesAtEveryRead || (r.other == Other::WritesOnceInTheTurn && reads == 1))
      dir_.Write("Jorvak.ini", "[CAM]\r\nS=12000\r\nHistory=" + std::to_string(reads) + "\r\n");
  };
  const auto change = [&](jv::TIniFileEx& file) {
    ++reads;
    file.WriteString("CAM", "F", "300");
  };
  const bool holds = r.other == Other::HoldsTheTurnUserWaits || r.other == Other::HoldsTheTurnUserStops;
  std::optional<jv::IniFileTurn> held;
  if (holds) {
    held.emplace(ini);
    ASSERT_TRUE(held->Taken());
  }
  if (r.other == Other::HoldsTheTurnUserStops) ui.answers.push_back(jv::MessageResult::Cancel);
  std::string why = "unchanged";
  bool written = false;
  std::atomic<bool> finished = false;
  std::thread writer([&] {
    written = jv::WriteSettingsFile(ini, change, why);
    finished = true;
  });
  if (r.other == Other::HoldsTheTurnUserWaits) {
    // The holder writes in its turn and lets go once the wait is shown.
    while (!ui.begun && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    dir_.Write("Jorvak.ini", "[CAM]\r\nS=12000\r\n");
    held.reset();
  }
  writer.join();
  held.reset();
  EXPECT_EQ(written, r.written);
  EXPECT_EQ(why, r.written ? "" : "NOT-WRITTEN");
  EXPECT_EQ(dir_.Read("Jorvak.ini"), r.file);
  EXPECT_EQ(ui.waits, holds ? std::vector<std::string>{"WAITING"} : std::vector<std::string>{});
  if (r.other == Other::HoldsTheTurnUserStops) EXPECT_EQ(reads, 0) << "nothing read for a turn not had";
}

const WriteRow kWriteRows[] = {
    // read again after the other's write, and merged onto it
    {"another_wrote_between_read_and_write", Other::WritesOnceInTheTurn, true,
     "[CAM]\r\nS=12000\r\nHistory=1\r\nF=300\r\n"},
    {"another_writes_at_every_read", Other::WritesAtEveryRead, false, "[CAM]\r\nS=12000\r\nHistory=3\r\n"},
    {"holder_waited_for", Other::HoldsTheTurnUserWaits, true, "[CAM]\r\nS=12000\r\nF=300\r\n"},
    {"user_stops_waiting", Other::HoldsTheTurnUserStops, false, "[CAM]\r\nS=1000\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileWrite, testing::ValuesIn(kWriteRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
