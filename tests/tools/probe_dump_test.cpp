// The probe's dump lines, compared with lines written out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_dump.h"

namespace {

using jv::Drawing;

struct DumpCase {
  const char* name;
  // Must add exactly one element to a new drawing, since the test dumps element 0 alone.
  std::function<void(Drawing&)> make;  // adds element 0
  const char* line;
};

class ElementLines : public testing::TestWithParam<DumpCase> {};

TEST_P(ElementLines, PrintTheGeometryInTheRecordsOrder) {
  Drawing d;
  jv::NewDrawing(d, "x.jv1", jv::ModelSettings{});
  GetParam().make(d);
  // Stops the case here if nothing was added, because DumpElement does not check its index.
  ASSERT_EQ(d.Elements.size(), 1u);
  EXPECT_EQ(probe::DumpElement(d, 0), GetParam().line);
}

const DumpCase kCases[] = {
    {"Point", [](Drawing& d) { jv::AddPointElement(d, 5, 1.5, -2); },
     "element 0 type=0 page=0 layer=0 color=5 linetype=0 width=1 geom=1.500000,-2.000000 text1=\"\" "
     "text2=\"\" text3=\"\""},
    {"DeletedLine",
     [](Drawing& d) {
       // The arguments 2, 1, 3 come out as color=2 linetype=1 width=3.
       jv::AddLineElement(d, 2, 1, 3, 0, 0, 10, 20);
       // Both flags are set by hand after the add; their words stand between the width and geom.
       d.Elements[0].Deleted = 1;
       d.Elements[0].Trapped = 1;
     },
     "element 0 type=1 page=0 layer=0 color=2 linetype=1 width=3 deleted trapped "
     "geom=0.000000,0.000000,10.000000,20.000000 text1=\"\" text2=\"\" text3=\"\""},
    {"LinearDimensionWithNegativeSlant",
     [](Drawing& d) {
       // The slant -15 is passed as the byte 241 and must come back as -15, which tests the signed
       // first byte. The angle M_PI / 2 is cut to 1.570796.
       jv::AddLinearDimensionElement(d, 3, 1, 5, 12, 0, 0, 10, 0, M_PI / 2, static_cast<uint8_t>(-15), 1, 2, 1,
                                         0, 1, {"10", "-0.1", "+0.2"});
     },
     "element 0 type=16 page=0 layer=0 color=3 linetype=0 width=1 "
     "geom=5.000000,12.000000,0.000000,0.000000,10.000000,0.000000,1.570796 bytes=-15,1,2,1,0,1 "
     "text1=\"10\" text2=\"-0.1\" text3=\"+0.2\""},
    {"CurveTakesItsPointsFromTheBlock",
     [](Drawing& d) {
       // The points are not in the element's geometry area, so geom stays empty and the closed
       // flag is the only byte.
       const jv::tgPoint pts[] = {{0, 0}, {1, 2}, {3, 0.5}};
       jv::AddCurveElement(d, 1, 0, 1, pts, true);
     },
     "element 0 type=6 page=0 layer=0 color=1 linetype=0 width=1 geom= bytes=1 "
     "points=0.000000,0.000000;1.000000,2.000000;3.000000,0.500000 text1=\"\" text2=\"\" text3=\"\""},
    {"HatchingListsItsSegments",
     [](Drawing& d) {
       // Commas part the four numbers of a segment and a semicolon parts the segments.
       const jv::tgP2 segs[] = {{0, 0, 1, 1}, {2, 2, 3, 4}};
       jv::AddHatchElement(d, 4, 0, 1, segs);
     },
     "element 0 type=7 page=0 layer=0 color=4 linetype=0 width=1 geom= "
     "segments=0.000000,0.000000,1.000000,1.000000;2.000000,2.000000,3.000000,4.000000 text1=\"\" text2=\"\" "
     "text3=\"\""},
    {"NoteEscapesQuotesAndBackslashes",
     [](Drawing& d) {
       // The text is the five characters a"b\c; the dump puts a backslash before the quote and
       // before the backslash.
       jv::AddTextElement(d, jv::ModelSettings{}, 12, 1, 2, 0, 3.5, "a\"b\\c", "", 1);
     },
     "element 0 type=32 page=0 layer=0 color=12 linetype=0 width=0 geom=1.000000,2.000000,0.000000,3.500000 "
     "bytes=1 text1=\"a\\\"b\\\\c\" text2=\"\" text3=\"\""},
    {"ThreeLineArrowKeepsItsArrowCodeAtTheEnd",
     [](Drawing& d) { jv::AddThreeLineArrowElement(d, 6, 2, 0, 0, 10, 0, 8, 2, 4, 2, 3); },
     "element 0 type=36 page=0 layer=0 color=6 linetype=0 width=2 "
     "geom=0.000000,0.000000,10.000000,0.000000,8.000000,2.000000,4.000000,2.000000 bytes=3 text1=\"\" "
     "text2=\"\" text3=\"\""},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Dump, ElementLines, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DumpTest, PagesLayersAndStateFrameTheElements) {
  Drawing d;
  jv::NewDrawing(d, "x.jv1", jv::ModelSettings{});
  // Three characters of two bytes each. The second byte of the middle one is 0x43, an ASCII "C",
  // so a conversion that went byte by byte would show in the expected line.
  d.Pages[0].Layers[0].LayerName = "\x83\x8C\x83\x43\x83\x84";  // "レイヤ" in CP932
  jv::AddLayer(d, "Hidden");
  d.Pages[0].Layers[1].LayerVisible = 0;
  d.Modified = true;
  // Three records in groups 1, 1 and 2 make two steps, hence undo=2; the redo list stays empty and
  // gives 0.
  d.UndoList.resize(3);
  d.UndoList[0].Group = 1;
  d.UndoList[1].Group = 1;
  d.UndoList[2].Group = 2;
  const jv::tgPage& p = d.Pages[0];
  char page[256];
  // Paper, origin and scales are taken from the new drawing, so a change of its defaults does not
  // break this test; name, frame and shown are fixed in the text.
  std::snprintf(page, sizeof page,
                "page 0 name=\"Page0\" paper=%d orientation=%d origin=%.6f,%.6f scale=%.6f factor=%.6f frame=\"\" "
                "shown=1\n",
                p.PaperCode, p.Orientation, p.OriginX, p.OriginY, p.PageScale, p.SizeFactor);
  // The braces fill RunState with command 1000 and step 2. No element was added, so the state line
  // follows the layers directly.
  EXPECT_EQ(probe::DumpDrawing(d, {1000, 2}), std::string(page) +
                                                  "layer 0.0 name=\"レイヤ\" visible=1\n"
                                                  "layer 0.1 name=\"Hidden\" visible=0\n"
                                                  "state command=1000 step=2 modified=1 undo=2 redo=0\n");
}

}  // namespace
