// Damaged, unreadable and hostile drawings through the CAD engine's import
// road (a file opened by its extension, and the Convert menu's DWG-read
// item, which also reads DXF): each says what happened, with the file's
// name, and one that gives no element leaves the open drawing, its caption
// and the file history as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using namespace probe_import;
using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::Text;

using jv::read_text::kDamagedNothing;
using jv::read_text::kDamagedPart;
using jv::read_text::kLeftOut;
using jv::read_text::kNothingToImport;
using jv::read_text::kOutOfMemory;
using jv::read_text::kReferenceUnread;
using jv::read_text::kTooManyCopies;

// Copies of real drawings cut with `head -c`, and whole files the engine
// cannot read. DXF goes through the DWG-read item: opened by its extension
// it goes to the panel's reader.
struct DamagedRow {
  const char* name;
  const char* sample;  // under the shared test data
  int percent;         // of the file kept (100: whole) ...
  size_t bytes;        // ... unless this is not 0
  int text;            // the message: read short with nothing, or a part, or read whole with nothing
  Road road;
  size_t entities = 0;  // in the whole file by an independent reader, when the file is whole
  // Gives fewer elements than the whole file. Dimensions whose blocks lie
  // in the part cut off are drawn from their points, as many elements as
  // their blocks or more.
  bool fewer = true;
};

class DamagedFile : public testing::TestWithParam<DamagedRow> {};

TEST_P(DamagedFile, SaysSoAndKeepsTheOpenDrawingWhenNothingIsLeft) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const DamagedRow& row = GetParam();
  TempFolder temp("jv_probe_dwg_cut");
  const std::string whole = temp.Read((data / row.sample).string());
  const std::string name = "cut" + fs::path(row.sample).extension().string();
  temp.Write(name, whole.substr(0, row.bytes ? row.bytes : whole.size() * row.percent / 100));
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File(name), row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File(name), row.text);
  if (row.text != kDamagedPart) {
    open.ExpectKept(r);
    return;
  }
  // A part: some elements, fewer than the whole file gives on the same
  // road (a broken whole file: than the entities an independent reader
  // finds in it).
  size_t all = row.entities;
  if (all == 0) {
    temp.Write("whole" + fs::path(row.sample).extension().string(), whole);
    all = LinesStartingWith(open.Read(temp.File("whole" + fs::path(row.sample).extension().string()), row.road).out,
                            "element ")
              .size();
  }
  const size_t part = LinesStartingWith(r.out, "element ").size();
  EXPECT_GT(part, 0u);
  if (row.fewer) {
    EXPECT_LT(part, all);
  }
  const auto window = LinesStartingWith(r.out, "window ");
  ASSERT_EQ(window.size(), 1u);
  EXPECT_NE(window[0].find("cut.jv1"), std::string::npos) << window[0];
}

