// The DXF export of a Japanese drawing through the probe: its header names
// the version and code page, the program reads the export back as it read
// it without them, and an independent DXF reader gets the texts right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"
#include "core/files/drawing_file.h"
#include "core/files/dxf_writer.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "tests/core/files/dxf_test_support.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using probe_import::Samples;

// The text1 fields of the dump's elements that have one, sorted.
std::vector<std::string> Texts(const std::string& dump) {
  std::vector<std::string> texts;
  for (const std::string& line : LinesStartingWith(dump, "element ")) {
    const size_t at = line.find(" text1=\"");
    const size_t end = line.find("\" text2=", at);
    if (at == std::string::npos || end == std::string::npos) continue;
    std::string text = line.substr(at + 8, end - at - 8);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::string Elements(const std::string& dump) {
  std::string lines;
  for (const std::string& line : LinesStartingWith(dump, "element ")) lines += line + "\n";
  return lines;
}

// The export without its header variables: the form the program wrote
// before it named them.
std::string WithoutHeaderVariables(std::string dxf) {
  const std::string head = "  2\r\nHEADER\r\n";
  const size_t from = dxf.find(head) + head.size();
  dxf.erase(from, dxf.find("  0\r\nENDSEC\r\n", from) - from);
  return dxf;
}

struct ExportOfTest2 : testing::Test {
  TempFolder temp{"jv_probe_dxf_export"};
  std::string dxf;   // the export's bytes
  std::string dump;  // the drawing that was exported
  void SetUp() override {
    const auto data = Samples();
    JV_REQUIRE_INPUT(!data.empty(), "shared test data");
    const ProbeOutput r = Probe("--open " + Shell((data / "jww/ezjww/Test2.jww").string()) + " --dump --dxf " +
                                Shell(temp.File("test2.dxf")));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    dump = r.out;
    dxf = temp.Read("test2.dxf");
    ASSERT_FALSE(dxf.empty());
  }
};

TEST_F(ExportOfTest2, HeaderNamesTheVersionAndTheJapaneseCodePage) {
  EXPECT_EQ(dxf.rfind("999\r\n" + std::string(jv::kDxfExportComment) +
                          "\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
                          "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n  9\r\n$EXTMIN\r\n",
                      0),
            0u)
      << dxf.substr(0, 200);
}

// Both of the program's DXF readers, the import panel's (by opening the
// file) and the engine's (the DWG read item), give the same elements from
// the export as from the export without its header variables, and the
// drawing's texts among them.
TEST_F(ExportOfTest2, TheProgramsReadersReadItBackAsBefore) {
  temp.Write("bare.dxf", WithoutHeaderVariables(dxf));
  ASSERT_NE(temp.Read("bare.dxf"), dxf);
  // The engine is reached through the DWG read item given the file.
  auto read = [&](bool engine, const std::string& name) {
    if (!engine) return Probe("--open " + Shell(temp.File(name)) + " --dump");
    temp.Write(name + ".probe", "file " + temp.File(name) + "\naction DWGReadItem\n");
    return Probe("--dump " + Shell(temp.File(name + ".probe")));
  };
  for (const bool engine : {false, true}) {
    SCOPED_TRACE(engine ? "engine" : "panel");
    const ProbeOutput now = read(engine, "test2.dxf");
    const ProbeOutput before = read(engine, "bare.dxf");
    ASSERT_EQ(now.status, 0) << now.out.substr(0, 2000);
    ASSERT_FALSE(Elements(now.out).empty());
    EXPECT_EQ(Elements(now.out), Elements(before.out));
    EXPECT_EQ(Texts(now.out), Texts(dump));
  }
}

// ezdxf takes the texts in the code page the header names, with no error
// on reading or recovering, and gives the drawing's texts in Unicode.
TEST_F(ExportOfTest2, AnIndependentReaderGetsTheJapaneseTexts) {
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf");
  temp.Write("texts.py",
             "import sys, ezdxf\n"
             "from ezdxf import recover\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "_, auditor = recover.readfile(sys.argv[1])\n"
             "out = open(sys.argv[2], 'w', encoding='utf-8')\n"
             "print(doc.encoding, len(auditor.errors), file=out)\n"
             "for e in doc.modelspace().query('TEXT'):\n"
             "    print(e.dxf.text, file=out)\n");
  const int rc = std::system((python + " " + Shell(temp.File("texts.py")) + " " + Shell(temp.File("test2.dxf")) +
                              " " + Shell(temp.File("texts.txt")))
                                 .c_str());
  ASSERT_EQ(rc, 0);
  std::vector<std::string> lines = LinesStartingWith(temp.Read("texts.txt"), "");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "cp932 0");
  lines.erase(lines.begin());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, Texts(dump));
  for (const char* text : {"真北", "５ｍライン"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
}

// Arcs of polylines in planes a hair off standing on edge to the plan
// (extrusion (1, 0, 8e-11)) come in as ellipses 8e-11 as wide as long. The
// export wrote them as ELLIPSEs of that axis ratio, below the least the
// format holds (1e-6): ezdxf widened them ("Fixed invalid ratio") and the
// DXF-read item left them out, named "ELLIPSE". Such an ellipse goes as
// the line it covers, which both readers and ezdxf take as it is (ezdxf
// puts the source's arcs on x = 0, y 0..10 and on y = 0, x 0..10).
TEST(FlatEllipseExport, IsWrittenAsTheLineItCovers) {
  TempFolder temp("jv_probe_flat_ellipse");
  const auto bulged = [](const std::string& extrusion) {
    return "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n" + extrusion +
           "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n42\n1\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n30\n0\n"
           "0\nSEQEND\n8\n0\n";
  };
  temp.Write("near_edge.dxf", "0\nSECTION\n2\nENTITIES\n" + bulged("210\n1\n220\n0\n230\n8e-11\n") +
                                  bulged("210\n0\n220\n-1\n230\n8e-11\n") +
                                  "0\nLINE\n8\n0\n10\n0\n20\n-5\n11\n30\n21\n-5\n0\nENDSEC\n0\nEOF\n");
  const ProbeOutput opened =
      Probe("--open " + Shell(temp.File("near_edge.dxf")) + " --dump --dxf " + Shell(temp.File("out.dxf")));
  ASSERT_EQ(opened.status, 0) << opened.out.substr(0, 2000);
  size_t flat = 0;
  for (const std::string& e : LinesStartingWith(opened.out, "element "))
    if (e.find(" type=5 ") != std::string::npos) {
      const std::vector<double> g = probe_import::Geom(e);
      EXPECT_LT(g[4], 1e-6 * g[3]) << e;
      ++flat;
    }
  ASSERT_EQ(flat, 2u) << opened.out.substr(0, 2000);
  const std::string dxf = temp.Read("out.dxf");
  EXPECT_EQ(dxf.find("\r\nELLIPSE\r\n"), std::string::npos);
  const std::multiset<std::string> lines = {probe_shapes::LineShape(0, 0, 0, 10), probe_shapes::LineShape(0, 0, 10, 0),
                                            probe_shapes::LineShape(0, -5, 30, -5)};
  temp.Write("item.probe", "file " + temp.File("out.dxf") + "\naction DXFReadItem\n");
  for (const bool item : {false, true}) {
    SCOPED_TRACE(item ? "DXF-read item" : "File > Open");
    const ProbeOutput back = item ? Probe("--dump --log " + Shell(temp.File("item.probe")))
                                  : Probe("--open " + Shell(temp.File("out.dxf")) + " --dump --log");
    ASSERT_EQ(back.status, 0) << back.out.substr(0, 2000);
    EXPECT_EQ(probe_shapes::Shapes(back.out), lines) << probe_shapes::Listed(probe_shapes::Shapes(back.out));
    EXPECT_TRUE(LinesStartingWith(back.out, "message ").empty()) << back.out.substr(0, 2000);
  }
  const std::string python = jv::test::PythonWithEzdxf();
  if (python.empty()) return;  // the checks above need no other reader
  temp.Write("audit.py",
             "import sys\n"
             "from ezdxf import recover\n"
             "doc, auditor = recover.readfile(sys.argv[1])\n"
             "kinds = sorted(e.dxftype() for e in doc.modelspace())\n"
             "open(sys.argv[2], 'w').write(f'{len(auditor.errors)} {len(auditor.fixes)} {kinds}')\n");
  ASSERT_EQ(std::system((python + " " + Shell(temp.File("audit.py")) + " " + Shell(temp.File("out.dxf")) + " " +
                         Shell(temp.File("audit.txt")))
                            .c_str()),
            0);
  EXPECT_EQ(temp.Read("audit.txt"), "0 0 ['LINE', 'LINE', 'LINE']");
}

// An arc of radius 2.5e15 over about 10 mm (as a polyline's bulge of
// 1e-15 came in before such bulges were read as lines) was exported with
// equal start and end angles: nothing to every reader, the program
// included. It goes as the line between its ends; an ordinary arc beside it
// stays an ARC. The element's angles hold its ends only to about 2 mm.
TEST(NoiseArcExport, IsWrittenAsTheLineItCovers) {
  TempFolder temp("jv_probe_noise_arc");
  const std::string drawing = temp.File("noise.jv1");
  {
    jv::Drawing d;
    jv::NewDrawing(d, drawing, {});
    constexpr double kPi = 3.141592653589793;
    jv::AddArcElement(d, 1, 0, 1, 5, 2.5e15, 2.5e15, 1.5 * kPi - 2e-15, 1.5 * kPi + 2e-15);
    jv::AddArcElement(d, 1, 0, 1, 50, 0, 10, 0, kPi / 2);
    ASSERT_TRUE(jv::SaveDrawingFile(d, drawing).ok);
  }
  const ProbeOutput exported = Probe("--open " + Shell(drawing) + " --dxf " + Shell(temp.File("out.dxf")));
  ASSERT_EQ(exported.status, 0) << exported.out.substr(0, 2000);
  const auto entities = jv::test::DxfEntities(temp.Read("out.dxf"));
  std::multiset<std::string> kinds;
  for (const auto& e : entities) kinds.insert(e.front().second);
  EXPECT_EQ(kinds, (std::multiset<std::string>{"ARC", "LINE"}));
  temp.Write("item.probe", "file " + temp.File("out.dxf") + "\naction DXFReadItem\n");
  for (const bool item : {false, true}) {
    SCOPED_TRACE(item ? "DXF-read item" : "File > Open");
    const ProbeOutput back = item ? Probe("--dump --log " + Shell(temp.File("item.probe")))
                                  : Probe("--open " + Shell(temp.File("out.dxf")) + " --dump --log");
    ASSERT_EQ(back.status, 0) << back.out.substr(0, 2000);
    EXPECT_TRUE(LinesStartingWith(back.out, "message ").empty()) << back.out.substr(0, 2000);
    size_t lines = 0, arcs = 0;
    for (const std::string& e : LinesStartingWith(back.out, "element ")) {
      const std::vector<double> g = probe_import::Geom(e);
      if (e.find(" type=1 ") != std::string::npos) {
        ++lines;
        EXPECT_NEAR(std::min(g[0], g[2]), 0, 2.5) << e;
        EXPECT_NEAR(std::max(g[0], g[2]), 10, 2.5) << e;
        EXPECT_NEAR(g[1], 0, 1e-6) << e;
        EXPECT_NEAR(g[3], 0, 1e-6) << e;
      } else if (e.find(" type=3 ") != std::string::npos) {
        ++arcs;
        EXPECT_NEAR(g[2], 10, 1e-9) << e;
      }
    }
    EXPECT_EQ(lines, 1u) << back.out.substr(0, 2000);
    EXPECT_EQ(arcs, 1u) << back.out.substr(0, 2000);
  }
}

// Layers "ア" (83 41) and "ヂ" (83 61) differ in a second byte that looks
// like a letter: the export's check for names met before took them as one
// and wrote the second as "ヂ_2". They come back as the two layers they were.
TEST(KanaLayersExport, ComeBackAsTheTwoLayersTheyWere) {
  TempFolder temp("jv_probe_kana_layers");
  const std::string a = "\x83\x41", b = "\x83\x61";
  temp.Write("kana.dxf", "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                         "0\nLINE\n8\n" + a + "\n10\n0\n20\n0\n11\n10\n21\n0\n"
                         "0\nLINE\n8\n" + b + "\n10\n0\n20\n5\n11\n10\n21\n5\n0\nENDSEC\n0\nEOF\n");
  const ProbeOutput opened = Probe("--open " + Shell(temp.File("kana.dxf")) + " --dxf " + Shell(temp.File("out.dxf")));
  ASSERT_EQ(opened.status, 0) << opened.out.substr(0, 2000);
  const ProbeOutput back = Probe("--open " + Shell(temp.File("out.dxf")) + " --dump");
  ASSERT_EQ(back.status, 0) << back.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(back.out, "layer "),
            (std::vector<std::string>{"layer 0.0 name=\"ア\" visible=1", "layer 0.1 name=\"ヂ\" visible=1"}))
      << back.out.substr(0, 2000);
  const std::vector<std::string> elements = LinesStartingWith(back.out, "element ");
  ASSERT_EQ(elements.size(), 2u) << back.out.substr(0, 2000);
  EXPECT_NE(elements[0].find(" layer=0 "), std::string::npos) << elements[0];
  EXPECT_NE(elements[1].find(" layer=1 "), std::string::npos) << elements[1];
}

}  // namespace
