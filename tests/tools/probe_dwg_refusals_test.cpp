// DWG files the engine does not read, refused on every road that reads a
// DWG (File > Open, the start-up read, the DWG-read item) in the user's
// language, with the file's version: AutoCAD 2007 and later, versions
// before AC1003, and password-protected ones. The refusals were shown in
// the engine's English ("Unsupported new DWG version ID: ...") in the
// Japanese interface. The open drawing stays.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dwg_refusals {

using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

constexpr int kVersionRefused = 0x03B1;
constexpr int kPasswordRefused = 0x03B2;

// A file's start as the version and the header say it; the rest zeros.
std::string DwgStart(const std::string& version, bool password) {
  std::string bytes = version + std::string(0x100, '\0');
  if (password) bytes[0x18] = '\x01';  // the security flags' low byte
  return bytes;
}

struct RefusalRow {
  const char* name;
  std::string bytes;
  int text;
  const char* version;  // shown after the text; "" for none
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

const RefusalRow kRows[] = {
    {"newer_than_read", DwgStart("AC1021", false), kVersionRefused, "AC1021"},
    {"older_than_read", DwgStart("AC1001", false), kVersionRefused, "AC1001"},
    {"password_protected", DwgStart("AC1018", true), kPasswordRefused, ""},
};

enum class DwgRoad { Open, Start, ReadItem };
constexpr DwgRoad kRoads[] = {DwgRoad::Open, DwgRoad::Start, DwgRoad::ReadItem};
const char* NameOf(DwgRoad r) { return r == DwgRoad::Open ? "open" : r == DwgRoad::Start ? "start" : "dwg_read_item"; }

class DwgRefusals : public testing::TestWithParam<RefusalRow> {};

TEST_P(DwgRefusals, AreSaidInTheUsersLanguageWithTheVersion) {
  const RefusalRow& row = GetParam();
  TempFolder temp("jv_probe_dwg_refusals");
  temp.Write("refused.dwg", row.bytes);
  const std::string file = temp.File("refused.dwg");
  const OpenDrawing open(temp);
  for (const DwgRoad road : kRoads) {
    SCOPED_TRACE(NameOf(road));
    const ProbeOutput r = road == DwgRoad::Start   ? Probe("--open " + Shell(file) + " --dump --log")
                          : road == DwgRoad::Open ? open.Read(file, Road::Open)
                                                  : open.Read(file, Road::DwgReadItem);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const auto messages = LinesStartingWith(r.out, "message ");
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(r.out.find("text=\"" + file + "\n" + Text(row.text) + row.version + "\""), std::string::npos)
        << r.out.substr(0, 3000);
    EXPECT_EQ(r.out.find("Unsupported"), std::string::npos);
    EXPECT_EQ(r.out.find("Encrypted"), std::string::npos);
    if (road != DwgRoad::Start) open.ExpectKept(r);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgRefusals, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_dwg_refusals