INSTANTIATE_TEST_SUITE_P(
    ProbeDwgDamage, DamagedFile,
    testing::Values(
        DamagedRow{"R14Half", "dwg/acadsharp/sample_AC1014.dwg", 50, 0, kDamagedNothing, Road::Open},
        DamagedRow{"R14NineTenths", "dwg/acadsharp/sample_AC1014.dwg", 90, 0, kDamagedNothing, Road::Open},
        DamagedRow{"R14AlmostWhole", "dwg/acadsharp/sample_AC1014.dwg", 99, 0, kDamagedNothing, Road::DwgReadItem},
        DamagedRow{"R2000Half", "dwg/acadsharp/sample_AC1015.dwg", 50, 0, kDamagedNothing, Road::Open},
        DamagedRow{"R2004Quarter", "dwg/acadsharp/sample_AC1018.dwg", 25, 0, kDamagedNothing, Road::Open},
        DamagedRow{"R2004Half", "dwg/acadsharp/sample_AC1018.dwg", 50, 0, kDamagedNothing, Road::DwgReadItem},
        DamagedRow{"R2004ThreeQuarters", "dwg/acadsharp/sample_AC1018.dwg", 75, 0, kDamagedNothing, Road::Open},
        DamagedRow{"R2004AlmostWhole", "dwg/acadsharp/sample_AC1018.dwg", 99, 0, kDamagedNothing, Road::Open},
        DamagedRow{"R11TwoThirds", "dwg/libredwg/r11/entities-2d.dwg", 0, 3610, kDamagedPart, Road::Open, 0, false},
        DamagedRow{"EmptyDwg", "dwg/libredwg/r11/entities-2d.dwg", 0, 0, kDamagedNothing, Road::DwgReadItem},
        DamagedRow{"DxfEndingInItsHeader", "dxf/ezdxf/small_r13.dxf", 0, 640, kDamagedNothing, Road::DwgReadItem},
        DamagedRow{"DxfEndingInItsEntities", "dxf/ezdxf/duplicate_handles.dxf", 0, 23983, kDamagedPart,
                   Road::DwgReadItem},
        DamagedRow{"DxfWithAStrayEndsec", "dxf/ezdxf/recover01.dxf", 100, 0, kDamagedPart, Road::DwgReadItem, 1504},
        DamagedRow{"BinaryDxfR2000", "dxf/ezdxf/bin_dxf_r2000.dxf", 100, 0, kNothingToImport, Road::DwgReadItem},
        DamagedRow{"BinaryDxfAcadSharp", "dwg/acadsharp/sample_AC1015_binary.dxf", 100, 0, kNothingToImport,
                   Road::DwgReadItem},
        DamagedRow{"DxfWithEmptyEntities", "dxf/ezdxf/dxf_unicode.dxf", 100, 0, kNothingToImport, Road::DwgReadItem}),
    [](const auto& i) { return std::string(i.param.name); });

// Damage inside a file rather than at its end: a run of zeros, a section
// address past the end, a line break turned into a letter, a NUL byte. The
// part that could be read comes in, and the import says the file is
// damaged.
struct InsideRow {
  const char* name;
  const char* sample;
  void (*damage)(std::string&);
  Road road;
  bool fewer = true;  // gives fewer elements than the whole file
};

class DamagedInside : public testing::TestWithParam<InsideRow> {};

TEST_P(DamagedInside, GivesThePartReadAndSaysSo) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const InsideRow& row = GetParam();
  TempFolder temp("jv_probe_dwg_inside");
  const std::string whole = temp.Read((data / row.sample).string());
  std::string damaged = whole;
  row.damage(damaged);
  const std::string ext = fs::path(row.sample).extension().string();
  temp.Write("whole" + ext, whole);
  temp.Write("damaged" + ext, damaged);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("damaged" + ext), row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File("damaged" + ext), kDamagedPart);
  const size_t all = LinesStartingWith(open.Read(temp.File("whole" + ext), row.road).out, "element ").size();
  const size_t part = LinesStartingWith(r.out, "element ").size();
  EXPECT_GT(part, 0u);
  if (row.fewer) {
    EXPECT_LT(part, all);
  }
}

void ZeroRun(std::string& s, size_t from, size_t to) { std::fill(s.begin() + from, s.begin() + to, '\0'); }

// Lines [first, last] (counted from 1) copied in before line `before`.
void CopyLines(std::string& s, int first, int last, int before) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n') starts.push_back(i + 1);
  const std::string copy = s.substr(starts[first - 1], starts[last] - starts[first - 1]);
  s.insert(starts[before - 1], copy);
}

