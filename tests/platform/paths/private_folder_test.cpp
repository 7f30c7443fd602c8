// The folder of the hand-over socket: the user's runtime folder when no one
// else may write it, else a folder of the program's own in the temporary
// folder, never one another user made first or one left open to others.
#include "platform/paths/private_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "temp_folder.h"
#include "required_inputs.h"

namespace {

namespace fs = std::filesystem;

// What lies at a name before the program looks.
enum class Made { Nothing, Private, OpenToAll, OtherUsers, LinkToPrivate };

struct FolderRow {
  const char* name;
  Made runtime;  // $XDG_RUNTIME_DIR (Nothing: unset)
  Made own;      // TMPDIR/jorvak-UID
  enum { Runtime, Own, None } given;
};
void PrintTo(const FolderRow& r, std::ostream* os) { *os << r.name; }

// Sets an environment variable for the test's time.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* before = ::getenv(name)) before_ = before;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~EnvironmentValue() {
    if (before_) ::setenv(name_, before_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// Makes what the row puts at `at`; false when the test cannot (another
// user's folder needs root).
bool Make(Made made, const fs::path& at) {
  switch (made) {
    case Made::Nothing: return true;
    case Made::Private: return ::mkdir(at.c_str(), 0700) == 0;
    case Made::OpenToAll: return ::mkdir(at.c_str(), 0700) == 0 && ::chmod(at.c_str(), 0777) == 0;
    case Made::OtherUsers: return ::geteuid() == 0 && ::mkdir(at.c_str(), 0700) == 0 && ::chown(at.c_str(), 65534, 65534) == 0;
    case Made::LinkToPrivate: {
      const fs::path target = at.string() + "-target";
      return ::mkdir(target.c_str(), 0700) == 0 && ::symlink(target.c_str(), at.c_str()) == 0;
    }
  }
  return false;
}

class PrivateRuntimeFolder : public testing::TestWithParam<FolderRow> {};

TEST_P(PrivateRuntimeFolder, IsTheUsersAlone) {
  const FolderRow& r = GetParam();
  TempFolder temp("jv_private_folder");
  const fs::path shared = temp.Path() / "tmp";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path runtime = temp.Path() / "runtime";
  const fs::path own = shared / ("jorvak-" + std::to_string(::geteuid()));
  JV_REQUIRE_ABILITY(Make(r.runtime, runtime) && Make(r.own, own), "making another user's folder (root)");
  EnvironmentValue tmpdir("TMPDIR", shared.string());
  EnvironmentValue xdg("XDG_RUNTIME_DIR",
                       r.runtime == Made::Nothing ? std::nullopt : std::optional<std::string>(runtime.string()));

  const std::optional<fs::path> folder = jv::PrivateRuntimeFolder();
  switch (r.given) {
    case FolderRow::Runtime: EXPECT_EQ(folder, std::optional<fs::path>(runtime)); break;
    case FolderRow::Own: {
      EXPECT_EQ(folder, std::optional<fs::path>(own));
      struct stat st {};
      ASSERT_EQ(::lstat(own.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0700u);
      EXPECT_EQ(st.st_uid, ::geteuid());
      break;
    }
    case FolderRow::None: EXPECT_EQ(folder, std::nullopt); break;
  }
  // What another user made keeps its owner and mode.
  if (r.own == Made::OtherUsers) {
    struct stat st {};
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
  }
}

const FolderRow kFolderRows[] = {
    {"runtime_folder_of_the_user", Made::Private, Made::Nothing, FolderRow::Runtime},
    {"no_runtime_folder", Made::Nothing, Made::Nothing, FolderRow::Own},
    {"runtime_folder_open_to_all", Made::OpenToAll, Made::Nothing, FolderRow::Own},
    {"runtime_folder_of_another_user", Made::OtherUsers, Made::Nothing, FolderRow::Own},
    // a link could be turned to another folder once looked at
    {"runtime_folder_through_a_link", Made::LinkToPrivate, Made::Nothing, FolderRow::Own},
    {"own_folder_left_from_before", Made::Nothing, Made::Private, FolderRow::Own},
    {"own_name_taken_by_another_user", Made::Nothing, Made::OtherUsers, FolderRow::None},
    {"own_name_open_to_all", Made::Nothing, Made::OpenToAll, FolderRow::None},
    {"own_name_a_link", Made::Nothing, Made::LinkToPrivate, FolderRow::None},
};
INSTANTIATE_TEST_SUITE_P(Paths, PrivateRuntimeFolder, testing::ValuesIn(kFolderRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
