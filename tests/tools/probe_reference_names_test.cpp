// A referenced drawing that cannot be read is named in its message by what
// of its name, as the file gives it, reads as text: control bytes and bytes
// no character starts with stay out of the box, on both roads of the CAD
// engine.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace reference_names {

using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::Text;
using probe_test::ProbeOutput;

using jv::read_text::kReferenceUnread;

struct NameRow {
  const char* name;
  std::string written;  // the reference's name in the file
  std::string shown;    // in the message, UTF-8 as the log shows it
};

void PrintTo(const NameRow& Row, std::ostream* Out) { *Out << Row.name; }

const NameRow kNames[] = {
    {"plain", "part.dwg", "part.dwg"},
    // an old file's name in its own code page
    {"cp932", "\x90\x7D\x96\xCA" ".dwg", "図面.dwg"},
    {"control_bytes", "\x01\x07" "pa\x1Brt\x7F" ".dwg", "part.dwg"},
    {"stray_bytes", "\xFF\xFE\x80" "part\xA0" ".dwg", "part.dwg"},
    {"cut_character", "part.dwg\x82", "part.dwg"},
};

class ReferenceName : public testing::TestWithParam<NameRow> {};

TEST_P(ReferenceName, ShowsWhatReadsAsText) {
  TempFolder temp("jv_probe_reference_name");
  const NameRow& row = GetParam();
  temp.Write("referring.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nREF\n70\n4\n1\n" + row.written +
                                  "\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nREF\n10\n100\n20\n0\n"
                                  "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
  const OpenDrawing open(temp);
  for (const Road road : {Road::Open, Road::DwgReadItem}) {
    SCOPED_TRACE(road == Road::Open ? "File open" : "DWG-read item");
    const ProbeOutput r = open.Read(temp.File("referring.dxf"), road);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("text=\"" + row.shown + "\n" + Text(kReferenceUnread)), std::string::npos)
        << r.out.substr(0, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(ProbeImport, ReferenceName, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameRow>& i) { return std::string(i.param.name); });

}  // namespace reference_names
