// The DXF export as other programs read it and as the program reads it
// back: a drawing with every kind of element and the shared JWW drawings,
// exported through the probe, pass ezdxf's audit, give GDAL the drawing's
// texts, carry the colours and text sizes the window draws, and come back
// through both of the program's DXF readers where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/files/dxf_writer.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"
#include "required_inputs.h"

namespace {

using probe_import::Samples;
using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The dump's texts of elements that have one, sorted (UTF-8).
std::vector<std::string> ReaderTexts(const std::string& dump) {
  std::vector<std::string> texts;
  for (const std::string& line : LinesStartingWith(dump, "element ")) {
    std::string text = DumpField(line, "text1");
    if (!text.empty()) texts.push_back(std::move(text));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The elements of the plain kinds (point, line, circle, arc, note) as
// type, colour, geometry and text, sorted.
std::vector<std::string> PlainElements(const std::string& dump) {
  std::vector<std::string> out;
  for (const std::string& line : LinesStartingWith(dump, "element ")) {
    const std::string type = DumpField(line, "type");
    if (type != "0" && type != "1" && type != "2" && type != "3" && type != "32") continue;
    out.push_back("type=" + type + " color=" + DumpField(line, "color") + " geom=" + DumpField(line, "geom") + " text1=" +
                  DumpField(line, "text1"));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What ezdxf and GDAL make of a DXF file, one record a line, tab-separated:
//   audit <errors> <fixes> [messages]
//   text <aci> <height> <x> <y> <layer> <text as shown>
//   entity <aci>                    (every other entity)
//   gdal <text>                     (or "nogdal" without ogr2ogr)
constexpr const char* kReadersScript = R"PY(
import csv, os, shutil, subprocess, sys, tempfile
import ezdxf
from ezdxf import recover
from ezdxf.tools.text import plain_text
src, dst = sys.argv[1], sys.argv[2]
out = open(dst, 'w', encoding='utf-8')
doc, auditor = recover.readfile(src)
second = ezdxf.readfile(src).audit()
messages = [str(e.message) for e in auditor.errors + auditor.fixes + second.errors + second.fixes]
print('audit', len(auditor.errors) + len(second.errors), len(auditor.fixes) + len(second.fixes),
      ' | '.join(messages), sep='\t', file=out)
for e in doc.modelspace():
    if e.dxftype() == 'TEXT':
        print('text', e.dxf.color, '%.6f' % e.dxf.height, '%.6f' % e.dxf.insert.x, '%.6f' % e.dxf.insert.y,
              e.dxf.layer, plain_text(e.dxf.text), sep='\t', file=out)
    else:
        print('entity', e.dxf.color, sep='\t', file=out)
if shutil.which('ogr2ogr') is None:
    print('nogdal', file=out)
else:
    folder = tempfile.mkdtemp()
    target = os.path.join(folder, 'out.csv')
    subprocess.run(['ogr2ogr', '-f', 'CSV', target, src], check=True, capture_output=True)
    with open(target, encoding='utf-8', newline='') as f:
        for row in csv.DictReader(f):
            if row.get('Text'):
                print('gdal', row['Text'], sep='\t', file=out)
    shutil.rmtree(folder)
)PY";

struct ReaderView {
  int errors = -1, fixes = -1;
  std::string messages;
  std::vector<std::vector<std::string>> texts;  // aci, height, x, y, layer, text
  std::vector<int> colours;                     // of every entity
  std::vector<std::string> gdalTexts;           // sorted
  bool gdal = true;
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

ReaderView ReadWithOtherReaders(const TempFolder& temp, const std::string& python, const std::string& dxf) {
  ReaderView v;
  temp.Write("readers.py", kReadersScript);
  const std::string command = python + " " + Shell(temp.File("readers.py")) + " " + Shell(dxf) + " " +
                              Shell(temp.File("readers.txt")) + " 2>" + Shell(temp.File("readers.err"));
  if (std::system(command.c_str()) != 0) {
    v.messages = temp.Read("readers.err");
    return v;
  }
  for (const std::string& line : LinesStartingWith(temp.Read("readers.txt"), "")) {
    const auto cells = Split(line);
    if (cells.empty()) continue;
    if (cells[0] == "audit" && cells.size() >= 3) {
      v.errors = std::stoi(cells[1]);
      v.fixes = std::stoi(cells[2]);
      v.messages = cells.size() > 3 ? cells[3] : "";
    } else if (cells[0] == "text" && cells.size() == 7) {
      v.texts.emplace_back(cells.begin() + 1, cells.end());
      v.colours.push_back(std::stoi(cells[1]));
    } else if (cells[0] == "entity" && cells.size() == 2) {
      v.colours.push_back(std::stoi(cells[1]));
    } else if (cells[0] == "gdal" && cells.size() == 2) {
      v.gdalTexts.push_back(cells[1]);
    } else if (cells[0] == "nogdal") {
      v.gdal = false;
    }
  }
  std::sort(v.gdalTexts.begin(), v.gdalTexts.end());
  return v;
}

std::vector<std::string> SortedTexts(const ReaderView& v) {
  std::vector<std::string> texts;
  for (const auto& t : v.texts) texts.push_back(t[5]);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Every colour the export may write: one for each colour index.
bool IsExportColour(int aci) {
  for (int index = 0; index < 16; ++index)
    if (jv::ColorToAci(index) == aci) return true;
  return false;
}

// The panel's reader by opening the file, the engine's by the DWG read item.
ProbeOutput ReadBack(const TempFolder& temp, const std::string& dxf, bool engine) {
  if (!engine) return Probe("--open " + Shell(dxf) + " --dump");
  temp.Write("engine.probe", "file " + dxf + "\naction DWGReadItem\n");
  return Probe("--dump " + Shell(temp.File("engine.probe")));
}

// CP932 bytes of the Japanese texts used below.
const std::string kBig = "BIG \x91\xe5\x82\xab\x82\xa2";          // BIG 大きい
const std::string kLayerWithSlash = "\x90\xa1\x96\x40/\x92\x8d\x8b\x4c";  // 寸法/注記

// Every kind of element the export writes but the symbol (which needs its
// file), on layers whose names DXF forbids, notes in the colours 1-15 but
// black and white (which the readers give the automatic pen), one of them
// turned, and notes holding carets.
jv::Drawing EveryKind() {
  jv::Drawing d;
  const jv::ModelSettings s;
  jv::NewDrawing(d, "every.jv1", s);
  d.Pages[0].Layers[0].LayerName = kLayerWithSlash;
  jv::AddLayer(d, "a b<c>");
  jv::AddLayer(d, "a b<c>");
  d.CurrentLayer = 0;
  jv::AddPointElement(d, 1, 5, 5);
  jv::AddLineElement(d, 2, 1, 1, 0, 0, 100, 0);
  jv::AddCircleElement(d, 3, 0, 1, 50, 50, 10);
  jv::AddArcElement(d, 4, 0, 1, 80, 50, 10, 0, std::numbers::pi / 2);
  jv::AddEllipseElement(d, 5, 0, 1, 120, 50, 0, 40, 20, 0, 2 * std::numbers::pi);
  const std::vector<jv::tgPoint> curve = {{0, 100}, {20, 120}, {40, 100}, {60, 120}};
  jv::AddCurveElement(d, 6, 0, 1, curve, false);
  const std::vector<jv::tgP2> hatch = {{0, 130, 30, 130}, {0, 132, 30, 132}};
  jv::AddHatchElement(d, 8, 0, 1, hatch);
  d.CurrentLayer = 1;
  jv::AddLinearDimensionElement(d, 9, 1, 50, 20, 0, 10, 100, 10, 0, 0, 1, 1, 0, 0, 0, {"100", "", ""});
  jv::AddDiameterDimensionElement(d, 10, 1, 50, 70, 50, 50, 10, 1, 1, 0, {"", "", ""});
  jv::AddLeaderDimensionElement(d, 11, 1, 70, 70, 50, 50, 10, 1, 1, 0, {"", "", ""});
  jv::AddRadiusDimensionElement(d, 12, 1, 90, 70, 80, 50, 10, 0, 1, 0, 0, {"", "", ""});
  jv::AddChamferDimensionElement(d, 13, 1, 150, 20, 140, 0, 150, 10, 1, 0, {"", "", ""});
  jv::AddAngleDimensionElement(d, 14, 1, 20, 40, 0, 0, 0, std::numbers::pi / 4, 0, 0, 1, 1, 0, 0, 0,
                               {"", "", ""});
  jv::AddCoordinateDimensionElement(d, 15, 1, 160, 80, 150, 70, 1, 0, "Y=70", "X=150");
  d.CurrentLayer = 2;
  jv::AddLeaderNoteElement(d, 0, 1, 170, 100, 160, 90, "leader^note", 1, 0);
  jv::AddArrowElement(d, 7, 1, 170, 110, 180, 110, 1);
  jv::AddTwoLineArrowElement(d, 1, 1, 170, 120, 180, 120, 175, 125, 1);
  jv::AddThreeLineArrowElement(d, 2, 1, 170, 130, 180, 130, 175, 135, 172, 135, 1);
  jv::AddBalloonElement(d, 3, 1, 190, 100, 180, 90, 5, "7", 1, 0);
  for (int colour = 1; colour <= 15; ++colour) {
    if (colour == 7) continue;
    jv::AddTextElement(d, s, colour, 200, 10 * colour, 0, 2.5, "colour " + std::to_string(colour), "", 0);
  }
  jv::AddTextElement(d, s, 12, 0, 58, 0, 7, kBig, "", 0);
  jv::AddTextElement(d, s, 2, 100, 150, std::numbers::pi / 6, 5, "a^Jb", "", 0);
  jv::AddTextElement(d, s, 3, 100, 170, 0, 5, "10^8 %%d", "", 0);
  return d;
}

struct EveryKindExport : testing::Test {
  TempFolder temp{"jv_dxf_every_kind"};
  std::string dump;  // the drawing as the probe opened it
  std::string dxf;   // the export's file
  void SetUp() override {
    jv::Drawing d = EveryKind();
    ASSERT_TRUE(jv::SaveDrawingFile(d, temp / "every.jv1").ok);
    dxf = temp.File("every.dxf");
    const ProbeOutput r = Probe("--open " + Shell(temp.File("every.jv1")) + " --dump --dxf " + Shell(dxf));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    dump = r.out;
    ASSERT_EQ(LinesStartingWith(dump, "element ").size(), d.Elements.size());
  }
};

// Both of the program's readers give every point, line, circle, arc and
// note back with its colour, place, size and text (carets included). A
// "%%d" comes back as the degree sign it stands for, as in other readers.
TEST_F(EveryKindExport, BothReadersGiveThePlainElementsBack) {
  std::vector<std::string> drawn = PlainElements(dump);
  std::erase_if(drawn, [](const std::string& e) { return e.find("%%d") != std::string::npos; });
  ASSERT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const std::string& e) { return e.starts_with("type=32"); }),
            16);
  for (const bool engine : {false, true}) {
    SCOPED_TRACE(engine ? "engine" : "panel");
    const ProbeOutput back = ReadBack(temp, dxf, engine);
    ASSERT_EQ(back.status, 0) << back.out.substr(0, 2000);
    const std::vector<std::string> read = PlainElements(back.out);
    for (const std::string& e : drawn) EXPECT_TRUE(std::binary_search(read.begin(), read.end(), e)) << e;
  }
}

// ezdxf finds nothing to mend, every entity has one of the export's
// colours, the notes their colour's nearest DXF colour, their capitals'
// height and foot (a Japanese one its cell), and GDAL gets the drawing's texts with the carets shown.
TEST_F(EveryKindExport, OtherReadersDrawTheTextsAsTheWindowDoes) {
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (the check by other readers)");
  const ReaderView v = ReadWithOtherReaders(temp, python, dxf);
  ASSERT_EQ(v.errors, 0) << v.messages;
  EXPECT_EQ(v.fixes, 0) << v.messages;
  for (const int aci : v.colours) EXPECT_TRUE(IsExportColour(aci)) << aci;
  std::map<std::string, std::vector<std::string>> byText;
  for (const auto& t : v.texts) byText[t[5]] = t;
  struct Row {
    std::string text;
    int aci;
    const char *height, *x, *y;
  };
  // Size s at (x, y): height 0.65 s, foot 0.23 s up the text.
  const Row rows[] = {
      {"colour 8", 222, "1.625000", "200.000000", "80.575000"},
      {"colour 12", 150, "1.625000", "200.000000", "120.575000"},
      {"colour 15", 253, "1.625000", "200.000000", "150.575000"},
      // A text holding full-width characters: its cell, at its point.
      {"BIG \xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\x84", 150, "7.000000", "0.000000", "58.000000"},
      {"a^Jb", 3, "3.250000", "99.425000", "150.995929"},
      {"10^8 \xc2\xb0", 5, "3.250000", "100.000000", "171.150000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    ASSERT_EQ(byText.count(r.text), 1u);
    const auto& t = byText[r.text];
    EXPECT_EQ(std::stoi(t[0]), r.aci);
    EXPECT_EQ(t[1], r.height);
    EXPECT_EQ(t[2], r.x);
    EXPECT_EQ(t[3], r.y);
  }
  std::set<std::string> layers;
  for (const auto& t : v.texts) layers.insert(t[4]);
  EXPECT_TRUE(layers.count("a b_c_") && layers.count("a b_c__2")) << testing::PrintToString(layers);
  JV_REQUIRE_INPUT(v.gdal, "gdal-bin (GDAL's reading)");
  EXPECT_EQ(v.gdalTexts, SortedTexts(v));
  for (const char* shown : {"a^Jb", "leader^note"})
    EXPECT_TRUE(std::binary_search(v.gdalTexts.begin(), v.gdalTexts.end(), shown)) << shown;
}

// Every shared JWW drawing's export: no audit error, the export's colours
// only, and the drawing's texts in ezdxf and in GDAL.
TEST(SharedDrawingsExport, OtherReadersReadEveryOne) {
  const auto data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (the check by other readers)");
  std::vector<std::filesystem::path> drawings;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data / "jww"))
    if (e.path().extension() == ".jww") drawings.push_back(e.path());
  std::sort(drawings.begin(), drawings.end());
  ASSERT_FALSE(drawings.empty());
  TempFolder temp{"jv_dxf_shared"};
  for (const auto& jww : drawings) {
    SCOPED_TRACE(jww.filename().string());
    const std::string dxf = temp.File("out.dxf");
    const ProbeOutput r = Probe("--open " + Shell(jww.string()) + " --dump --dxf " + Shell(dxf));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const ReaderView v = ReadWithOtherReaders(temp, python, dxf);
    EXPECT_EQ(v.errors, 0) << v.messages;
    for (const int aci : v.colours) EXPECT_TRUE(IsExportColour(aci)) << aci;
    EXPECT_EQ(SortedTexts(v), ReaderTexts(r.out));
    if (v.gdal) EXPECT_EQ(v.gdalTexts, ReaderTexts(r.out));
  }
}

}  // namespace
