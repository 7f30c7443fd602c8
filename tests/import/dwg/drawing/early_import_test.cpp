// A read begun ahead of its open is taken only for the file it read, as it
// still is, with the settings it read with; the drawing taken is the one
// the read on the open's own thread gives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/window/import_drawing.h"
#include "import/dwg/drawing/early_import.h"
#include "import/dwg/drawing/engine_import.h"
#include "tests/temp_folder.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

std::string Dxf(int lines = 50) {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < lines; ++i)
    s += "0\nLINE\n8\nL" + std::to_string(i % 3) + "\n10\n" + std::to_string(i) + "\n20\n0\n11\n" +
         std::to_string(i) + "\n21\n10\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}

// The settings the early read starts with; the rows change one of them at a time, such as the pen
// from 2 to 3.
EngineImportSettings Settings() {
  EngineImportSettings s;
  s.layerMode = true;
  s.rules.AutoPenLine = 2;
  return s;
}

struct TakeRow {
  const char* name;
  // Runs between the end of the early read and Take, and may alter the name, the settings or the
  // file on disk.
  void (*change)(std::string& fileName, EngineImportSettings& settings, const TempFolder& folder);
  bool taken;
};

class EarlyImportTake : public testing::TestWithParam<TakeRow> {};

TEST_P(EarlyImportTake, OnlyTheSameReadIsTaken) {
  TempFolder folder("jv_early_import");
  folder.Write("a.dxf", Dxf());
  std::string fileName = folder.File("a.dxf");
  EngineImportSettings settings = Settings();
  std::unique_ptr<EarlyImport> early = EarlyImport::Start(fileName, settings);
  ASSERT_TRUE(early);
  // The read must be over before the change is made, so that in every row it has read the original
  // file.
  early->Wait();
  bool told = false, toldTaken = false;
  // Set after the read has ended, so the call the test expects has to come from Take, with the
  // same verdict as its result.
  early->Told = [&](bool taken) {
    told = true;
    toldTaken = taken;
  };
  GetParam().change(fileName, settings, folder);
  const std::unique_ptr<EngineImportResult> result = early->Take(fileName, settings);
  EXPECT_EQ(result != nullptr, GetParam().taken);
  EXPECT_TRUE(told);
  EXPECT_EQ(toldTaken, GetParam().taken);
  if (!result) return;
  // The comparison drawing is read directly on this thread, with the same name and settings.
  jv::Drawing here;
  jv::NewImportDrawing(here, fileName, settings.rules);
  const EngineImport read = ImportThroughEngine(fileName, here, settings.rules, settings.layerMode);
  // Pins the count at 50 first, as two empty drawings would also agree.
  ASSERT_EQ(result->drawing.Elements.size(), 50u);
  ASSERT_EQ(result->drawing.Elements.size(), here.Elements.size());
  for (size_t i = 0; i < here.Elements.size(); ++i) {
    EXPECT_EQ(result->drawing.Elements[i].Layer, here.Elements[i].Layer) << i;
    EXPECT_EQ(result->drawing.Elements[i].Color, here.Elements[i].Color) << i;
  }
  EXPECT_EQ(result->drawing.Pages[0].Layers.size(), here.Pages[0].Layers.size());
  EXPECT_EQ(result->drawing.Pages[0].PageName, "a");
  EXPECT_EQ(result->read.leftOut, read.leftOut);
}

// Each row but the first changes one thing that must make Take return null.
const TakeRow kTakeRows[] = {
    {"same", [](std::string&, EngineImportSettings&, const TempFolder&) {}, true},
    {"other_file",
     [](std::string& name, EngineImportSettings&, const TempFolder& f) {
       // The second file has the same content, so the name alone has to decide.
       f.Write("b.dxf", Dxf());
       name = f.File("b.dxf");
     },
     false},
    {"layers_off", [](std::string&, EngineImportSettings& s, const TempFolder&) { s.layerMode = false; }, false},
    {"other_pen", [](std::string&, EngineImportSettings& s, const TempFolder&) { s.rules.AutoPenLine = 3; }, false},
    {"other_font_box",
     [](std::string&, EngineImportSettings& s, const TempFolder&) { s.rules.FontBoxName = "Other"; }, false},
    {"file_grown", [](std::string&, EngineImportSettings&, const TempFolder& f) { f.Write("a.dxf", Dxf() + "\n"); },
     false},
    {"file_touched",
     [](std::string& name, EngineImportSettings&, const TempFolder&) {
       // The bytes stay the same and only the time stamp moves, by two seconds so that file
       // systems with coarse time stamps still show it.
       fs::last_write_time(name, fs::last_write_time(name) + std::chrono::seconds(2));
     },
     false},
    {"file_gone", [](std::string& name, EngineImportSettings&, const TempFolder&) { fs::remove(name); }, false},
};
// The row names become part of the test names, where gtest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, EarlyImportTake, testing::ValuesIn(kTakeRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A read dropped while it runs ends through the engine's read and leaves
// the engine as it found it: a read on this thread afterwards is whole.
TEST(EarlyImport, ADroppedReadLeavesTheEngineAsItWas) {
  TempFolder folder("jv_early_drop");
  // Large enough that the read is likely still running when it is dropped.
  folder.Write("big.dxf", Dxf(20000));
  const std::string fileName = folder.File("big.dxf");
  // Starts as true, so only a call of Told with false lets the test pass.
  bool taken = true;
  {
    std::unique_ptr<EarlyImport> early = EarlyImport::Start(fileName, Settings());
    ASSERT_TRUE(early);
    // Nobody waits or takes: the end of this scope destroys the read, which must report false by
    // then, while the captured variable is still alive.
    early->Told = [&](bool t) { taken = t; };
  }
  EXPECT_FALSE(taken);
  jv::Drawing here;
  jv::NewImportDrawing(here, fileName, Settings().rules);
  const EngineImport read = ImportThroughEngine(fileName, here, Settings().rules, true);
  // Anything the dropped read left behind in the engine would show here as an early end or missing
  // lines.
  EXPECT_EQ(read.end, EngineImport::End::Read);
  EXPECT_FALSE(read.cutShort);
  EXPECT_EQ(here.Elements.size(), 20000u);
}

}  // namespace
}  // namespace jv::dwg
