// Saves through a temporary file: what the replaced file keeps (mode,
// links), what killed saves left behind, and the folder flush.
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "long_paths.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ModeKept : public testing::TestWithParam<mode_t> {};
TEST_P(ModeKept, SavingOverAFileKeepsItsMode) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  ASSERT_EQ(::chmod((dir / "a.jv1").c_str(), GetParam()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(dir.Read("a.jv1"), "new");
  EXPECT_EQ(ModeOf(dir / "a.jv1"), GetParam());
}
// A file without the owner's write right is refused (see LeftAlone).
INSTANTIATE_TEST_SUITE_P(Modes, ModeKept, testing::Values(0600, 0640, 0644, 0664, 0646, 0755));

TEST(AtomicFile, ANewFileGetsTheModeOfAnyNewFile) {
  TempFolder dir;
  const mode_t old = ::umask(027);
  const bool ok = static_cast<bool>(WriteFileAtomically(dir / "new.jv1", std::string_view("x")));
  ::umask(old);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ModeOf(dir / "new.jv1"), 0640);
}

TEST(AtomicFile, SavingThroughALinkKeepsTheLinkAndReplacesItsTarget) {
  TempFolder dir;
  fs::create_directory(dir / "real");
  dir.Write("real/a.jv1", "old");
  ::chmod((dir / "real/a.jv1").c_str(), 0600);
  fs::create_symlink("real/a.jv1", dir / "link.jv1");
  fs::create_symlink(dir / "link.jv1", dir / "link2.jv1");  // a link to the link, absolute

  ASSERT_TRUE(WriteFileAtomically(dir / "link2.jv1", std::string_view("new")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.jv1"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2.jv1"));
  EXPECT_EQ(dir.Read("real/a.jv1"), "new");
  EXPECT_EQ(ModeOf(dir / "real/a.jv1"), 0600u);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"link.jv1", "link2.jv1", "real"}));
  EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"a.jv1"}));
}

TEST(AtomicFile, ALinkToNothingYetGetsItsFile) {
  TempFolder dir;
  fs::create_symlink("made.jv1", dir / "link.jv1");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.jv1", std::string_view("new")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.jv1"));
  EXPECT_EQ(dir.Read("made.jv1"), "new");
}

TEST(AtomicFile, ALinkLoopIsRefusedAndNothingIsWritten) {
  TempFolder dir;
  fs::create_symlink("b.jv1", dir / "a.jv1");
  fs::create_symlink("a.jv1", dir / "b.jv1");
  EXPECT_FALSE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.jv1", "b.jv1"}));
}

// Only the temporary files of this very name are leftovers: other names,
// other shapes, folders and links stay.
TEST(AtomicFile, LeftoversOfKilledSavesOfTheSameNameAreRemoved) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  for (const char* name : {"a.jv1.saving-Ab12Cd", "a.jv1.saving-zzzzzz", "a.jv1.saving-toolong", "a.jv1.saving-ab_12c",
                           "a.jv1.backup", "a.jv1.AbC123", "b.jv1.saving-Ab12Cd", "xa.jv1.saving-Ab12Cd"})
    dir.Write(name, std::string(1000, 'x'));
  fs::create_directory(dir / "a.jv1.saving-Dir123");
  fs::create_symlink("a.jv1.backup", dir / "a.jv1.saving-Lnk123");

  ASSERT_TRUE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(Names(dir.Path()),
            (std::vector<std::string>{"a.jv1", "a.jv1.AbC123", "a.jv1.backup", "a.jv1.saving-Dir123",
                                      "a.jv1.saving-Lnk123", "a.jv1.saving-ab_12c", "a.jv1.saving-toolong",
                                      "b.jv1.saving-Ab12Cd", "xa.jv1.saving-Ab12Cd"}));
}

// The folder is flushed once the new file is in place under its name.
TEST(AtomicFile, TheFolderIsFlushedAfterTheRename) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  std::vector<std::string> seen;
  FolderSync old = ReplaceFolderSync([&](const fs::path& folder) {
    seen.push_back(folder.string() + ":" + dir.Read("a.jv1") + ":" + std::to_string(Names(dir.Path()).size()));
    return false;  // a folder that cannot be flushed still has the file
  });
  const bool ok = static_cast<bool>(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  ReplaceFolderSync(std::move(old));
  EXPECT_TRUE(ok);
  EXPECT_EQ(seen, (std::vector<std::string>{dir.Path().string() + ":new:1"}));
}

