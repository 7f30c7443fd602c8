// What a save leaves alone, on every save road. A link to a device or a
// named pipe was followed and a plain file renamed over what it led to (as
// root, a settings file linked to /dev/zero replaced the machine's
// /dev/zero; linked to /dev/null, it brought a box at every exit), and a
// drawing of mode 0444 was replaced without a word, keeping its mode. Each
// is refused now, saying what stands there; Save offers Save As for a
// read-only drawing or NC program; the settings file is left alone, said
// once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace saves_left_alone {
namespace {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

constexpr const char* kDrawing = "command 2000\ntype 10,10\ntype 20,10\n";

using probe_test::ReadAll;

// What stands at the end of the name; the text id of what the save says it is.
enum class Stands { NamedPipe, Device, ReadOnly };

int ReasonId(Stands s) { return s == Stands::NamedPipe ? 0x0460 : s == Stands::Device ? 0x0461 : 0x0463; }

// Makes it at `p`; false where this machine does not let it. The device is
// a null device of the test's own: a save that followed a link to the
// machine's would replace it.
bool MakeAt(Stands what, const fs::path& p) {
  switch (what) {
    case Stands::NamedPipe: return ::mkfifo(p.c_str(), 0644) == 0;
    case Stands::Device: return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    case Stands::ReadOnly:
      std::ofstream(p, std::ios::binary) << "older";
      return ::chmod(p.c_str(), 0444) == 0;
  }
  return false;
}

// The file as it stood: the same file, its kind and mode, and for a file,
// its bytes.
struct Seen {
  ino_t inode = 0;
  mode_t mode = 0;
  std::string bytes;
  bool operator==(const Seen&) const = default;
};

Seen Look(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  Seen s{st.st_ino, st.st_mode, ""};
  if (S_ISREG(st.st_mode)) s.bytes = ReadAll(p);
  return s;
}

// ---- the save roads ------------------------------------------------------------

enum class Road { SaveAs, Qx7, Dxf, NcSaveAs, Symbol };

struct Row {
  const char* name;
  Road road;
  Stands what;
  bool throughALink;  // the chosen name is a link to it
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// The chosen name, in OUT, with the road's extension.
const char* Chosen(Road road) {
  switch (road) {
    case Road::SaveAs: return "a.jv1";
    case Road::Qx7: return "a.qx7";
    case Road::Dxf: return "a.dxf";
    case Road::NcSaveAs: return "a.nc";
    case Road::Symbol: return "SYMBOL/a.jvs";
  }
  return "";
}

// The lines that save under the file queued before them; the road's own
// words of a failed save.
std::string SaveLines(Road road) {
  switch (road) {
    case Road::SaveAs: return "action AcFileSaveAs\n";
    case Road::Qx7: return "action QX7SaveItem\n";
    case Road::Dxf: return "action DXFWriteItem\n";
    case Road::NcSaveAs: return "edit G00X10.Y10.\naction NcSaveAsButton\n";
    case Road::Symbol: return "command 4080\ntype 10,10\ntype 5,5\ntype 30,30\nkey Escape\n";
  }
  return "";
}

int RoadTextId(Road road) {
  switch (road) {
    case Road::SaveAs:
    case Road::Qx7: return 0x0382;
    case Road::Dxf: return 0x0313;
    case Road::NcSaveAs: return 0xB305;
    case Road::Symbol: return 0x4089;
  }
  return 0;
}

class SaveLeftAlone : public testing::TestWithParam<Row> {};

TEST_P(SaveLeftAlone, IsRefusedSayingWhatStandsThere) {
  const Row& row = GetParam();
  TempFolder temp("jv_probe_left_alone");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path out = temp.Path() / "OUT";
  fs::create_directories(out / "SYMBOL");
  const fs::path chosen = out / Chosen(row.road);
  const fs::path thing = row.throughALink ? out / "thing" : chosen;
  JV_REQUIRE_ABILITY(MakeAt(row.what, thing), "making what the row puts at the name (a device needs CAP_MKNOD)");
  if (row.throughALink) fs::create_symlink(thing, chosen);
  const Seen before = Look(thing);
  // Yes to the question whether to replace what is there (the symbol's box
  // offers OK).
  temp.Write("s.probe", std::string(kDrawing) + (row.road == Road::Symbol ? "answer ok" : "answer yes") + "\nfile " +
                            chosen.string() + "\n" + SaveLines(row.road));
  const ProbeOutput r = Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string road = JapaneseText(RoadTextId(row.road)), reason = JapaneseText(ReasonId(row.what));
  const std::size_t at = r.out.find(road);
  ASSERT_NE(at, std::string::npos) << road << "\n" << r.out;
  EXPECT_NE(r.out.find(reason, at), std::string::npos) << reason << "\n" << r.out;
  EXPECT_TRUE(Look(thing) == before) << "what stands there stays";
  if (row.throughALink) {
    EXPECT_TRUE(fs::is_symlink(chosen));
  }
  // Nothing beside it: no temporary file, no file of another name.
  std::vector<std::string> names, expected = {chosen.filename().string()};
  if (thing.parent_path() == chosen.parent_path() && thing != chosen) expected.push_back(thing.filename().string());
  if (chosen.parent_path() == out) expected.push_back("SYMBOL");
  for (const auto& e : fs::directory_iterator(chosen.parent_path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected) << r.out;
}

const Row kRows[] = {
    {"save_as_link_to_a_pipe", Road::SaveAs, Stands::NamedPipe, true},
    {"save_as_link_to_a_device", Road::SaveAs, Stands::Device, true},
    {"save_as_over_a_read_only_drawing", Road::SaveAs, Stands::ReadOnly, false},
    {"qx7_link_to_a_device", Road::Qx7, Stands::Device, true},
    {"qx7_over_a_read_only_file", Road::Qx7, Stands::ReadOnly, false},
    {"dxf_link_to_a_pipe", Road::Dxf, Stands::NamedPipe, true},
    {"dxf_over_a_pipe", Road::Dxf, Stands::NamedPipe, false},
    {"dxf_link_to_a_read_only_file", Road::Dxf, Stands::ReadOnly, true},
    {"nc_link_to_a_device", Road::NcSaveAs, Stands::Device, true},
    {"nc_over_a_read_only_program", Road::NcSaveAs, Stands::ReadOnly, false},
    {"symbol_link_to_a_pipe", Road::Symbol, Stands::NamedPipe, true},
    {"symbol_over_a_read_only_symbol", Road::Symbol, Stands::ReadOnly, false},
};

INSTANTIATE_TEST_SUITE_P(Roads, SaveLeftAlone, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Save over a read-only file ------------------------------------------------

// The drawing opened from a file made read-only, or the NC program: Save
// says so and offers Save As, as editors do. No keeps the file and the
// changes; Yes saves under the name chosen.
struct SaveRow {
  const char* name;
  bool nc;      // the NC editor's Save, else the drawing's
  bool saveAs;  // the answer to the offer
};

void PrintTo(const SaveRow& r, std::ostream* os) { *os << r.name; }

class SaveOverReadOnly : public testing::TestWithParam<SaveRow> {};

TEST_P(SaveOverReadOnly, OffersSaveAsAndLeavesTheFile) {
  const SaveRow& row = GetParam();
  TempFolder temp("jv_probe_save_read_only");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path file = temp.Path() / (row.nc ? "prog.nc" : "plan.jv1");
  const fs::path other = temp.Path() / (row.nc ? "other.nc" : "other.jv1");
  std::string open;
  if (row.nc) {
    temp.Write("prog.nc", "G00X0.Y0.\r\n");
    open = "file " + file.string() + "\naction NcOpenButton\nedit Z5.\n";
  } else {
    temp.Write("first.probe", std::string(kDrawing) + "file " + file.string() + "\naction AcFileSaveAs\n");
    ASSERT_EQ(Probe("--home " + Shell(home.string()) + " " + Shell(temp.File("first.probe"))).status, 0);
    open = "command 3000\ntype 15,15\ntype 2\n";
  }
  ASSERT_TRUE(fs::is_regular_file(file));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const Seen before = Look(file);
  temp.Write("s.probe", open + (row.saveAs ? "answer yes\nfile " + other.string() + "\n" : "answer no\n") +
                            (row.nc ? "action NcSaveButton\n" : "action AcFileSave\n"));
  const std::string start = row.nc ? "" : "--open " + Shell(file.string()) + " ";
  const ProbeOutput r =
      Probe("--log --dump --home " + Shell(home.string()) + " " + start + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(LinesStartingWith(r.out, "message ").size(), 1u) << "the offer alone\n" << r.out;
  EXPECT_NE(r.out.find("text=\"" + file.string() + "\n" + JapaneseText(0x0464) + "\" buttons=yes,no"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(Look(file) == before) << "the read-only file stays";
  EXPECT_EQ(fs::exists(other), row.saveAs);
  // Save As proposes a free name beside the read-only file, not the file
  // itself, which it would ask to replace and then refuse.
  const std::vector<std::string> dialogs = LinesStartingWith(r.out, "save-dialog ");
  ASSERT_EQ(dialogs.size(), row.saveAs ? 1u : 0u) << r.out;
  if (row.saveAs) {
    const std::string proposed = probe_test::DumpField(dialogs.front(), "name");
    const std::string free = (temp.Path() / (row.nc ? "prog-2.nc" : "plan-2.jv1")).string();
    EXPECT_TRUE(proposed == free || proposed == fs::path(free).filename().string()) << dialogs.front();
  }
  if (!row.nc) {
    const std::vector<std::string> window = LinesStartingWith(r.out, "window ");
    ASSERT_EQ(window.size(), 1u) << r.out;
    // Saved under the other name, the drawing is that file's.
    EXPECT_NE(window[0].find(row.saveAs ? other.string() : file.string()), std::string::npos) << window[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveOverReadOnly,
                         testing::Values(SaveRow{"drawing_declined", false, false},
                                         SaveRow{"drawing_saved_as_another", false, true},
                                         SaveRow{"nc_program_declined", true, false},
                                         SaveRow{"nc_program_saved_as_another", true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the settings file ----------------------------------------------------------

// A settings file made read-only, or linked to what is no file (a null
// device, a pipe): the exit leaves it as it stands, and the run says so
// once, without a box.
struct SettingsRow {
  const char* name;
  Stands what;
  bool throughALink;
};

void PrintTo(const SettingsRow& r, std::ostream* os) { *os << r.name; }

class SettingsLeftAlone : public testing::TestWithParam<SettingsRow> {};

TEST_P(SettingsLeftAlone, IsSaidOnceWithoutABox) {
  const SettingsRow& row = GetParam();
  TempFolder temp("jv_probe_settings_left_alone");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path ini = home / "Jorvak.ini";
  const fs::path thing = row.throughALink ? temp.Path() / "thing" : ini;
  JV_REQUIRE_ABILITY(MakeAt(row.what, thing), "making what the row puts at the name (a device needs CAP_MKNOD)");
  if (row.throughALink) fs::create_symlink(thing, ini);
  const Seen before = Look(thing);
  // A drawing saved (again in the second run, which counts its question
  // apart): the history the exit writes changes.
  temp.Write("s.probe",
             std::string(kDrawing) + "answer yes\nfile " + temp.File("plan.jv1") + "\naction AcFileSaveAs\n");
  for (int run = 0; run < 2; ++run) {
    const ProbeOutput r = Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), run == 0 ? 0u : 1u) << "no box\n" << r.out;
    const std::string said = JapaneseText(0x0465) + "\n" + JapaneseText(ReasonId(row.what));
    const std::string note = "note text=\"" + said + "\"";
    EXPECT_EQ(probe_test::Occurrences(r.out, note), 1u) << note << "\n" << r.out;
    EXPECT_TRUE(Look(thing) == before) << "the settings file stays";
    EXPECT_EQ(fs::is_symlink(ini), row.throughALink);
  }
}

const SettingsRow kSettingsRows[] = {
    {"read_only", Stands::ReadOnly, false},
    {"link_to_a_null_device", Stands::Device, true},
    {"link_to_a_pipe", Stands::NamedPipe, true},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsLeftAlone, testing::ValuesIn(kSettingsRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace saves_left_alone
