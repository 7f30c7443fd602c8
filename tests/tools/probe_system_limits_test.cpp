// Limits and settings of the system met through the real program: a
// file-size limit (ulimit -f) ended the program with SIGXFSZ in the middle
// of a save; a settings file that could not be read ended every start on a
// file-system exception; the backup of a private drawing was readable by
// every user; the settings lock was open to every user; the private folders
// of file dialogs stayed behind a killed program; a line typed shorter than
// the store takes was dropped without a word.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace system_limits {
namespace {

namespace fs = std::filesystem;
using probe_test::EnoughCallsForABackup;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The system's words for an error as the probe gives them.
constexpr const char* kLocale = "LC_ALL=C.UTF-8 ";

using probe_test::ReadAll;

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Names under `folder`, at any depth, that a killed or failed save left.
std::vector<std::string> SavingLeftovers(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().find(".saving-") != std::string::npos) found.push_back(it->path().string());
  return found;
}

// A DXF of `count` lines strewn over the first 200 x 200 of the page: its
// drawing, saved in any form and printed (a PDF compresses the page, so the
// lines lie anywhere), passes the file-size limit below.
std::string ManyLines(int count) {
  std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return std::to_string((seed >> 8) % 20000 / 100.0);
  };
  for (int i = 0; i < count; ++i) {
    dxf += "  0\r\nLINE\r\n  8\r\n0\r\n";
    for (const char* code : {" 10", " 20", " 11", " 21"}) dxf += std::string(code) + "\r\n" + next() + "\r\n";
  }
  return dxf + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// ---- a file-size limit ------------------------------------------------------------

// Every save road under a limit of 64 KiB, in one run of a drawing of 5000
// lines and an NC program and a settings file larger than that: each says
// the road's words and the system's reason (EFBIG, as on a full disk),
// leaves the old file as it was and no temporary file, and the program
// goes on to the end. Before, the first save ended it with SIGXFSZ, and
// the print to a PDF file, made in a memory file that the limit cut as
// well, wrote the cut PDF over the old one and counted as done.
constexpr int kLimitBytes = 65536;
constexpr const char* kOld = "older";

struct LimitRow {
  const char* name;
  const char* target;  // under the row's home; the old file stands there
  int textId;          // of the road's message
};

void PrintTo(const LimitRow& row, std::ostream* os) { *os << row.name; }

const std::vector<LimitRow> kLimitRows = {
    {"save_as", "OUT/a.jv1", 0x0382},
    {"qx7", "OUT/a.qx7", 0x0382},
    {"dxf", "OUT/a.dxf", 0x0313},
    {"nc_save_as", "OUT/a.nc", 0xB305},
    // the copy every 50 dispatcher calls
    {"backup", "DRAW/BACKUP/lines.jv1", 0x0382},
    // Copy of the whole layer
    {"work_file", "WORP.DAT", 0x0A51},
    // the print form's print to a PDF file and its metafile
    {"pdf", "OUT/a.pdf", 0x0313},
    {"emf", "OUT/a.emf", 0x0382},
    // the symbol save of every line, and the frame registration
    {"symbol", "SYMBOL/a.jvs", 0x4089},
    {"frame", "TITLE/a.jvw", 0x7174},
    {"settings", "Jorvak.ini", 0x0381},
};

struct LimitRun {
  TempFolder home{"jv_probe_size_limit"};
  ProbeOutput r;
  std::string ini;
};