TEST(AtomicFile, AFailedSaveFlushesNothingAndLeavesNoTemporaryFile) {
  TempFolder dir;
  fs::create_directory(dir / "busy.jv1");
  int syncs = 0;
  FolderSync old = ReplaceFolderSync([&](const fs::path&) { return ++syncs > 0; });
  EXPECT_FALSE(WriteFileAtomically(dir / "busy.jv1", std::string_view("new")));
  ReplaceFolderSync(std::move(old));
  EXPECT_EQ(syncs, 0);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"busy.jv1"}));
}

// ---- two programs saving one name --------------------------------------------

// A program of its own, forked, that saves `content` to `target` and
// waits just before its rename until told to go on; `atRename` says what
// it does there instead when it is to die in the middle of its save.
enum class AtRename { Wait, Die };

class Saver {
 public:
  Saver(const fs::path& target, const std::string& content, AtRename atRename) {
    if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
    pid_ = ::fork();
    if (pid_ != 0) {
      ::close(ready_[1]);
      ::close(go_[0]);
      return;
    }
    ReplaceBeforeRename([this, atRename](const std::string&) {
      if (atRename == AtRename::Die) ::raise(SIGKILL);
      char c = 'r';
      if (::write(ready_[1], &c, 1) != 1 || ::read(go_[0], &c, 1) != 1) ::_exit(3);
    });
    ::_exit(WriteFileAtomically(target, content) ? 0 : 1);
  }
  ~Saver() {
    if (pid_ > 0 && status_ == kRunning) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Saver(const Saver&) = delete;
  Saver& operator=(const Saver&) = delete;

  // Whether it reached its rename and waits there.
  bool WaitsAtItsRename() {
    char c = 0;
    return pid_ > 0 && ::read(ready_[0], &c, 1) == 1;
  }
  // Lets it rename and end: its exit status (0 when its save succeeded),
  // or the signal that ended it, negated.
  int GoOnAndEnd() {
    char c = 'g';
    if (::write(go_[1], &c, 1) != 1) {
      // It has ended already.
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return status_;
  }

 private:
  static constexpr int kRunning = 1000;
  pid_t pid_ = -1;
  int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
  int status_ = kRunning;
};

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names = Names(folder);
  std::erase_if(names, [](const std::string& n) { return n.find(".saving-") == std::string::npos; });
  return names;
}

// The first program to finish its save used to remove the other's
// temporary file, still being written: the other's rename then failed and
// its settings were lost. Each save succeeds; the later rename's content
// stays, and no temporary file is left.
TEST(AtomicFile, ASaveOfTheSameNameByAnotherProgramDoesNotTakeItsTemporaryFile) {
  TempFolder dir;
  dir.Write("Jorvak.ini", "old");
  Saver other(dir / "Jorvak.ini", "the other program's", AtRename::Wait);
  ASSERT_TRUE(other.WaitsAtItsRename());
  ASSERT_EQ(Leftovers(dir.Path()).size(), 1u);
  ASSERT_TRUE(WriteFileAtomically(dir / "Jorvak.ini", std::string_view("this program's")));
  EXPECT_EQ(dir.Read("Jorvak.ini"), "this program's");
  EXPECT_EQ(Leftovers(dir.Path()).size(), 1u) << "the other's file still being written";
  EXPECT_EQ(other.GoOnAndEnd(), 0);
  EXPECT_EQ(dir.Read("Jorvak.ini"), "the other program's");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Jorvak.ini"});
}

// A save killed in its middle leaves its temporary file, unlocked by its
// death: the next save of the name removes it.
TEST(AtomicFile, TheFileOfASaveKilledInItsMiddleIsRemovedByTheNextSave) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  Saver killed(dir / "a.jv1", "never renamed", AtRename::Die);
  EXPECT_EQ(killed.GoOnAndEnd(), -SIGKILL);
  ASSERT_EQ(Leftovers(dir.Path()).size(), 1u);
  EXPECT_EQ(dir.Read("a.jv1"), "old");
  ASSERT_TRUE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a.jv1"});
  EXPECT_EQ(dir.Read("a.jv1"), "new");
}