INSTANTIATE_TEST_SUITE_P(
    ProbeDwgDamage, DamagedInside,
    testing::Values(
        InsideRow{"R9ZeroedRecords", "dwg/libredwg/r9/entities.dwg", [](std::string& s) { ZeroRun(s, 1216, 1452); },
                  Road::Open},
        // Its dimensions, their blocks lost, are drawn from their points.
        InsideRow{"R11BlocksPastTheEnd", "dwg/libredwg/r11/entities-2d.dwg",
                  [](std::string& s) {
                    const auto past = static_cast<std::uint32_t>(s.size() + 100);
                    std::memcpy(s.data() + 0x1C, &past, 4);
                  },
                  Road::Open, false},
        InsideRow{"R13ZeroedObjects", "dwg/libredwg/example_r13.dwg", [](std::string& s) { ZeroRun(s, 45664, 47972); },
                  Road::DwgReadItem},
        InsideRow{"DxfLetterForALineBreak", "dxf/ezdxf/duplicate_handles.dxf", [](std::string& s) { s[10548] = 'k'; },
                  Road::DwgReadItem},
        InsideRow{"DxfNulInItsEntities", "dxf/ezdxf/duplicate_handles.dxf", [](std::string& s) { s[10548] = '\0'; },
                  Road::DwgReadItem},
        // Inserted runs put the rest of the list out of step with its
        // section: the records met there are damage, not the list's end.
        InsideRow{"R9MebibyteInserted", "dwg/libredwg/r9/entities.dwg",
                  [](std::string& s) { s.insert(1188, std::string(1 << 20, 'A')); }, Road::Open},
        InsideRow{"R9SeventyThousandBytesInserted", "dwg/libredwg/r9/entities.dwg",
                  [](std::string& s) { s.insert(1712, std::string(70'000, 'A')); }, Road::DwgReadItem},
        // A line's type byte among them: its check sum fails with the rest.
        InsideRow{"R11ThirteenBytesFlipped", "dwg/libredwg/r11/entities-3d.dwg",
                  [](std::string& s) {
                    for (size_t at = 1777; at < 1777 + 13 * 29; at += 29) s[at] = static_cast<char>(s[at] ^ 0x41);
                  },
                  Road::Open},
        // A count inside an object made huge: the object cannot be read.
        InsideRow{"R2000CountMadeHuge", "dwg/libredwg/2000/TS1.dwg",
                  [](std::string& s) {
                    const std::uint32_t huge = 1'000'000'000;
                    std::memcpy(s.data() + 23977, &huge, 4);
                  },
                  Road::Open},
        // File > Open hands a DXF the engine reads short to the panel's
        // reader: the damage is said whichever read is kept. Zeros the
        // panel's reader reads past, and lines copied into a polyline (the
        // panel's read is whole in number, the engine's is not).
        InsideRow{"DxfZeroedOpened", "dwg/libredwg/r11/entities-2d.dxf", [](std::string& s) { ZeroRun(s, 5877, 5941); },
                  Road::Open},
        InsideRow{"DxfLinesCopiedInOpened", "dxf/ezdxf/small_r13.dxf",
                  [](std::string& s) { CopyLines(s, 1788, 1807, 2582); }, Road::Open, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Blocks of two inserts nested 64 levels deep, over a line: 2^64 copies
// asked for. The walk gives the first copies up to its bound and says so
// once; the drawing is saved to count them.
TEST(ProbeDwgDamage, InsertsNestedDeepGiveTheFirstCopies) {
  TempFolder temp("jv_probe_dwg_deep");
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nN0\n0\nLINE\n11\n1\n0\nENDBLK\n";
  constexpr int kLevels = 64;
  for (int k = 1; k <= kLevels; ++k) {
    dxf += "0\nBLOCK\n2\nN" + std::to_string(k) + "\n";
    for (int i = 0; i < 2; ++i) dxf += "0\nINSERT\n2\nN" + std::to_string(k - 1) + "\n";
    dxf += "0\nENDBLK\n";
  }
  dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nN" + std::to_string(kLevels) + "\n0\nENDSEC\n0\nEOF\n";
  temp.Write("deep.dxf", dxf);
  const ProbeOutput r = probe_test::ProbeScript("file " + temp.File("deep.dxf") + "\naction DWGReadItem\n",
                                                "--log --save " + Shell(temp.File("deep.jv1")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find(temp.File("deep.dxf") + "\n" + Text(kTooManyCopies)), std::string::npos) << r.out.substr(0, 3000);
  jv::Drawing d;
  ASSERT_TRUE(jv::LoadDrawingFile(d, temp.File("deep.jv1"), {}).ok);
  EXPECT_GT(d.Elements.size(), 999'000u);
  EXPECT_LE(d.Elements.size(), 1'000'000u);
}

// Forty levels of blocks of two inserts over a block the file never
// defines: every level waits for it. The import ends at the copy bound with
// the line beside them, and says what it left out.
TEST(ProbeDwgDamage, InsertsWaitingForAMissingBlockEnd) {
  TempFolder temp("jv_probe_dwg_missing");
  constexpr int kLevels = 40;
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n";
  for (int k = 1; k <= kLevels; ++k) {
    dxf += "0\nBLOCK\n2\nN" + std::to_string(k) + "\n";
    for (int i = 0; i < 2; ++i) dxf += "0\nINSERT\n2\nN" + std::to_string(k - 1) + "\n10\n" + std::to_string(i) + "\n";
    dxf += "0\nENDBLK\n";
  }
  dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nINSERT\n2\nN" +
         std::to_string(kLevels) + "\n0\nENDSEC\n0\nEOF\n";
  temp.Write("missing.dxf", dxf);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("missing.dxf"), Road::DwgReadItem);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find(Text(kLeftOut) + "INSERT "), std::string::npos) << r.out.substr(0, 3000);
}

// A text longer than a drawing keeps comes in cut to that length, and the
// import says it shortened it: a TEXT just past it, and a TEXT and an MTEXT
// (in 250-byte pieces) far past what the engine lays out.
TEST(ProbeDwgDamage, OverlongTextsAreShortenedAndSaidSo) {
  constexpr int kShortened = 0x0340;
  const auto text = [](size_t n) { return "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\n" + std::string(n, 'x') + "\n"; };
  const auto mtext = [](size_t pieces) {
    std::string s = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n";
    for (size_t i = 0; i < pieces; ++i) s += "3\n" + std::string(250, 'x') + "\n";
    return s + "1\nx\n";
  };
  const struct {
    const char* name;
    std::string entity;
  } rows[] = {{"text", text(200'000)}, {"huge text", text(3'000'000)}, {"huge mtext", mtext(12'000)}};
  TempFolder temp("jv_probe_dwg_long");
  const OpenDrawing open(temp);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    temp.Write("long.dxf", "0\nSECTION\n2\nENTITIES\n" + row.entity +
                               "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
    const ProbeOutput r = open.Read(temp.File("long.dxf"), Road::DwgReadItem);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    OpenDrawing::ExpectOneMessage(r, temp.File("long.dxf"), kShortened);
    EXPECT_NE(r.out.find("text1=\"" + std::string(32767, 'x') + "\""), std::string::npos);
    EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 2u);
  }
}

// A reference through a symbolic link in the drawing's folder to a folder
// outside it is not opened: its lines stay out and the reference is named
// as not read. The same file inside the folder comes in.
TEST(ProbeDwgDamage, ReferencesThroughALinkOutOfTheFolderAreNotOpened) {
  TempFolder temp("jv_probe_dwg_link");
  const fs::path draw = fs::path(temp.File("draw")), outside = fs::path(temp.File("outside"));
  fs::create_directories(draw / "inner");
  fs::create_directories(outside);
  const std::string line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n7\n20\n7\n11\n9\n21\n9\n0\nENDSEC\n0\nEOF\n";
  temp.Write("outside/secret.dxf", line);
  temp.Write("draw/inner/part.dxf", line);
  fs::create_directory_symlink(outside, draw / "lnk");
  const auto referring = [](const std::string& name) {
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nREF\n70\n4\n1\n" + name +
           "\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nREF\n10\n100\n20\n0\n"
           "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  };
  temp.Write("draw/linked.dxf", referring("lnk/secret.dxf"));
  temp.Write("draw/inside.dxf", referring("inner/part.dxf"));
  const OpenDrawing open(temp);
  const ProbeOutput linked = open.Read(temp.File("draw/linked.dxf"), Road::DwgReadItem);
  ASSERT_EQ(linked.status, 0) << linked.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(linked.out, "element ").size(), 1u) << linked.out.substr(0, 3000);
  EXPECT_NE(linked.out.find("lnk/secret.dxf\n" + Text(kReferenceUnread)), std::string::npos) << linked.out.substr(0, 3000);
  const ProbeOutput inside = open.Read(temp.File("draw/inside.dxf"), Road::DwgReadItem);
  ASSERT_EQ(inside.status, 0) << inside.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(inside.out, "element ").size(), 2u) << inside.out.substr(0, 3000);
}

// The probe run for itself, with its exit status and its largest resident
// size.
struct Measured {
  int status = -1;
  long maxKilobytes = 0;
};

// `run` starts the probe in the shell, after whatever it sets up.
Measured MeasuredProbe(const std::string& arguments, const std::string& outFile, const std::string& run = "exec ") {
  Measured m;
  const std::string command = run + Shell(JORVAK_PROBE) + " " + arguments + " > " + Shell(outFile) + " 2>&1";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return m;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m.maxKilobytes = usage.ru_maxrss;
  return m;
}

// Seven levels of ten inserts in 2 kB, asking for ten million line copies.
std::string NestedBlocks() {
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nN0\n70\n0\n10\n0\n20\n0\n"
                    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  constexpr int kLevels = 7;
  for (int k = 1; k <= kLevels; ++k) {
    dxf += "0\nBLOCK\n2\nN" + std::to_string(k) + "\n70\n0\n10\n0\n20\n0\n";
    for (int i = 0; i < 10; ++i)
      dxf += "0\nINSERT\n2\nN" + std::to_string(k - 1) + "\n10\n" + std::to_string(2 * i) + "\n20\n0\n";
    dxf += "0\nENDBLK\n";
  }
  dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nN" + std::to_string(kLevels) +
         "\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
  return dxf;
}

// The nested blocks through the DWG-read item stop at the bound, keep what
// was made and say so, far under a gigabyte.
TEST(ProbeDwgDamage, NestedBlocksStopAtTheBoundOnCopies) {
  TempFolder temp("jv_probe_dwg_nested");
  temp.Write("nested.dxf", NestedBlocks());
  temp.Write("s.probe", "file " + temp.File("nested.dxf") + "\naction DWGReadItem\n");
  const Measured m = MeasuredProbe("--log --save " + Shell(temp.File("nested.jv1")) + " " + Shell(temp.File("s.probe")),
                                   temp.File("out.txt"));
  ASSERT_EQ(m.status, 0);
  const std::string out = temp.Read("out.txt");
  const auto messages = LinesStartingWith(out, "message ");
  ASSERT_EQ(messages.size(), 1u) << out.substr(0, 2000);
  EXPECT_NE(out.find(temp.File("nested.dxf") + "\n" + Text(kTooManyCopies)), std::string::npos) << out.substr(0, 2000);
  jv::Drawing d;
  ASSERT_TRUE(jv::LoadDrawingFile(d, temp.File("nested.jv1"), {}).ok);
  EXPECT_GT(d.Elements.size(), 900'000u);
  EXPECT_LE(d.Elements.size(), 1'000'000u);
  // Measured about 250 MB; the time over the depth is measured in
  // bench/app/main.
  EXPECT_LT(m.maxKilobytes, 1'000'000);
  std::cout << "nested blocks: " << m.maxKilobytes / 1024 << " MB\n";
}

// With too little memory for the copies the import says so, the program
// goes on and the open drawing stays. The limit on the data size lies
// between what the program needs to start and what the copies need.
TEST(ProbeDwgDamage, ImportOutOfMemoryKeepsTheOpenDrawing) {
  TempFolder temp("jv_probe_dwg_memory");
  const std::string limit = "ulimit -d 130000 && exec timeout ";
  temp.Write("empty.probe", "");
  if (MeasuredProbe("--log " + Shell(temp.File("empty.probe")), temp.File("out.txt"), limit + "300 ").status != 0)
    GTEST_SKIP() << "the program does not start within the data limit here";
  temp.Write("nested.dxf", NestedBlocks());
  temp.Write("s.probe", "file " + temp.File("nested.dxf") + "\naction DWGReadItem\n");
  const OpenDrawing open(temp);
  const Measured m = MeasuredProbe("--open " + Shell(temp.File("part.jv1")) + " --dump --log " + Shell(temp.File("s.probe")),
                                   temp.File("out.txt"), limit + "300 ");
  ASSERT_EQ(m.status, 0) << temp.Read("out.txt").substr(0, 2000);
  const ProbeOutput r{m.status, temp.Read("out.txt")};
  OpenDrawing::ExpectOneMessage(r, temp.File("nested.dxf"), kOutOfMemory);
  open.ExpectKept(r);
}

}  // namespace