class FileSizeLimit : public testing::TestWithParam<LimitRow> {
 protected:
  static void SetUpTestSuite() {
    run_ = new LimitRun;
    TempFolder& home = run_->home;
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
    for (const char* folder : {"OUT", "SYMBOL", "TITLE"}) fs::create_directories(home / folder);
    fs::create_directories(home / "DRAW" / "BACKUP");
    for (const LimitRow& row : kLimitRows)
      if (std::string(row.name) != "settings") home.Write(row.target, kOld);
    // A settings file the exit cannot write again under the limit.
    std::string ini = "[CONFIG]\r\nAutoSave=0\r\n[Kept]\r\n";
    for (int i = 0; ini.size() < 2 * kLimitBytes; ++i) ini += "Key" + std::to_string(i) + "=" + std::string(60, 'v') + "\r\n";
    home.Write("Jorvak.ini", ini);
    run_->ini = ini;
    home.Write("lines.dxf", ManyLines(5000));
    std::string nc;
    for (int i = 0; nc.size() < 2 * kLimitBytes; ++i) nc += "G01X" + std::to_string(i) + ".Y1.\r\n";
    home.Write("big.nc", nc);
    const auto save = [&](const std::string& target, const std::string& action) {
      return "answer yes\nfile " + (home / target).string() + "\naction " + action + "\n";
    };
    // The drawing is imported, and its backup named after it.
    const std::string script = "file " + home.File("lines.dxf") + "\naction DXFReadItem\n" + "file " +
                               home.File("big.nc") + "\naction NcOpenButton\n" +
                               save("OUT/a.jv1", "AcFileSaveAs") + save("OUT/a.qx7", "QX7SaveItem") +
                               save("OUT/a.dxf", "DXFWriteItem") + save("OUT/a.nc", "NcSaveAsButton") + "pdf " +
                               home.File("OUT/a.pdf") + "\npress PrintItem\naction AcPrint\n" +
                               "press MetaFileItem\n" + save("OUT/a.emf", "AcPrint") + "answer ok\nfile " +
                               home.File("SYMBOL/a") + "\ncommand 4080\ntype 100,100\ntype -1,-1\ntype 201,201\n" +
                               "answer ok\nfile " + home.File("TITLE/a") + "\ncommand 7170\naction CommDlgButton\n" +
                               "answer yes\naction ClipCopyButton\nclick 0 0\n" + EnoughCallsForABackup();
    home.Write("s.probe", script);
    run_->r = Probe("--log --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")),
                    std::string(kLocale) + "prlimit --fsize=" + std::to_string(kLimitBytes) + " ");
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static LimitRun* run_;
};
LimitRun* FileSizeLimit::run_ = nullptr;

