// The names programs on one folder hold for their backup copies. Another
// program's hold is made here by a lock of the test's own on the name's
// lock file: the system keeps locks per open file, so it counts as another
// program's.
#include "platform/paths/held_file_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

// Holds ".NAME.lock" in the folder as another program would, until gone.
class OtherProgram {
 public:
  OtherProgram(const std::filesystem::path& folder, const std::string& name)
      : fd_(::open((folder / ("." + name + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherProgram() { ::close(fd_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

 private:
  int fd_;
};

struct HeldRow {
  const char* name;
  const char* asked;
  std::vector<std::string> heldElsewhere;
  const char* given;
};

const HeldRow kRows[] = {
    {"free_name_is_itself", "NoName.jv1", {}, "NoName.jv1"},
    {"held_name_gets_a_number", "NoName.jv1", {"NoName.jv1"}, "NoName-2.jv1"},
    {"the_first_free_number", "NoName.jv1", {"NoName.jv1", "NoName-2.jv1"}, "NoName-3.jv1"},
    {"a_gap_is_taken", "NoName.jv1", {"NoName.jv1", "NoName-3.jv1"}, "NoName-2.jv1"},
    {"titled_drawing_alike", "Part7.jv1", {"Part7.jv1"}, "Part7-2.jv1"},
};

class HeldName : public testing::TestWithParam<HeldRow> {};

TEST_P(HeldName, IsTheFirstNoOtherProgramHolds) {
  TempFolder folder("jv_held");
  std::vector<std::unique_ptr<OtherProgram>> others;
  for (const std::string& n : GetParam().heldElsewhere) others.push_back(std::make_unique<OtherProgram>(folder.Path(), n));
  const std::string given = jv::HeldFileName(folder.Path(), GetParam().asked);
  EXPECT_EQ(given, GetParam().given);
  // Held from now on: the same name for the same request, while another
  // program that asks is given another one.
  others.clear();
  EXPECT_EQ(jv::HeldFileName(folder.Path(), GetParam().asked), given);
  EXPECT_EQ(::access((folder.Path() / ("." + given + ".lock")).c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, HeldName, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A folder that takes no lock file gives the name as it is, and asks again
// next time.
TEST(HeldNames, MissingFolderGivesTheNameAsItIs) {
  TempFolder folder("jv_held_missing");
  const std::filesystem::path missing = folder.Path() / "not yet";
  EXPECT_EQ(jv::HeldFileName(missing, "NoName.jv1"), "NoName.jv1");
  std::filesystem::create_directory(missing);
  const OtherProgram other(missing, "NoName.jv1");
  EXPECT_EQ(jv::HeldFileName(missing, "NoName.jv1"), "NoName-2.jv1");
}

}  // namespace