// Two programs saving one name over and over at the same time: every save
// of each succeeds, whatever the order their steps meet in, and the file
// is always one of the two whole.
TEST(AtomicFile, TwoProgramsSavingOneNameOverAndOverAllSucceed) {
  TempFolder dir;
  constexpr int kSaves = 150;
  const std::string first(3000, 'a'), second(5000, 'b');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failed = 0;
    for (int k = 0; k < kSaves; ++k) failed += !WriteFileAtomically(dir / "Jorvak.ini", std::string_view(second));
    ::_exit(failed > 0 ? 1 : 0);
  }
  int failed = 0, torn = 0;
  for (int k = 0; k < kSaves; ++k) {
    failed += !WriteFileAtomically(dir / "Jorvak.ini", std::string_view(first));
    const std::string now = dir.Read("Jorvak.ini");
    torn += now != first && now != second;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's saves failed";
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Jorvak.ini"});
}

// ---- names and paths as long as the system takes -----------------------------

// The temporary file was the name and 14 bytes more: a name of the last 14
// bytes the folder takes (80 Japanese characters and ".jv1" are 244), or a
// path of the last 14 of 4095, could not be saved although it was valid.
struct LongNameRow {
  const char* name;
  std::size_t nameBytes;  // of the target's name, ".jv1" included
  std::size_t pathBytes;  // of its whole path; 0: the temporary folder's
  bool japanese = false;  // made of "図" (3 bytes each) instead of ASCII
};

class LongNames : public testing::TestWithParam<LongNameRow> {};

std::string LongName(const LongNameRow& row) {
  if (!row.japanese) return std::string(row.nameBytes - 4, 'n') + ".jv1";
  std::string name;
  while (name.size() + 3 + 4 <= row.nameBytes) name += "図";
  return name + std::string(row.nameBytes - 4 - name.size(), 'n') + ".jv1";
}

TEST_P(LongNames, AreSavedAndReplacedWithNothingLeftBehind) {
  const LongNameRow& row = GetParam();
  TempFolder dir;
  const std::string name = LongName(row);
  const fs::path folder = row.pathBytes ? test::DeepFolderFor(dir.Path(), row.pathBytes, name.size()) : dir.Path();
  const fs::path target = folder / name;
  ASSERT_EQ(name.size(), row.nameBytes);
  if (row.pathBytes) {
    ASSERT_EQ(target.string().size(), row.pathBytes);
  }

  const SaveResult first = WriteFileAtomically(target, std::string_view("first"));
  ASSERT_TRUE(first) << first.Reason();
  const SaveResult second = WriteFileAtomically(target, std::string_view("second"));
  ASSERT_TRUE(second) << second.Reason();
  EXPECT_EQ(Names(folder), std::vector<std::string>{name});
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LongNames,
    testing::Values(LongNameRow{"japanese_80_characters", 244, 0, true},
                    // the last name whose temporary file can carry it whole
                    LongNameRow{"name_241", 241, 0}, LongNameRow{"name_242", 242, 0},
                    LongNameRow{"name_255", 255, 0}, LongNameRow{"japanese_255", 255, 0, true},
                    LongNameRow{"path_4082", 20, 4082}, LongNameRow{"path_4095", 20, 4095},
                    LongNameRow{"path_4095_name_255", 255, 4095}),
    [](const auto& i) { return std::string(i.param.name); });

// A save of a long name killed in its middle leaves a temporary file of
// the short form: the next save of the name removes it, and only it.
TEST(AtomicFile, TheShortTemporaryFileOfAKilledSaveIsRemovedByTheNextSave) {
  TempFolder dir;
  const std::string name = std::string(250, 'n') + ".jv1", other = std::string(250, 'o') + ".jv1";
  dir.Write(name, "old");
  {
    Saver killed(dir / other, "never renamed", AtRename::Die);
    EXPECT_EQ(killed.GoOnAndEnd(), -SIGKILL);
  }
  Saver killed(dir / name, "never renamed", AtRename::Die);
  EXPECT_EQ(killed.GoOnAndEnd(), -SIGKILL);
  ASSERT_EQ(Leftovers(dir.Path()).size(), 2u);
  EXPECT_EQ(Leftovers(dir.Path())[0].size(), 31u) << "a name any folder takes";
  ASSERT_TRUE(WriteFileAtomically(dir / name, std::string_view("new")));
  EXPECT_EQ(Leftovers(dir.Path()).size(), 1u) << "the other name's stays";
  EXPECT_EQ(dir.Read(name), "new");
}

// ---- why a save failed ---------------------------------------------------------

// The error of the step that stopped the save, for the message to say.
struct FailureRow {
  const char* name;
  int error;
  fs::path (*target)(const TempFolder& dir);
};

class Failures : public testing::TestWithParam<FailureRow> {};

