// A name to open that is no regular file, on every road that opens one by
// name. A named pipe pipe.dxf hung File > Open and the start-up read for
// ever, a folder dir.dxf was refused for lack of memory, a link zero.dxf to
// /dev/zero was read to 16.8 GB before that message. Each is refused at
// once, the box naming what it is (the file dialog, which stays open, where
// the name was chosen in one), and the open drawing stays.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace no_regular_file {
namespace {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

enum class Kind { NamedPipe, Folder, Device, Socket };

// Makes the name; the text id of what the box says it is.
int Make(Kind kind, const fs::path& p) {
  switch (kind) {
    case Kind::NamedPipe:
      EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
      return 0x03CD;
    case Kind::Folder:
      fs::create_directory(p);
      return 0x03CC;
    case Kind::Device:
      fs::create_symlink("/dev/zero", p);
      return 0x03CE;
    case Kind::Socket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un at{};
      at.sun_family = AF_UNIX;
      EXPECT_LT(p.string().size(), sizeof at.sun_path);
      std::strncpy(at.sun_path, p.c_str(), sizeof at.sun_path - 1);
      EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
      ::close(fd);
      return 0x03CF;
    }
  }
  return 0;
}

enum class Road { Start, FileOpen, History, DxfItem, DwgItem, JwwItem, NcOpen, Symbol, SymbolTyped };

