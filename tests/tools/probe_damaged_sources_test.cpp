// Damaged and replaced files met by the running program: a save never
// replaces a drawing on disk unasked, a DXF, work file or symbol file cut
// short is used as far as it goes with a message that says so, and damage
// of any kind in a file of any format either costs nothing or is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/files/figure_file.h"
#include "core/files/work_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "damaged_bytes.h"
#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/panel/jww_bytes.h"
#include "required_inputs.h"

namespace {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using damaged_bytes::Damage;
using damaged_bytes::Damaged;
using damaged_bytes::NameOf;

// A program folder with the shipped language files and a script beside it.
class ProbeDamagedSources : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home_ / "Lang", fs::copy_options::recursive);
  }
  ProbeOutput Run(const std::string& options, const std::string& script) {
    files_.Write("s.probe", script);
    return Probe("--log --dump --home " + Shell(home_.Slash()) + " " + options + " " + Shell(files_.File("s.probe")));
  }
  static bool Asked(const ProbeOutput& r) { return r.out.find(" buttons=yes,no -> no") != std::string::npos; }
  static bool NamedAfter(const ProbeOutput& r, const std::string& native) {
    const auto window = LinesStartingWith(r.out, "window ");
    return window.size() == 1 && window[0].find(native + "\" history") != std::string::npos;
  }

  TempFolder home_{"jv_probe_damaged_home"};
  TempFolder files_{"jv_probe_damaged"};
};

struct SourceRow {
  const char* name;
  const char* sample;  // under the shared test data, copied as the source
  const char* source;  // its name beside the drawing
  // What the source later becomes: cut to this many bytes, or, when 0,
  // the file `later` (empty: an empty file).
  std::size_t cutTo;
  const char* later;
  // The later source gives a drawing named after it (1), does not (0), or
  // either, as the DWG reader makes of the damage (-1).
  int imported;
};

class SourceReplaced : public ProbeDamagedSources, public testing::WithParamInterface<SourceRow> {};