TEST_P(Failures, SayTheSystemsReasonAndLeaveNothing) {
  TempFolder dir;
  const fs::path target = GetParam().target(dir);
  const SaveResult r = WriteFileAtomically(target, std::string_view("new"));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, GetParam().error);
  EXPECT_EQ(r.Reason(), std::strerror(GetParam().error));
  EXPECT_TRUE(Leftovers(dir.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Failures,
    testing::Values(FailureRow{"folder_missing", ENOENT, [](const TempFolder& d) { return d / "nowhere/a.jv1"; }},
                    FailureRow{"folder_in_the_way", EISDIR,
                               [](const TempFolder& d) {
                                 fs::create_directory(d / "a.jv1");
                                 return d / "a.jv1";
                               }},
                    FailureRow{"name_256", ENAMETOOLONG,
                               [](const TempFolder& d) { return d / (std::string(252, 'n') + ".jv1"); }},
                    FailureRow{"path_4096", ENAMETOOLONG,
                               [](const TempFolder& d) { return test::DeepFolderFor(d.Path(), 4096, 5) / "a.jv1"; }},
                    FailureRow{"link_loop", ELOOP,
                               [](const TempFolder& d) {
                                 fs::create_symlink("b.jv1", d / "a.jv1");
                                 fs::create_symlink("a.jv1", d / "b.jv1");
                                 return d / "a.jv1";
                               }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AtomicFile, ASaveThatSucceededHasNoReason) {
  TempFolder dir;
  const SaveResult r = WriteFileAtomically(dir / "a.jv1", std::string_view("new"));
  EXPECT_TRUE(r);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.Reason(), "");
}

}  // namespace
}  // namespace jv