struct Row {
  const char* name;
  Kind kind;
  Road road;
  const char* file;  // the name, in the test's folder
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// The script that opens `file` on the road; the start and the history open
// it without a script line of their own. The read items ask about the
// drawing before their dialog: the answer lets them go on.
std::string OpeningLines(Road road, const std::string& file) {
  switch (road) {
    case Road::Start: return "";
    case Road::FileOpen: return "file " + file + "\naction AcFileOpen\n";
    case Road::History: return "action MRUItem1\n";
    case Road::DxfItem: return "answer ok\nfile " + file + "\naction DXFReadItem\n";
    case Road::DwgItem: return "answer ok\nfile " + file + "\naction DWGReadItem\n";
    case Road::JwwItem: return "answer ok\nfile " + file + "\naction JWWReadItem\n";
    case Road::NcOpen: return "file " + file + "\naction NcOpenButton\n";
    case Road::Symbol: return "file " + file + "\ncommand 4000\naction CommDlgButton\n";
    // its name typed, the file in the symbol folder
    case Road::SymbolTyped: return "command 4000\ntype " + fs::path(file).stem().string() + "\n";
  }
  return "";
}

// The roads whose file dialog refuses the name itself.
bool ChosenInADialog(Road road) {
  return road != Road::Start && road != Road::History && road != Road::SymbolTyped;
}

class NoRegularFile : public testing::TestWithParam<Row> {};

TEST_P(NoRegularFile, IsRefusedAtOnceNamingWhatItIs) {
  const Row& row = GetParam();
  TempFolder temp("jv_probe_no_file");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path file = (row.road == Road::SymbolTyped ? home / "SYMBOL" : temp.Path()) / row.file;
  fs::create_directories(file.parent_path());
  const int textId = Make(row.kind, file);
  if (row.road == Road::History) temp.Write("home/Jorvak.ini", "[FileHistory]\r\nFile1=" + file.string() + "\r\n");
  // A line drawn first: the open drawing stays as it was.
  temp.Write("s.probe", "command 2000\ntype 0,0\ntype 10,0\nkey Escape\n" + OpeningLines(row.road, file.string()));
  const std::string start = row.road == Road::Start ? "--open " + Shell(file.string()) + " " : "";
  const ProbeOutput r =
      Probe("--log --dump --home " + Shell(home.string()) + " " + start + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  std::erase_if(messages, [](const std::string& m) { return m.find(" buttons=") != std::string::npos; });
  if (ChosenInADialog(row.road)) {
    // Refused inside the dialog, which stays open for another name: no box
    // comes up after it to take the keys typed next.
    EXPECT_TRUE(messages.empty()) << r.out;
    const std::string said = "note text=\"" + file.string() + " " + JapaneseText(textId) + "\"";
    EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    const std::vector<std::string> dialog = LinesStartingWith(r.out, "open-dialog ");
    ASSERT_EQ(dialog.size(), 2u) << r.out;
    EXPECT_NE(dialog[0].find(" -> \"" + file.string() + "\""), std::string::npos) << dialog[0];
    EXPECT_NE(dialog[1].find(" -> cancel"), std::string::npos) << dialog[1];
  } else {
    const std::string said = "message caption=\"" + JapaneseText(0x0300) + "\" text=\"" + file.string() + "\n" +
                             JapaneseText(textId) + "\" -> ok";
    EXPECT_EQ(messages.size(), 1u) << "the refusal alone\n" << r.out;
    EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
  }
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << "the line stays\n" << r.out;
}

const Row kRows[] = {
    {"pipe_at_the_start", Kind::NamedPipe, Road::Start, "pipe.dxf"},
    {"pipe_dwg_at_the_start", Kind::NamedPipe, Road::Start, "pipe.dwg"},
    {"pipe_native_at_the_start", Kind::NamedPipe, Road::Start, "pipe.jv1"},
    {"folder_at_the_start", Kind::Folder, Road::Start, "dir.dxf"},
    {"device_at_the_start", Kind::Device, Road::Start, "zero.dxf"},
    {"socket_at_the_start", Kind::Socket, Road::Start, "sock.dxf"},
    {"pipe_by_file_open", Kind::NamedPipe, Road::FileOpen, "pipe.dxf"},
    {"pipe_jww_by_file_open", Kind::NamedPipe, Road::FileOpen, "pipe.jww"},
    {"folder_by_file_open", Kind::Folder, Road::FileOpen, "dir.dxf"},
    {"device_dwg_by_file_open", Kind::Device, Road::FileOpen, "zero.dwg"},
    {"socket_by_file_open", Kind::Socket, Road::FileOpen, "sock.jv1"},
    {"pipe_from_the_history", Kind::NamedPipe, Road::History, "pipe.dxf"},
    {"device_from_the_history", Kind::Device, Road::History, "zero.qx7"},
    {"pipe_by_the_dxf_item", Kind::NamedPipe, Road::DxfItem, "pipe.dxf"},
    {"device_by_the_dxf_item", Kind::Device, Road::DxfItem, "zero.dxf"},
    {"folder_by_the_dxf_item", Kind::Folder, Road::DxfItem, "dir.dxf"},
    {"pipe_by_the_dwg_item", Kind::NamedPipe, Road::DwgItem, "pipe.dwg"},
    {"device_by_the_dwg_item", Kind::Device, Road::DwgItem, "zero.dwg"},
    {"pipe_by_the_jww_item", Kind::NamedPipe, Road::JwwItem, "pipe.jww"},
    {"folder_by_the_jww_item", Kind::Folder, Road::JwwItem, "dir.jww"},
    {"pipe_by_nc_open", Kind::NamedPipe, Road::NcOpen, "pipe.nc"},
    {"device_by_nc_open", Kind::Device, Road::NcOpen, "zero.nc"},
    {"folder_by_nc_open", Kind::Folder, Road::NcOpen, "dir.nc"},
    {"pipe_as_a_symbol", Kind::NamedPipe, Road::Symbol, "pipe.jvs"},
    {"folder_as_a_symbol", Kind::Folder, Road::Symbol, "dir.jvs"},
    {"pipe_typed_as_a_symbol", Kind::NamedPipe, Road::SymbolTyped, "pipe.jvs"},
    {"device_typed_as_a_symbol", Kind::Device, Road::SymbolTyped, "zero.jvs"},
};

INSTANTIATE_TEST_SUITE_P(Roads, NoRegularFile, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A later start hands the name to the running program, which refuses it as
// its own File > Open does; the later start ends, leaving it to that box.
TEST(HandedNoRegularFile, IsRefusedByTheRunningProgram) {
  TempFolder temp("jv_probe_handed_no_file");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path file = temp.Path() / "pipe.dxf";
  const int textId = Make(Kind::NamedPipe, file);
  temp.Write("s.probe", "command 2000\ntype 0,0\ntype 10,0\nkey Escape\nserve 1\n");
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
  probe_test::Process running(
      {JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(), temp.File("s.probe")}, env);
  ASSERT_TRUE(running.WaitForLine("serving")) << running.out;
  probe_test::Process later({JORVAK_PROGRAM, file.string()}, env);
  EXPECT_EQ(later.Wait(), 0) << later.out;
  EXPECT_EQ(running.Wait(), 0) << running.out;
  EXPECT_NE(running.out.find("message caption=\"" + JapaneseText(0x0300) + "\" text=\"" + file.string() + "\n" +
                             JapaneseText(textId) + "\" -> ok"),
            std::string::npos)
      << running.out;
  EXPECT_EQ(LinesStartingWith(running.out, "element ").size(), 1u) << "the line stays\n" << running.out;
}

// A drawing that references a name of no regular file: the reference is
// left out at once and said by its name, and the drawing reads. Its read
// waited on the pipe for ever, and read the device until memory ran out.
struct ReferenceRow {
  const char* name;
  Kind kind;
  const char* file;
};

void PrintTo(const ReferenceRow& r, std::ostream* os) { *os << r.name; }

class ReferenceOfNoRegularFile : public testing::TestWithParam<ReferenceRow> {};

TEST_P(ReferenceOfNoRegularFile, IsLeftOutAndSaid) {
  const ReferenceRow& row = GetParam();
  TempFolder temp("jv_probe_reference_no_file");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  Make(row.kind, temp.Path() / row.file);
  temp.Write("main.dxf", std::string("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nREF\n70\n4\n1\n") + row.file +
                             "\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nREF\n10\n100\n20\n0\n"
                             "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
  temp.Write("s.probe", "file " + temp.File("main.dxf") + "\naction AcFileOpen\n");
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << "the drawing's own line\n" << r.out;
  EXPECT_NE(r.out.find(std::string("\" text=\"") + row.file + "\n" + JapaneseText(0x0329)), std::string::npos)
      << r.out;
}

const ReferenceRow kReferenceRows[] = {
    {"named_pipe", Kind::NamedPipe, "pipe.dxf"},
    {"link_to_dev_zero", Kind::Device, "zero.dxf"},
    {"folder", Kind::Folder, "dir.dxf"},
};

INSTANTIATE_TEST_SUITE_P(References, ReferenceOfNoRegularFile, testing::ValuesIn(kReferenceRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace no_regular_file