TEST_P(FileSizeLimit, IsSaidAndLeavesTheOldFile) {
  const LimitRow& row = GetParam();
  const LimitRun& run = *run_;
  ASSERT_EQ(run.r.status, 0) << "the program ends as usual\n" << run.r.out.substr(0, 4000);
  const std::string expected = JapaneseText(row.textId), reason = std::strerror(EFBIG);
  bool said = false;
  for (std::size_t at = 0; !said && (at = run.r.out.find(expected, at)) != std::string::npos; at += expected.size()) {
    const std::size_t because = run.r.out.find(reason, at);
    said = because != std::string::npos && because - at < expected.size() + 600;
  }
  EXPECT_TRUE(said) << expected << " ... " << reason << "\n" << run.r.out.substr(0, 6000);
  const fs::path target = run.home / row.target;
  EXPECT_EQ(ReadAll(target), std::string(row.name) == "settings" ? run.ini : kOld) << "the old file stays";
  EXPECT_EQ(SavingLeftovers(target.parent_path()), std::vector<std::string>{}) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Roads, FileSizeLimit, testing::ValuesIn(kLimitRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- copies of a drawing keep its mode -----------------------------------------

// A drawing of mode 0600 had its backup copy written 0644 (the umask's) in
// the program folder, which every user may read. The backup and the work
// file of copied elements take the drawing's mode, and 0600 for a drawing
// of no file of its own.
struct CopyRow {
  const char* name;
  int drawingMode;  // 0: a new drawing, never saved
};

void PrintTo(const CopyRow& row, std::ostream* os) { *os << row.name; }

class CopyOfADrawing : public testing::TestWithParam<CopyRow> {};

TEST_P(CopyOfADrawing, TakesItsMode) {
  const CopyRow& row = GetParam();
  TempFolder temp("jv_probe_copy_mode");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nAutoSave=0\r\n");
  const fs::path drawing = temp.Path() / "plan.jv1";
  std::string open;
  if (row.drawingMode != 0) {
    temp.Write("first.probe", "command 2000\ntype 0,0\ntype 10,0\nfile " + drawing.string() + "\naction AcFileSaveAs\n");
    ASSERT_EQ(Probe("--home " + Shell(home.string()) + " " + Shell(temp.File("first.probe"))).status, 0);
    ASSERT_EQ(::chmod(drawing.c_str(), static_cast<mode_t>(row.drawingMode)), 0);
    open = "--open " + Shell(drawing.string()) + " ";
  }
  // A copy left from before, open to all, is replaced by a private one.
  temp.Write("home/WORP.DAT", "older");
  ASSERT_EQ(::chmod((home / "WORP.DAT").c_str(), 0644), 0);
  temp.Write("s.probe", "command 2000\ntype 0,5\ntype 10,5\nanswer yes\naction ClipCopyButton\nclick 0 0\n" +
                            EnoughCallsForABackup());
  const ProbeOutput r = Probe("--log " + open + "--home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const mode_t expected = row.drawingMode != 0 ? static_cast<mode_t>(row.drawingMode) : 0600;
  const fs::path backup = home / "DRAW" / "BACKUP" / (row.drawingMode != 0 ? "plan.jv1" : "NoName.jv1");
  ASSERT_TRUE(fs::is_regular_file(backup)) << r.out;
  EXPECT_EQ(ModeOf(backup), expected) << "the backup copy";
  EXPECT_NE(ReadAll(home / "WORP.DAT"), "older");
  EXPECT_EQ(ModeOf(home / "WORP.DAT"), expected) << "the work file";
  // The locks that hold the backup's name are the user's alone.
  for (const auto& e : fs::directory_iterator(home / "DRAW" / "BACKUP"))
    if (e.path().extension() == ".lock") EXPECT_EQ(ModeOf(e.path()), 0600u) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyOfADrawing,
                         testing::Values(CopyRow{"private_drawing", 0600}, CopyRow{"group_reads", 0640},
                                         CopyRow{"new_drawing", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- a settings file that cannot be read ---------------------------------------

// Jorvak.ini as a link loop ended every start on an exception of the file
// system (exit 134). One far past any real settings file's size (junk or
// zeros appended) was read whole by each of the seven settings objects of
// the start (9.9 s at 64 MB, no end at 1 GB) and then written back with the
// settings after the junk. Each is said once at the start, the program runs
// on its defaults, and the file is left as it stands at the exit.
enum class Unreadable { LinkLoop, LinkPair, TooLarge };

struct UnreadableRow {
  const char* name;
  Unreadable what;
  int error;
  std::uintmax_t size = 0;  // of a file too large
};

void PrintTo(const UnreadableRow& row, std::ostream* os) { *os << row.name; }

class UnreadableSettings : public testing::TestWithParam<UnreadableRow> {};

TEST_P(UnreadableSettings, AreSaidOnceAndLeftAlone) {
  const UnreadableRow& row = GetParam();
  TempFolder temp("jv_probe_settings_unreadable");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path ini = home / "Jorvak.ini";
  const fs::path to = row.what == Unreadable::LinkLoop ? "Jorvak.ini" : "other.ini";
  const std::string head = "[CONFIG]\r\nAutoSave=0\r\nGrid=5\r\n";
  if (row.what == Unreadable::TooLarge) {
    temp.Write("home/Jorvak.ini", head);
    fs::resize_file(ini, row.size);  // zeros, on disk only where written
  } else {
    fs::create_symlink(to, ini);
  }
  if (row.what == Unreadable::LinkPair) fs::create_symlink("Jorvak.ini", home / "other.ini");
  // A saved drawing: the exit has a history to write.
  temp.Write("s.probe", "command 2000\ntype 0,0\ntype 10,0\nfile " + temp.File("plan.jv1") + "\naction AcFileSaveAs\n");
  const ProbeOutput r =
      Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")), kLocale);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << "no box\n" << r.out;
  const std::string note = "note text=\"" + JapaneseText(0x0466) + "\n" + std::strerror(row.error) + "\"";
  EXPECT_EQ(probe_test::Occurrences(r.out, note), 1u) << note << "\n" << r.out;
  if (row.what == Unreadable::TooLarge) {
    EXPECT_EQ(fs::file_size(ini), row.size);
    std::string start(head.size(), '\0');
    std::ifstream(ini, std::ios::binary).read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(start, head);
  } else {
    EXPECT_TRUE(fs::is_symlink(ini));
    EXPECT_EQ(fs::read_symlink(ini), to);
  }
  EXPECT_EQ(SavingLeftovers(home), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSettings,
    testing::Values(UnreadableRow{"link_loop", Unreadable::LinkLoop, ELOOP},
                    UnreadableRow{"two_links_to_each_other", Unreadable::LinkPair, ELOOP},
                    UnreadableRow{"a_byte_past_the_bound", Unreadable::TooLarge, EFBIG, jv::kMostIniFileBytes + 1},
                    UnreadableRow{"a_gigabyte", Unreadable::TooLarge, EFBIG, std::uintmax_t(1) << 30}),
    [](const auto& i) { return std::string(i.param.name); });

// The start read the settings file once for each of its seven settings
// objects (eight with a drawing to open): it reads it once.
TEST(SettingsReads, TheStartReadsTheSettingsFileOnce) {
  TempFolder temp("jv_probe_settings_reads");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nAutoSave=0\r\nGrid=5\r\n[CAM]\r\nDiameter=6\r\n");
  temp.Write("line.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
  temp.Write("s.probe", "");
  for (const std::string& open : {std::string(), "--open " + Shell(temp.File("line.dxf")) + " "}) {
    const ProbeOutput r = Probe("--tell-settings-reads " + open + "--home " + Shell(home.string()) + " " +
                                Shell(temp.File("s.probe")));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(LinesStartingWith(r.out, "settings reads at start="),
              std::vector<std::string>{"settings reads at start=1"})
        << open << "\n" << r.out;
  }
}

// ---- the settings lock --------------------------------------------------------

// The lock of the settings turn was made 0644, and a lock needs only a read
// open: another user took it, and the user's program waited at its exit
// and lost its settings. The lock is the user's alone; one that another
// user holds anyway (opened while it was open to all) is said and not
// waited for, and the settings are saved.
constexpr uid_t kNobody = 65534;

TEST(SettingsLock, IsTheUsersAlone) {
  TempFolder temp("jv_probe_settings_lock");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  const fs::path lock = home / ".Jorvak.ini.lock";
  // One an earlier version made.
  temp.Write("home/.Jorvak.ini.lock", "");
  ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
  temp.Write("s.probe", "");
  const ProbeOutput r = Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ModeOf(lock), 0600u);
  EXPECT_TRUE(fs::is_regular_file(home / "Jorvak.ini"));
}

TEST(SettingsLock, HeldByAnotherUserCostsNothing) {
  JV_REQUIRE_ABILITY(::geteuid() == 0, "acting as another user (root)");
  TempFolder temp("jv_probe_settings_lock_other");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  const fs::path lock = home / ".Jorvak.ini.lock";
  temp.Write("home/.Jorvak.ini.lock", "");
  ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
  // Another user opens it for reading and holds it until told.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    ::close(done[1]);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(2);
    const int fd = ::open(lock.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(3);
    char c = 1;
    if (::write(ready[1], &c, 1) != 1) _exit(4);
    [[maybe_unused]] auto n = ::read(done[0], &c, 1);
    _exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the other user holds the lock";
  temp.Write("s.probe", "command 2000\ntype 0,0\ntype 10,0\nfile " + temp.File("plan.jv1") + "\naction AcFileSaveAs\n");
  const ProbeOutput r = Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")), "timeout 120 ");
  ::close(done[1]);
  ::close(ready[0]);
  int status = 0;
  ::waitpid(holder, &status, 0);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "wait ").size(), 0u) << "no wait for it\n" << r.out;
  EXPECT_NE(r.out.find("note text=\"" + JapaneseText(0x0467) + "\""), std::string::npos) << r.out;
  EXPECT_NE(ReadAll(home / "Jorvak.ini").find("plan.jv1"), std::string::npos) << "the history is saved";
}

// ---- the private folders of file dialogs ---------------------------------------

// A program killed with a file dialog open left its jorvak-dialog- folder
// in the temporary folder. The next start removes the user's own stale
// ones: those whose program is gone and whose lock nobody holds.
pid_t GonePid() {
  const pid_t pid = ::fork();
  if (pid == 0) _exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(DialogFolders, StaleOnesGoAtTheStart) {
  TempFolder temp("jv_probe_dialog_folders");
  const fs::path tmp = temp.Path() / "tmp";
  fs::create_directories(tmp);
  const pid_t gone = GonePid();
  const std::string stale = "jorvak-dialog-" + std::to_string(gone) + "-aB3dE6";
  const std::string alive = "jorvak-dialog-" + std::to_string(::getpid()) + "-aB3dE6";
  const std::string held = "jorvak-dialog-" + std::to_string(gone) + "-hELd00";
  const std::string other = "jorvak-dialog-noPid0";
  for (const std::string& name : {stale, alive, held, other}) fs::create_directories(tmp / name);
  // What a stale folder's link leads to stays.
  fs::create_directories(temp.Path() / "target");
  temp.Write("target/kept", "kept");
  fs::create_directory_symlink(temp.Path() / "target", tmp / stale / "folder");
  // A program of another pid namespace holds its lock.
  const int lock = ::open((tmp / held).c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  temp.Write("s.probe", "");
  const ProbeOutput r = Probe("--home " + Shell(probe_test::ProgramFolderWithTexts(temp).string()) + " " +
                                  Shell(temp.File("s.probe")),
                              "TMPDIR=" + Shell(tmp.string()) + " ");
  ::close(lock);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::exists(tmp / stale));
  EXPECT_TRUE(fs::is_directory(tmp / alive));
  EXPECT_TRUE(fs::is_directory(tmp / held));
  EXPECT_TRUE(fs::is_directory(tmp / other));
  EXPECT_EQ(ReadAll(temp.Path() / "target" / "kept"), "kept");
}

TEST(DialogFolders, OfAnotherUserStay) {
  JV_REQUIRE_ABILITY(::geteuid() == 0, "making another user's folder (root)");
  TempFolder temp("jv_probe_dialog_folders_other");
  const fs::path tmp = temp.Path() / "tmp";
  fs::create_directories(tmp);
  const std::string theirs = "jorvak-dialog-" + std::to_string(GonePid()) + "-tHeIr5";
  fs::create_directories(tmp / theirs);
  ASSERT_EQ(::chown((tmp / theirs).c_str(), kNobody, kNobody), 0);
  temp.Write("s.probe", "");
  const ProbeOutput r = Probe("--home " + Shell(probe_test::ProgramFolderWithTexts(temp).string()) + " " +
                                  Shell(temp.File("s.probe")),
                              "TMPDIR=" + Shell(tmp.string()) + " ");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_directory(tmp / theirs));
}

// ---- a line shorter than the store takes ----------------------------------------

// A line typed 0.0005 to 0.001 long was dropped without a note; each line
// command says why, as it does of a line of no length, and stays at its
// step. A rectangle with such a side (or one of no width) is made of its
// other sides, as before, and now says which it left out. An ellipse or a
// curve exploded into pieces that short lost them, or vanished whole: the
// pieces are joined to the next, and it is said.
struct ShortLineRow {
  const char* name;
  const char* script;
  int textId;
  std::size_t made = 0;  // elements in the dump, deleted ones too
};

void PrintTo(const ShortLineRow& row, std::ostream* os) { *os << row.name; }

class ShortLine : public testing::TestWithParam<ShortLineRow> {};

TEST_P(ShortLine, IsRefusedWithItsReason) {
  const ShortLineRow& row = GetParam();
  const ProbeOutput r = probe_test::ProbeScript(row.script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), row.made) << r.out;
  EXPECT_NE(r.out.find(JapaneseText(row.textId)), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShortLine,
    testing::Values(ShortLineRow{"two_points_0_0007", "command 2000\ntype 0,0\ntype 0.0007,0\n", 0x0444},
                    ShortLineRow{"two_points_0_0005", "command 2000\ntype 5,5\ntype 5,5.0005\n", 0x0444},
                    ShortLineRow{"chain_0_0009", "command 2020\ntype 0,0\ntype 0.0009,0\n", 0x0444},
                    ShortLineRow{"two_points_0_00005", "command 2000\ntype 0,0\ntype 0.00005,0\n", 0x0440},
                    ShortLineRow{"rectangle_10_by_0_0005", "command 2030\ntype 0,0\ntype 10,0.0005\n", 0x0445, 2},
                    ShortLineRow{"rectangle_of_no_width", "command 2030\ntype 3,1\ntype 3,11\n", 0x0445, 2},
                    // 360 pieces of 0.00009: 30 lines and the ellipse
                    ShortLineRow{"ellipse_0_01_in_360",
                                 "command 3060\ntype 100,100\ntype 0.01\ntype 0.01\ntype 0\n"
                                 "command 3080\nclick 100.005 100\ntype 360\n",
                                 0x0446, 31},
                    // the span of 0.0005 joins the line before it: 20 lines and the curve
                    ShortLineRow{"curve_span_0_0005",
                                 "command 2130\ntype 0,0\ntype 10,0\ntype 10.0005,0.0002\ntype 20,5\nkey End\n"
                                 "command 2160\nclick 10 0\ntype 10\n",
                                 0x0446, 21}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace system_limits