// An import saved as plan.jv1; later plan.dwg is damaged or replaced, opened
// and saved: the save asks before it replaces plan.jv1 and "no" keeps it.
TEST_P(SourceReplaced, ASaveAsksBeforeItReplacesTheSavedDrawing) {
  const SourceRow& row = GetParam();
  const fs::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::string source = files_.File(row.source);
  fs::copy_file(data / row.sample, source);
  const std::string native = fs::path(source).replace_extension(".jv1").string();
  const ProbeOutput first = Run("--open " + Shell(source), "command 2000\ntype 0,0\ntype 10,10\naction AcFileSave\n");
  ASSERT_EQ(first.status, 0) << first.out.substr(0, 2000);
  EXPECT_FALSE(Asked(first)) << "no file of that name yet";
  ASSERT_TRUE(fs::exists(native)) << first.out.substr(0, 2000);
  const std::string saved = files_.Read(native);

  const std::string whole = files_.Read(source);
  fs::remove(source);
  if (row.cutTo > 0)
    files_.Write(row.source, whole.substr(0, row.cutTo));
  else if (*row.later)
    fs::copy_file(data / row.later, source);
  else
    files_.Write(row.source, "");
  const ProbeOutput r = Run("--open " + Shell(source), "answer no\naction AcFileSave\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(files_.Read(native), saved) << "byte for byte";
  const bool named = NamedAfter(r, native);
  if (row.imported >= 0) EXPECT_EQ(named, row.imported == 1) << r.out.substr(0, 3000);
  EXPECT_EQ(Asked(r), named) << r.out.substr(0, 3000);
  if (named) {
    EXPECT_NE(r.out.find("text=\"" + native + "\n"), std::string::npos) << r.out.substr(0, 3000);
  }
}

const SourceRow kSources[] = {
    {"dwg_replaced", "dwg/acadsharp/sample_AC1015.dwg", "plan.dwg", 0, "dwg/acadsharp/sample_AC1018.dwg", 1},
    {"dwg_damaged", "dwg/acadsharp/sample_AC1015.dwg", "plan.dwg", 956'926, "", -1},
    {"dwg_emptied", "dwg/acadsharp/sample_AC1015.dwg", "plan.dwg", 0, "", -1},
    {"dxf_cut_inside_its_entities", "dwg/acadsharp/sample_AC1015_ascii.dxf", "site.dxf", 1'800'000, "", 1},
    // Nothing read: the open drawing stays, and site.jv1 is not its name.
    {"dxf_cut_inside_its_header", "dwg/acadsharp/sample_AC1015_ascii.dxf", "site.dxf", 2000, "", 0},
    {"dxf_emptied", "dwg/acadsharp/sample_AC1015_ascii.dxf", "site.dxf", 0, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Probe, SourceReplaced, testing::ValuesIn(kSources),
                         [](const auto& i) { return std::string(i.param.name); });

// A DXF named at the start is read early; cut short, it says so all the
// same, and a read of nothing leaves the start's drawing and caption.
TEST_F(ProbeDamagedSources, ACutDxfNamedAtTheStartSaysSo) {
  const fs::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  files_.Write("small.dxf", files_.Read((data / "dxf/ezdxf/small_r13.dxf").string()).substr(0, 640));
  const ProbeOutput alone = Run("", "");
  const ProbeOutput r = Run("--open " + Shell(files_.File("small.dxf")), "");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_NE(messages[0].find("text=\"DXF Syntax Error Line is : 105\""), std::string::npos) << messages[0];
  for (const char* kind : {"element ", "page ", "window "})
    EXPECT_EQ(LinesStartingWith(r.out, kind), LinesStartingWith(alone.out, kind)) << kind;
}

// A work file whose second record is cut short pastes its first and says so.
TEST_F(ProbeDamagedSources, ADamagedWorkFilePastesWhatCameBeforeAndSaysSo) {
  jv::ElementRecord line;
  line.head.type = 1;
  line.head.lineWidth = 1;
  const double g[4] = {0, 0, 10, 0};
  std::memcpy(line.geometry.data(), g, sizeof g);
  const std::vector<jv::ElementRecord> two = {line, line};
  const std::vector<uint8_t> bytes = jv::WorkFileBytes(std::span(two));
  home_.Write("WORP.DAT", std::string(bytes.begin(), bytes.end() - 20));
  const ProbeOutput r = Run("", "command 2000\nkey ctrl+v\ntype 100,50\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("geom=100.000000,50.000000,110.000000,50.000000"), std::string::npos) << elements[0];
  // The paste's point was typed: said in the status bar, with the beep.
  EXPECT_EQ(probe_test::SaidTexts(r.out),
            std::vector<std::string>{"作業ファイルが壊れています。読み込めたところまでを貼り付けました。"});
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
}

// A symbol file cut inside its second record, or whose second record's type
// was lost to damage: placing it says so once, and the symbol is placed.
TEST_F(ProbeDamagedSources, PlacingADamagedSymbolSaysSo) {
  jv::Figure a, b;
  a.type = b.type = jv::kFigureLine;
  a.reals = {0, 0, 10, 0, 0};
  b.reals = {0, 0, 0, 10, 0};
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{a, b});
  std::string typeZeroed(bytes.begin(), bytes.end());
  typeZeroed[typeZeroed.size() - jv::kFigureRecordBytes] = 0;
  const std::pair<const char*, std::string> damaged[] = {{"cut", std::string(bytes.begin(), bytes.end() - 10)},
                                                          {"type_zeroed", typeZeroed}};
  fs::create_directories(home_ / "SYMBOL");
  for (const auto& [name, content] : damaged) {
    SCOPED_TRACE(name);
    home_.Write("SYMBOL/BAD.jvs", content);
    const ProbeOutput r = Run("", "command 4000\ntype BAD\ntype 0\ntype 100,100\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // The symbol's point was typed: said in the status bar.
    EXPECT_EQ(probe_test::SaidTexts(r.out),
              std::vector<std::string>{"シンボルファイルが途中で切れています。読み込めた部分だけを使います。"});
    const auto elements = LinesStartingWith(r.out, "element ");
    ASSERT_EQ(elements.size(), 1u) << r.out;
    EXPECT_NE(elements[0].find("type=4 "), std::string::npos) << elements[0];
  }
}

// A symbol whose figure holds NaN, or a line of no length (a run of it
// zeroed): the one says so when it is placed, the other when it is
// exploded and the line gives no element; the other figures come.
TEST_F(ProbeDamagedSources, ADamagedFigureOfASymbolIsSaid) {
  jv::Figure a, b;
  a.type = b.type = jv::kFigureLine;
  a.reals = {0, 0, 10, 0, 0};
  b.reals = {0, 0, 0, 10, 0};
  jv::Figure nan = b, empty = b;
  nan.reals[3] = std::nan("");
  empty.reals = {0, 0, 0, 0, 0};
  const std::string damaged = "シンボルファイルが壊れています。読み込めなかった図形は省きました。";
  const struct {
    const char* name;
    jv::Figure second;
    size_t messages;  // placing says so, and so does exploding; or exploding only
  } cases[] = {{"nan", nan, 2}, {"no_length", empty, 1}};
  fs::create_directories(home_ / "SYMBOL");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{a, c.second});
    home_.Write("SYMBOL/BAD.jvs", std::string(bytes.begin(), bytes.end()));
    const ProbeOutput r = Run("", "command 4000\ntype BAD\ntype 0\ntype 100,100\ncommand 4070\nclick 100 100\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // Placed at a typed point (said in the status bar), exploded by a pick
    // (in the box).
    const auto messages = probe_test::SaidTexts(r.out);
    ASSERT_EQ(messages.size(), c.messages) << r.out;
    for (const std::string& m : messages) EXPECT_EQ(m, damaged);
    const auto elements = LinesStartingWith(r.out, "element ");
    ASSERT_EQ(elements.size(), 2u) << r.out;  // the symbol, deleted, and its one sound line
    EXPECT_NE(elements[1].find("geom=100.000000,100.000000,110.000000,100.000000"), std::string::npos)
        << elements[1];
  }
}

// ---- reads of nothing and reads of a part ------------------------------------

// Three levels of two inserts over a line: the panel's reader (the DXF-read
// item) expands none; File > Open reads them through the CAD engine.
std::string NestedInsertsOnly() {
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nN0\n70\n0\n10\n0\n20\n0\n"
                    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  for (int k = 1; k <= 3; ++k) {
    dxf += "0\nBLOCK\n8\n0\n2\nN" + std::to_string(k) + "\n70\n0\n10\n0\n20\n0\n";
    for (int j = 0; j < 2; ++j)
      dxf += "0\nINSERT\n8\n0\n2\nN" + std::to_string(k - 1) + "\n10\n" + std::to_string(j) + "\n20\n0\n";
    dxf += "0\nENDBLK\n";
  }
  return dxf + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nN3\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
}

struct PartRow {
  const char* name;
  const char* file;  // its name in the test's folder
  // Its bytes, from the shared samples or made here; empty: skipped.
  std::string (*bytes)(const fs::path& samples);
  int text;         // the one message
  bool part;        // a drawing of what was read (else the open one stays)
  probe_open::Road road = probe_open::Road::Open;
};

std::string SampleBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample with `count` doubles from `at` on made NaN.
std::string WithNans(const fs::path& samples, const char* sample, size_t at, size_t count) {
  if (samples.empty()) return "";
  std::string b = SampleBytes(samples / sample);
  const double nan = std::nan("");
  for (size_t i = 0; i < count; ++i) std::memcpy(b.data() + at + 8 * i, &nan, 8);
  return b;
}

std::string Zeroed(const fs::path& samples, const char* sample, size_t from, size_t to) {
  if (samples.empty()) return "";
  std::string b = SampleBytes(samples / sample);
  std::fill(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to), '\0');
  return b;
}

// A drawing the program saved, cut inside its header.
std::string SavedAndCut(bool sibling) {
  TempFolder temp("jv_probe_saved");
  jv::Drawing d;
  jv::NewDrawing(d, temp.File("a.jv1"), {});
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 30, 30);
  EXPECT_TRUE((sibling ? jv::SaveSiblingFile(d, temp.File("a")) : jv::SaveDrawingFile(d, temp.File("a"))).ok);
  return temp.Read("a").substr(0, 240);
}

using jv::read_text::kDamagedNothing;
using jv::read_text::kDamagedPart;
using jv::read_text::kNothingToImport;
constexpr int kJwwDamaged = 0x031D;

// A JWW drawing of nothing: its header, then the counts of no objects and
// of no definitions, and `tail` (version 700 ends with a count of no images).
std::string EmptyJww(uint32_t version, size_t tail) {
  jwwtest::Bytes b = jwwtest::Header(version);
  b.u16(0).u16(0);
  b.b.resize(b.b.size() + tail, 0);
  return std::string(b.b.begin(), b.b.end());
}

const PartRow kPartRows[] = {
    {"jv1_cut_inside_its_header", "cut.jv1", [](const fs::path&) { return SavedAndCut(false); }, kDamagedNothing,
     false},
    {"qx7_cut_inside_its_header", "cut.qx7", [](const fs::path&) { return SavedAndCut(true); }, kDamagedNothing,
     false},
    {"dxf_with_empty_entities", "small.dxf",
     [](const fs::path& s) { return s.empty() ? std::string() : SampleBytes(s / "dxf/ezdxf/small_r14.dxf"); },
     kNothingToImport, false},
    {"dxf_of_nested_inserts_only", "nested.dxf", [](const fs::path&) { return NestedInsertsOnly(); },
     kNothingToImport, false, probe_open::Road::DxfReadItem},
    // The CAD engine reads its two points as a damaged spline; the panel's
    // reader reads nothing: the engine's read is kept, and said.
    {"dxf_of_a_spline_of_huge_counts", "spline.dxf",
     [](const fs::path&) {
       return std::string("0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n1000000000\n73\n1000000000\n"
                          "10\n0\n20\n0\n10\n5\n20\n5\n0\nENDSEC\n0\nEOF\n");
     },
     kDamagedPart, true},
    {"dxf_of_a_hatch_of_huge_counts", "hatch.dxf",
     [](const fs::path&) {
       return std::string("0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n91\n1\n92\n1\n93\n1000000000\n72\n1\n"
                          "10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
     },
     kNothingToImport, false},
    // The main list's first tag zeroed: nothing comes.
    {"jww_list_ending_at_once", "z.jww",
     [](const fs::path& s) { return Zeroed(s, "jww/ezjww/Test3.jww", 14549, 14551); }, kJwwDamaged, false},
    // The object count and the first tag zeroed: the list seems to end at
    // once, but its objects follow.
    {"jww_count_and_first_tag_zeroed", "z.jww",
     [](const fs::path& s) { return Zeroed(s, "jww/ezjww/Test3.jww", 14547, 14551); }, kJwwDamaged, false},
    {"jww_count_and_first_tag_zeroed_jww_read_item", "z.jww",
     [](const fs::path& s) { return Zeroed(s, "jww/ezjww/Test3.jww", 14547, 14551); }, kJwwDamaged, false,
     probe_open::Road::JwwReadItem},
    // A sound drawing of nothing stays empty, not damaged.
    {"jww_empty", "e.jww", [](const fs::path&) { return EmptyJww(600, 0); }, kNothingToImport, false},
    {"jww_empty_jww_read_item", "e.jww", [](const fs::path&) { return EmptyJww(600, 0); }, kNothingToImport, false,
     probe_open::Road::JwwReadItem},
    {"jww_empty_v700", "e.jww", [](const fs::path&) { return EmptyJww(700, 4); }, kNothingToImport, false},
    // A run zeroed inside the list: what came before it.
    {"jww_list_ending_early", "z.jww",
     [](const fs::path& s) { return Zeroed(s, "jww/ezjww/Test3.jww", 16806, 17662); }, kDamagedPart, true},
    // The first line's four doubles made NaN: the rest, and the damage said.
    {"jww_line_of_nans", "z.jww", [](const fs::path& s) { return WithNans(s, "jww/ezjww/Test3.jww", 14997, 4); },
     kDamagedPart, true},
    {"jww_cut_inside_its_list", "z.jww",
     [](const fs::path& s) { return s.empty() ? std::string() : SampleBytes(s / "jww/ezjww/Test3.jww").substr(0, 20000); },
     kDamagedPart, true},
};

class ReadOfAPart : public testing::TestWithParam<PartRow> {};

// Opened over a drawing: one message with the file's name; a read of
// nothing leaves the open drawing, its name and the history, a part is
// opened under the file's name.
TEST_P(ReadOfAPart, SaysSoAndKeepsTheOpenDrawingWhenNothingCame) {
  const PartRow& row = GetParam();
  TempFolder temp("jv_probe_part");
  const std::string bytes = row.bytes(probe_import::Samples());
  JV_REQUIRE_INPUT(!bytes.empty(), "shared test data");
  temp.Write(row.file, bytes);
  const probe_open::OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File(row.file), row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  probe_open::OpenDrawing::ExpectOneMessage(r, temp.File(row.file), row.text);
  if (!row.part) {
    open.ExpectKept(r);
    return;
  }
  EXPECT_FALSE(LinesStartingWith(r.out, "element ").empty());
  const auto window = LinesStartingWith(r.out, "window ");
  ASSERT_EQ(window.size(), 1u);
  EXPECT_NE(window[0].find(fs::path(row.file).replace_extension(".jv1").string()), std::string::npos) << window[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, ReadOfAPart, testing::ValuesIn(kPartRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- damaged copies of every kind of file the program reads ----------------

// How the file reaches the program: opened by its name, through the
// DWG-read item, placed and exploded as a symbol, pasted as the work file.
enum class Way { Open, DwgReadItem, Symbol, WorkFile };

struct VariantRow {
  const char* name;
  const char* sample;  // under the shared test data; "" for one made here
  Way way;
  const char* made = "";  // "jv1", "qx7", "symbol" or "work" when made here
};

// A drawing of lines, circles, arcs and texts as the program saves it.
jv::Drawing MadeDrawing(const std::string& name) {
  jv::Drawing d;
  jv::NewDrawing(d, name, {});
  for (int i = 0; i < 12; ++i) {
    jv::AddLineElement(d, 1, 0, 1, i, 0, i, 50);
    jv::AddCircleElement(d, 2, 0, 1, 100, 100, 5 + i);
    jv::AddArcElement(d, 3, 0, 1, 150, 50, 3 + i, 0, 1.5);
  }
  return d;
}

// Lines through the symbol's base point, so a click there picks it.
std::string MadeSymbol() {
  std::vector<jv::Figure> figures;
  for (int i = 0; i < 13; ++i) {
    jv::Figure g;
    g.type = i % 4 == 3 ? jv::kFigureCircle : jv::kFigureLine;
    g.reals = i % 4 == 3 ? std::array<double, 5>{0, 0, 2.0 + i, 0, 0} : std::array<double, 5>{0, 0, 10.0 + i, 2.0 * i, 0};
    figures.push_back(g);
  }
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, figures);
  return std::string(bytes.begin(), bytes.end());
}

std::string MadeWorkFile() {
  std::vector<jv::ElementRecord> records;
  for (int i = 0; i < 12; ++i) {
    jv::ElementRecord line;
    line.head.type = 1;
    line.head.lineWidth = 1;
    const double g[4] = {0, double(i), 10, double(i)};
    std::memcpy(line.geometry.data(), g, sizeof g);
    records.push_back(line);
  }
  const std::vector<uint8_t> bytes = jv::WorkFileBytes(std::span(records));
  return std::string(bytes.begin(), bytes.end());
}

class DamagedVariant : public testing::TestWithParam<VariantRow> {
 protected:
  void SetUp() override {
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home_ / "Lang", fs::copy_options::recursive);
    fs::create_directories(home_ / "SYMBOL");
  }

  // The file's bytes put where the way reads them, and the probe run on it
  // within a limit only a hang reaches.
  ProbeOutput Run(const std::string& bytes, const std::string& extension) const {
    const VariantRow& row = GetParam();
    const std::string limit = "timeout -k 10 300 ";
    // Symbols and the work file lie in a program folder of this test; the
    // drawing roads start from a fresh one each time, as the open drawing's
    // own run did, so that the file history compares.
    const std::string home = " --home " + Shell(home_.Slash());
    if (row.way == Way::Symbol) {
      home_.Write("SYMBOL/S.jvs", bytes);
      files_.Write("s.probe", "command 4000\ntype S\ntype 0\ntype 100,100\ncommand 4070\nclick 100 100\n");
      return Probe("--log --dump" + home + " " + Shell(files_.File("s.probe")), limit);
    }
    if (row.way == Way::WorkFile) {
      home_.Write("WORP.DAT", bytes);
      files_.Write("s.probe", "command 2000\nkey ctrl+v\ntype 100,50\n");
      return Probe("--log --dump" + home + " " + Shell(files_.File("s.probe")), limit);
    }
    const std::string file = files_.File("plan" + extension);
    files_.Write("plan" + extension, bytes);
    if (row.way == Way::Open)
      return Probe("--open " + Shell(open_.Part()) + " --open " + Shell(file) + " --dump --log", limit);
    files_.Write("s.probe", "file " + file + "\naction DWGReadItem\n");
    return Probe("--open " + Shell(open_.Part()) + " --dump --log " + Shell(files_.File("s.probe")), limit);
  }

  TempFolder home_{"jv_probe_variant_home"};
  TempFolder files_{"jv_probe_variant"};
  probe_open::OpenDrawing open_{files_};
};

// Every damaged copy ends; it gives at least the elements of the whole
// file or a message says it did not; and a read of nothing leaves the
// open drawing, its name and the history as they were.
TEST_P(DamagedVariant, EndsAndLosesNothingUnsaid) {
  const VariantRow& row = GetParam();
  std::string whole, extension;
  const std::string made = row.made;
  if (made.empty()) {
    const fs::path data = probe_import::Samples();
    JV_REQUIRE_INPUT(!data.empty(), "shared test data");
    whole = files_.Read((data / row.sample).string());
    extension = fs::path(row.sample).extension().string();
  } else if (made == "jv1" || made == "qx7") {
    extension = "." + made;
    jv::Drawing d = MadeDrawing(files_.File("made" + extension));
    ASSERT_TRUE((made == "jv1" ? jv::SaveDrawingFile(d, files_.File("made" + extension))
                               : jv::SaveSiblingFile(d, files_.File("made" + extension)))
                    .ok);
    whole = files_.Read("made" + extension);
  } else {
    whole = made == "symbol" ? MadeSymbol() : MadeWorkFile();
  }
  ASSERT_GT(whole.size(), 64u);
  const bool text = extension == ".dxf";

  const ProbeOutput intact = Run(whole, extension);
  ASSERT_EQ(intact.status, 0) << intact.out.substr(0, 2000);
  const size_t all = LinesStartingWith(intact.out, "element ").size();
  ASSERT_GT(all, 0u) << intact.out.substr(0, 2000);
  const bool drawingRoad = row.way == Way::Open || row.way == Way::DwgReadItem;
  if (drawingRoad) {
    ASSERT_FALSE(open_.Kept(intact)) << "the whole file gives a drawing";
  }

  // A few kinds per sample, a different few for another, from a seed of
  // its name.
  uint32_t index = 2166136261u;
  for (const char* c = row.name; *c; ++c) index = (index ^ static_cast<uint8_t>(*c)) * 16777619u;
  for (uint32_t k = 0; k < 3; ++k) {
    const auto kind = static_cast<Damage>((index + k) % 5);
    const uint32_t seed = index + k;
    SCOPED_TRACE(std::string(NameOf(kind)) + " seed " + std::to_string(seed));
    const ProbeOutput r = Run(Damaged(whole, kind, seed, text), extension);
    ASSERT_EQ(r.status, 0) << "ended badly (124: still running at the limit)\n" << r.out.substr(0, 2000);
    // In a box, or in the status bar where a typed point brought it (the paste).
    const bool said = !probe_test::SaidNothing(r.out);
    const size_t got = LinesStartingWith(r.out, "element ").size();
    if (drawingRoad && open_.Kept(r)) {
      EXPECT_TRUE(said) << "the open drawing stayed without a word\n" << r.out.substr(0, 2000);
      continue;
    }
    if (drawingRoad) {
      EXPECT_GT(got, 0u) << "the open drawing was replaced by nothing\n" << r.out.substr(0, 3000);
      const auto window = LinesStartingWith(r.out, "window ");
      ASSERT_EQ(window.size(), 1u);
      EXPECT_NE(window[0].find("plan.jv1"), std::string::npos) << window[0];
    }
    EXPECT_TRUE(got >= all || said) << got << " of " << all << " elements, no message\n" << r.out.substr(0, 3000);
  }
}

const VariantRow kVariantRows[] = {
    {"jv1", "", Way::Open, "jv1"},
    {"qx7", "", Way::Open, "qx7"},
    {"symbol", "", Way::Symbol, "symbol"},
    {"work_file", "", Way::WorkFile, "work"},
    {"jww_v600", "jww/ezjww/Test3.jww", Way::Open},
    {"jww_v600_large", "jww/ezjww/Test1.jww", Way::Open},
    {"jww_v700_blocks", "jww/ezjww/block_regressions/2blocks.jww", Way::Open},
    {"dxf_panel_r12", "dxf/ezdxf/ASCII_R12.dxf", Way::Open},
    {"dxf_panel_r2000", "dwg/libredwg/2000/entities-2d.dxf", Way::Open},
    {"dxf_engine_r12", "dxf/ezdxf/ASCII_R12.dxf", Way::DwgReadItem},
    {"dxf_engine_r2000", "dxf/ezdxf/duplicate_handles.dxf", Way::DwgReadItem},
    {"dwg_r2_6", "dwg/libredwg/r2.6/entities.dwg", Way::Open},
    {"dwg_r9", "dwg/libredwg/r9/entities.dwg", Way::Open},
    {"dwg_r10", "dwg/libredwg/r10/entities.dwg", Way::DwgReadItem},
    {"dwg_r11", "dwg/libredwg/r11/entities-2d.dwg", Way::Open},
    {"dwg_r13", "dwg/libredwg/example_r13.dwg", Way::Open},
    {"dwg_r14", "dwg/libredwg/example_r14.dwg", Way::DwgReadItem},
    {"dwg_r2000", "dwg/libredwg/2000/entities-2d.dwg", Way::Open},
    {"dwg_r2004", "dwg/libredwg/2004/Leader.dwg", Way::Open},
};
INSTANTIATE_TEST_SUITE_P(Probe, DamagedVariant, testing::ValuesIn(kVariantRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- File > Open of damaged DXF and old DWG ---------------------------------

// Damage inside the file, not at its end: a run of zeros, a run of one
// letter put in, flipped bits, a count made huge. Each copy is opened over a
// drawing with File > Open, within a limit only a hang reaches.
struct OpenSweepRow {
  const char* name;
  const char* sample;  // under the shared test data
};

class OpenDamageSweep : public testing::TestWithParam<OpenSweepRow> {
 protected:
  ProbeOutput Open(const std::string& bytes) const {
    files_.Write("plan" + extension_, bytes);
    return Probe("--open " + Shell(open_.Part()) + " --open " + Shell(files_.File("plan" + extension_)) +
                     " --dump --log",
                 "timeout -k 10 300 ");
  }
  TempFolder files_{"jv_probe_open_sweep"};
  probe_open::OpenDrawing open_{files_};
  std::string extension_;
};

// A copy that gives fewer elements than the whole file says something the
// whole file's read does not (the damage, or a kind it left out); one that
// gives nothing leaves the open drawing as it was, and says so.
TEST_P(OpenDamageSweep, EveryLossIsSaid) {
  const OpenSweepRow& row = GetParam();
  const fs::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::string whole = files_.Read((data / row.sample).string());
  extension_ = fs::path(row.sample).extension().string();
  const ProbeOutput intact = Open(whole);
  ASSERT_EQ(intact.status, 0) << intact.out.substr(0, 2000);
  const size_t all = LinesStartingWith(intact.out, "element ").size();
  ASSERT_GT(all, 0u) << intact.out.substr(0, 2000);
  // Whole: the first line of a message that names the file is its name alone.
  const std::vector<std::string> wholeMessages = probe_test::WholeMessages(intact.out);
  uint32_t seed = 2166136261u;
  for (const char* c = row.name; *c; ++c) seed = (seed ^ static_cast<uint8_t>(*c)) * 16777619u;
  for (const Damage kind : {Damage::ZeroRun, Damage::InsertedRun, Damage::Flips, Damage::HugeCount}) {
    SCOPED_TRACE(std::string(NameOf(kind)) + " seed " + std::to_string(seed));
    const ProbeOutput r = Open(Damaged(whole, kind, seed, extension_ == ".dxf"));
    ASSERT_EQ(r.status, 0) << "ended badly (124: still running at the limit)\n" << r.out.substr(0, 2000);
    std::vector<std::string> said;
    for (const std::string& m : probe_test::WholeMessages(r.out))
      if (std::find(wholeMessages.begin(), wholeMessages.end(), m) == wholeMessages.end()) said.push_back(m);
    const size_t got = LinesStartingWith(r.out, "element ").size();
    if (open_.Kept(r)) {
      EXPECT_FALSE(said.empty()) << "the open drawing stayed without a word\n" << r.out.substr(0, 2000);
    } else {
      EXPECT_TRUE(got >= all || !said.empty()) << got << " of " << all << " elements, nothing said\n"
                                               << r.out.substr(0, 3000);
    }
    ++seed;
  }
}

const OpenSweepRow kOpenSweepRows[] = {
    {"dxf_r12", "dwg/libredwg/r11/entities-2d.dxf"},
    {"dxf_r13", "dxf/ezdxf/small_r13.dxf"},
    {"dxf_r2000", "dwg/libredwg/2000/entities-2d.dxf"},
    {"dwg_r2_6", "dwg/libredwg/r2.6/entities.dwg"},
    {"dwg_r9", "dwg/libredwg/r9/entities.dwg"},
    {"dwg_r10", "dwg/libredwg/r10/entities.dwg"},
    {"dwg_r11", "dwg/libredwg/r11/entities-3d.dwg"},
    {"dwg_r13", "dwg/libredwg/example_r13.dwg"},
};
INSTANTIATE_TEST_SUITE_P(Probe, OpenDamageSweep, testing::ValuesIn(kOpenSweepRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
