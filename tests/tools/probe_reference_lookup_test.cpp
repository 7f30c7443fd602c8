// Drawings that place another drawing by reference, named in Japanese or
// with accents, read on every road that reads a DXF. The engine's roads
// (File > Open, the start-up read, the DWG-read item) looked the name up
// by the bytes the drawing gives, so that a file named in UTF-8 on this
// system was not found, and turned every 0x5C into a folder separator,
// splitting "ソ" (83 5C) and "表" (95 5C); the DXF-read item, which follows
// no reference, left every one out without a word.
//
// The referenced drawing holds a circle r 20 and a line through its
// centre; the referring one places it at (100, 100) beside a line of its
// own, as ezdxf reads them (paths/references/ of the shared cases).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_reference_lookup {

namespace fs = std::filesystem;
using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// The drawing placed by reference.
std::string Referenced() {
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n20\n"
         "0\nLINE\n8\n0\n10\n-20\n20\n0\n30\n0\n11\n20\n21\n0\n31\n0\n"
         "0\nENDSEC\n0\nEOF\n";
}

// A drawing of the version and code page that refers to `path` (the bytes
// the file gives) by the block XR1 (flags 4 and 16, as the shared cases),
// placed at (100, 100) beside a line.
std::string Referring(const std::string& version, const std::string& codePage, const std::string& path) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$DWGCODEPAGE\n3\n" + codePage +
         "\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n8\n0\n2\nXR1\n70\n20\n10\n0\n20\n0\n30\n0\n3\nXR1\n1\n" + path + "\n0\nENDBLK\n8\n0\n"
         "0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n8\n0\n2\nXR1\n10\n100\n20\n100\n30\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
         "0\nENDSEC\n0\nEOF\n";
}

const std::string kSofutoCp932 = "\x83\x5C\x83\x74\x83\x67\x95\x5C.dxf";  // ソフト表.dxf
const std::string kBuhinCp932 = "\x95\x94\x95\x69";                      // 部品

struct ReferenceRow {
  const char* name;
  const char* sharedCase;    // the referring drawing of the shared cases, else written here
  std::string written;       // the referring drawing
  std::string onDisk;        // the referenced drawing's file, as the folder names it
  std::string shown;         // the reference in a message, UTF-8 as the log shows it
  bool found = true;         // by the engine's roads
};
void PrintTo(const ReferenceRow& row, std::ostream* os) { *os << row.name; }

const ReferenceRow kRows[] = {
    // The three drawings that showed the fault.
    {"shared_r2010_utf8", "paths/references/main_utf8_shikichi.dxf", "", "敷地.dxf", "敷地.dxf"},
    {"shared_r2000_932", "paths/references/main_932_sofuto.dxf", "", "ソフト表.dxf", "ソフト表.dxf"},
    {"shared_r2000_1252", "paths/references/main_1252_piece.dxf", "", "pièce.dxf", "pi?ce.dxf"},
    // Both characters end in 0x5C, and a real backslash parts the folder.
    {"cp932_in_a_folder", nullptr, Referring("AC1015", "ANSI_932", kBuhinCp932 + "\\" + kSofutoCp932),
     "部品/ソフト表.dxf", "部品\\\\ソフト表.dxf"},
    // A folder unpacked from an archive made on Japanese Windows keeps the
    // names' own bytes: found by them once the UTF-8 spelling is not there.
    {"cp932_bytes_on_disk", nullptr, Referring("AC1015", "ANSI_932", kSofutoCp932), kSofutoCp932, "ソフト表.dxf"},
    // Matched without case, in a folder named in UTF-8.
    {"utf8_folder_other_case", nullptr, Referring("AC1024", "ANSI_1252", "Plans\\敷地.DXF"), "plans/敷地.dxf",
     "Plans\\\\敷地.DXF"},
    // Outside the drawing's folder is never reached, whatever the spelling.
    {"utf8_up_a_folder", nullptr, Referring("AC1024", "ANSI_1252", "..\\敷地.dxf"), "../敷地.dxf", "..\\\\敷地.dxf",
     false},
};

class ReferenceLookup : public testing::TestWithParam<std::tuple<ReferenceRow, WayRow>> {};

TEST_P(ReferenceLookup, IsFoundByTheNameTheFolderGivesIt) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_reference_lookup");
  const fs::path drawings = temp.Path() / "drawings";
  fs::create_directories(drawings);
  const fs::path main = drawings / "main.dxf";
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(main, row.sharedCase, row.written), "shared cases");
  const fs::path referenced = drawings / row.onDisk;
  fs::create_directories(referenced.parent_path());
  std::ofstream(referenced, std::ios::binary) << Referenced();
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, main.string());
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);

  // The DXF-read item follows no reference: it says so, naming it.
  const bool placed = row.found && way.way != Way::DxfReadItem;
  std::multiset<std::string> want = {probe_shapes::LineShape(0, 0, 10, 0)};
  if (placed) want.insert({"circle 100.000,100.000 r20.000", probe_shapes::LineShape(80, 100, 120, 100)});
  EXPECT_EQ(Shapes(r.out), want) << Listed(Shapes(r.out));
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  if (placed) {
    EXPECT_TRUE(messages.empty()) << messages[0];
    return;
  }
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  const int said =
      way.way == Way::DxfReadItem ? jv::read_text::kReferenceNotFollowed : jv::read_text::kReferenceUnread;
  EXPECT_NE(r.out.find("text=\"" + row.shown + "\n" + Text(said) + "\""), std::string::npos) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, ReferenceLookup,
                         testing::Combine(testing::ValuesIn(kRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_reference_lookup
