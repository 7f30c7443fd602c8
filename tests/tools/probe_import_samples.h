#pragma once
// What the import tests read from the shared samples and from dumps.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace probe_import {

using probe_test::LinesStartingWith;
namespace fs = std::filesystem;

// The shared samples' folder; empty when absent.
inline fs::path Samples() {
  const char* data = std::getenv("JORVAK_TESTDATA");
  std::error_code ec;
  return data && fs::is_directory(data, ec) ? fs::path(data) : fs::path();
}

// A file of the shared cases kept beside the samples, by its path under
// "cases"; empty when absent.
inline fs::path SharedCase(const fs::path& relative) {
  const fs::path data = Samples();
  if (data.empty()) return {};
  const fs::path file = data.parent_path() / "cases" / relative;
  std::error_code ec;
  return fs::exists(file, ec) ? file : fs::path();
}

// Puts a row's drawing at `file`: the shared case `sharedCase` when one is
// named, else the text `written`. False when that case is absent.
inline bool PutCaseOrText(const fs::path& file, const char* sharedCase, const std::string& written) {
  if (!sharedCase) {
    std::ofstream(file, std::ios::binary) << written;
    return true;
  }
  const fs::path shared = SharedCase(sharedCase);
  std::error_code ec;
  return !shared.empty() && fs::copy_file(shared, file, ec);
}

// The numbers of a dump line's "geom=" field.
inline std::vector<double> Geom(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line.substr(line.find(" geom=") + 6));
  for (double x; in >> x;) {
    v.push_back(x);
    if (in.peek() != ',') break;
    in.get();
  }
  return v;
}

// Elements of the dump by type number.
inline std::map<int, size_t> CountByType(const std::string& out) {
  std::map<int, size_t> counts;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const size_t at = line.find(" type=");
    if (at != std::string::npos) ++counts[std::stoi(line.substr(at + 6))];
  }
  return counts;
}

struct Kinds {
  size_t lines = 0, circles = 0, arcs = 0, ellipses = 0, points = 0, texts = 0;
  bool operator==(const Kinds&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Kinds& k) {
  return o << "lines " << k.lines << ", circles " << k.circles << ", arcs " << k.arcs << ", ellipses " << k.ellipses
           << ", points " << k.points << ", texts " << k.texts;
}
inline Kinds KindsOf(const std::string& out) {
  auto c = CountByType(out);
  const Kinds k{c[1], c[2], c[3], c[5], c[0], c[32]};
  c.erase(0), c.erase(1), c.erase(2), c.erase(3), c.erase(5), c.erase(32);
  EXPECT_TRUE(c.empty()) << "elements of other types";
  return k;
}

struct SampleRow {
  const char* file;  // under the shared test data
  Kinds kinds;
  const char* message = "";  // the one message its reading shows, or none
  const char* leftOut = "";  // beside it, the box naming what was left out, or none
};

// A sample opened by the probe gives these kinds, says nothing but its
// message and enters the history (probe_import_test.cpp); a DWG that gives
// nothing says so and stays out. Other files add their rows.
class OpenedSample : public testing::TestWithParam<SampleRow> {};

// The line elements' ends of a dump, in order.
inline std::vector<std::array<double, 4>> LineEnds(const std::string& out) {
  std::vector<std::array<double, 4>> lines;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    if (line.find(" type=1 ") == std::string::npos) continue;
    std::istringstream geom(line.substr(line.find(" geom=") + 6));
    std::array<double, 4> ends{};
    char comma;
    geom >> ends[0] >> comma >> ends[1] >> comma >> ends[2] >> comma >> ends[3];
    lines.push_back(ends);
  }
  return lines;
}

// Each file, opened after a saved one-line native drawing, shows one
// message beginning with its text and leaves that drawing as it was.
struct RefusedRow {
  std::string file, message;
};
inline void ExpectRefusedKeepTheOpenDrawing(const TempFolder& temp, const std::vector<RefusedRow>& rows) {
  jv::Drawing d;
  jv::NewDrawing(d, temp.File("part.jv1"), {});
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 10);
  ASSERT_TRUE(jv::SaveDrawingFile(d, temp.File("part.jv1")).ok);
  const std::string part = "--open " + probe_test::Shell(temp.File("part.jv1"));
  const probe_test::ProbeOutput alone = probe_test::Probe(part + " --dump");
  for (const RefusedRow& row : rows) {
    SCOPED_TRACE(row.file);
    const probe_test::ProbeOutput r = probe_test::Probe(part + " --open " + probe_test::Shell(row.file) + " --dump --log");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto messages = LinesStartingWith(r.out, "message ");
    ASSERT_EQ(messages.size(), 1u) << r.out;
    // A message's text may run over lines: it is read from where it begins.
    const size_t text = r.out.find("text=\"", r.out.find("message "));
    EXPECT_EQ(r.out.compare(text, 6 + row.message.size(), "text=\"" + row.message), 0) << r.out.substr(text, 400);
    for (const char* kind : {"element ", "layer ", "page ", "window "})
      EXPECT_EQ(LinesStartingWith(r.out, kind), LinesStartingWith(alone.out, kind)) << kind;
  }
}

}  // namespace probe_import
