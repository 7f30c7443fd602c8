// A drawing of pages exported as QX7 comes back whole on every road that
// reads a QX7: File > Open, the export read back in the same run, a start
// with the file and the file history. three_pages.jv1 of the cases (three
// pages, four elements) came back as one page with one element, unsaid.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_qx7_pages {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The pages, layers and elements of a dump, line by line.
std::vector<std::string> Drawn(const std::string& out) {
  std::vector<std::string> lines;
  for (const char* kind : {"page ", "layer ", "element "})
    for (const std::string& line : LinesStartingWith(out, kind)) lines.push_back(line);
  return lines;
}

struct RoadRow {
  const char* name;
  // The probe's options and script; @JV1 and @QX7 stand for the original
  // and the export written before, @NEW for a file the road writes.
  const char* options;
  const char* script;
};

void PrintTo(const RoadRow& row, std::ostream* os) { *os << row.name; }

const RoadRow kRoads[] = {
    {"file_open", "--open @JV1", "file @QX7\naction AcFileOpen\n"},
    // The export itself, then its file opened in the same run.
    {"export_read_back", "--open @JV1", "file @NEW\naction QX7SaveItem\nfile @NEW\naction AcFileOpen\n"},
    {"start", "--open @QX7", ""},
    {"history", "--open @QX7", "action AcFileNew\naction MRUItem1\n"},
};

std::string Filled(std::string text, const TempFolder& temp) {
  const std::pair<std::string, std::string> names[] = {
      {"@JV1", temp.File("three_pages.jv1")}, {"@QX7", temp.File("three_pages.qx7")}, {"@NEW", temp.File("again.qx7")}};
  for (const auto& [key, value] : names)
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}

class Qx7Pages : public testing::TestWithParam<RoadRow> {};

TEST_P(Qx7Pages, EveryPageAndElementAsTheOriginalHoldsThem) {
  const RoadRow& row = GetParam();
  const std::filesystem::path source = probe_import::SharedCase("reads/three_pages.jv1");
  JV_REQUIRE_INPUT(!source.empty(), "shared cases");
  TempFolder temp("jv_probe_qx7_pages");
  temp.Write("three_pages.jv1", temp.Read(source.string()));
  const ProbeOutput original =
      Probe("--open " + Shell(temp.File("three_pages.jv1")) + " --qx7 " + Shell(temp.File("three_pages.qx7")) + " --dump");
  ASSERT_EQ(original.status, 0) << original.out.substr(0, 2000);
  const std::vector<std::string> drawn = Drawn(original.out);
  ASSERT_EQ(LinesStartingWith(original.out, "page ").size(), 3u) << original.out;
  ASSERT_EQ(LinesStartingWith(original.out, "element ").size(), 4u) << original.out;

  temp.Write("road.probe", Filled(row.script, temp));
  const ProbeOutput r = Probe(Filled(row.options, temp) + " --dump --log " + Shell(temp.File("road.probe")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Drawn(r.out), drawn) << r.out.substr(0, 3000);
  EXPECT_EQ(LinesStartingWith(r.out, "message "), std::vector<std::string>{}) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, Qx7Pages, testing::ValuesIn(kRoads),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_qx7_pages