namespace jv {
namespace {

// ---- what a save leaves alone ---------------------------------------------------

// A link to a device or a named pipe was followed and a plain file renamed
// over what it led to (as root, a link to /dev/zero replaced the machine's
// /dev/zero); a file of mode 0444 was replaced without a word, as the rename
// asks only the folder. Each is refused before anything is written, as root
// too, and what stands at the name stays as it was.
enum class Stands { NamedPipe, Device, Socket, ReadOnly };

struct LeftAloneRow {
  const char* name;
  Stands what;
  bool throughALink;  // the name is a link to it
  SaveRefusal refusal;
  int error;
};

void PrintTo(const LeftAloneRow& r, std::ostream* os) { *os << r.name; }

// Makes what the row needs at `p`; false when this machine does not let it.
bool MakeAt(Stands what, const fs::path& p) {
  switch (what) {
    case Stands::NamedPipe: return ::mkfifo(p.c_str(), 0644) == 0;
    // A null device of the test's own, never the machine's.
    case Stands::Device: return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    case Stands::Socket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un at{};
      at.sun_family = AF_UNIX;
      if (p.string().size() >= sizeof at.sun_path) return false;
      std::strncpy(at.sun_path, p.c_str(), sizeof at.sun_path - 1);
      const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
      ::close(fd);
      return bound;
    }
    case Stands::ReadOnly:
      std::ofstream(p, std::ios::binary) << "old";
      return ::chmod(p.c_str(), 0444) == 0;
  }
  return false;
}

class LeftAlone : public testing::TestWithParam<LeftAloneRow> {};

TEST_P(LeftAlone, IsRefusedWithWhatItIsAndStaysAsItWas) {
  const LeftAloneRow& row = GetParam();
  TempFolder dir;
  const fs::path thing = dir / "thing";
  JV_REQUIRE_ABILITY(MakeAt(row.what, thing), "making what the row puts at the name (a device needs CAP_MKNOD)");
  struct stat before {};
  ASSERT_EQ(::lstat(thing.c_str(), &before), 0);
  fs::path name = thing;
  if (row.throughALink) fs::create_symlink("thing", name = dir / "a.jv1");
  EXPECT_EQ(RefusalToSave(name), row.refusal);
  const SaveResult r = WriteFileAtomically(name, std::string_view("new"));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.refusal, row.refusal);
  EXPECT_EQ(r.error, row.error);
  // No language file here: the English words.
  EXPECT_NE(r.Reason().find(row.what == Stands::ReadOnly ? "read-only" : "Only regular files"), std::string::npos)
      << r.Reason();
  struct stat after {};
  ASSERT_EQ(::lstat(thing.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (row.what == Stands::ReadOnly) {
    EXPECT_EQ(dir.Read("thing"), "old");
  }
  if (row.throughALink) {
    EXPECT_TRUE(fs::is_symlink(name));
  }
  EXPECT_TRUE(Leftovers(dir.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LeftAlone,
    testing::Values(LeftAloneRow{"link_to_a_named_pipe", Stands::NamedPipe, true, SaveRefusal::NamedPipe, EPERM},
                    LeftAloneRow{"named_pipe", Stands::NamedPipe, false, SaveRefusal::NamedPipe, EPERM},
                    LeftAloneRow{"link_to_a_device", Stands::Device, true, SaveRefusal::Device, EPERM},
                    LeftAloneRow{"device", Stands::Device, false, SaveRefusal::Device, EPERM},
                    LeftAloneRow{"link_to_a_socket", Stands::Socket, true, SaveRefusal::SpecialFile, EPERM},
                    LeftAloneRow{"read_only_file", Stands::ReadOnly, false, SaveRefusal::ReadOnly, EACCES},
                    LeftAloneRow{"link_to_a_read_only_file", Stands::ReadOnly, true, SaveRefusal::ReadOnly, EACCES}),
    [](const auto& i) { return std::string(i.param.name); });

// A file the user may write is saved, whatever others may: the rule asks
// the write right, not the mode as a whole.
TEST(AtomicFile, AFileOnlyItsOwnerMayWriteIsSaved) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  ASSERT_EQ(::chmod((dir / "a.jv1").c_str(), 0200), 0);
  EXPECT_EQ(RefusalToSave(dir / "a.jv1"), SaveRefusal::None);
  ASSERT_TRUE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(ModeOf(dir / "a.jv1"), 0200u);
}

// Root passes every access check, so the rule decides by the mode alone:
// a file of root's own is read-only when its owner may not write it, though
// its group and others may (0466); another user's file is read-only only
// when nobody may write it, and one its group may write is saved (0464).
struct RootModeRow {
  const char* name;
  uid_t owner;
  mode_t mode;
  bool readOnly;
};

void PrintTo(const RootModeRow& r, std::ostream* os) { *os << r.name; }

class RootReadOnly : public testing::TestWithParam<RootModeRow> {};

TEST_P(RootReadOnly, FollowsTheModeAlone) {
  const RootModeRow& row = GetParam();
  JV_REQUIRE_ABILITY(::geteuid() == 0, "root");
  TempFolder dir;
  dir.Write("a.jv1", "old");
  const fs::path file = dir / "a.jv1";
  ASSERT_EQ(::chown(file.c_str(), row.owner, row.owner), 0);
  ASSERT_EQ(::chmod(file.c_str(), row.mode), 0);
  EXPECT_EQ(RefusalToSave(file), row.readOnly ? SaveRefusal::ReadOnly : SaveRefusal::None);
  const SaveResult r = WriteFileAtomically(file, std::string_view("new"));
  EXPECT_EQ(static_cast<bool>(r), !row.readOnly) << r.Reason();
  EXPECT_EQ(dir.Read("a.jv1"), row.readOnly ? "old" : "new");
  EXPECT_EQ(ModeOf(file), row.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, RootReadOnly,
                         testing::Values(RootModeRow{"roots_own_0466", 0, 0466, true},
                                         RootModeRow{"roots_own_0644", 0, 0644, false},
                                         RootModeRow{"another_users_0464", 65534, 0464, false},
                                         RootModeRow{"another_users_0444", 65534, 0444, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// A copy of a user's file takes the mode it is given, over what stood at
// its name before (a backup left open to all by an earlier version).
TEST(AtomicFile, ACopyTakesTheModeOfWhatItCopies) {
  TempFolder dir;
  dir.Write("plan.jv1", "drawing");
  ASSERT_EQ(::chmod((dir / "plan.jv1").c_str(), 0640), 0);
  dir.Write("copy.jv1", "older");
  ASSERT_EQ(::chmod((dir / "copy.jv1").c_str(), 0644), 0);
  EXPECT_EQ(CopyMode(dir / "plan.jv1"), 0640u);
  EXPECT_EQ(CopyMode(dir / "none.jv1"), 0600u);
  EXPECT_EQ(CopyMode(""), 0600u);
  const std::string_view bytes = "copy";
  ASSERT_TRUE(WriteCopyAtomically(dir / "copy.jv1", std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                  CopyMode(dir / "plan.jv1")));
  EXPECT_EQ(ModeOf(dir / "copy.jv1"), 0640u);
  EXPECT_EQ(dir.Read("copy.jv1"), "copy");
}

}  // namespace
}  // namespace jv
