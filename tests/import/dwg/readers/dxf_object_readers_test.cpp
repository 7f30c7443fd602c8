/*
 * Feeds short DXF texts, built in memory from group code and value pairs, through the DXF stream
 * reader and checks the model objects that come out. Each test wraps its pairs in one section,
 * reads them into a fresh converter and then looks at entities by index or at table items by name.
 * The converter returned by the helpers owns what the tests look at, so it has to stay in scope
 * while the plain pointers are used. The cases concentrate on groups that are left out, repeated,
 * or mean different things in different entities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {
namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// The text holds this one section only, so entities are read without any tables and table tests
// have no entities. Values are written as given, blanks included, because some tests depend on
// them.
std::unique_ptr<TcdDXFConverter> ReadSection(const std::string& Section, const Pairs& Body) {
  std::string s = "0\nSECTION\n2\n" + Section + "\n";
  for (const auto& [code, value] : Body) s += std::to_string(code) + "\n" + value + "\n";
  s += "0\nENDSEC\n0\nEOF\n";
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(s);
  ReadDXFStream(*conv, in);
  return conv;
}

std::unique_ptr<TcdDXFConverter> ReadEntities(const Pairs& Body) { return ReadSection("ENTITIES", Body); }

// The draw order may put entities of other depths first.
template <class T> T* First(const TcdDXFConverter& Conv) {
  // The match is on the exact class, so an object of a derived class is not taken for its base.
  // The result is null when there is none.
  for (int i = 0; i < Conv.GetCount(csEntities); ++i)
    if (IsExactly<T>(Conv.GetEntity(i))) return static_cast<T*>(Conv.GetEntity(i));
  return nullptr;
}

TEST(DxfObjectReaders, LwpolylineVerticesTakeElevationAndOnlyTheirOwnWidths) {
  // Each group 10 starts a new vertex, and 40, 41 and 42 belong to the vertex begun last. Here
  // they describe the second one, and the third must fall back to 0 rather than inherit them. The
  // single 38 gives every vertex its Z.
  auto conv = ReadEntities({{0, "LWPOLYLINE"}, {38, "5"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"},
                            {40, "0.5"}, {41, "0.25"}, {42, "1"}, {10, "1"}, {20, "1"}});
  auto* poly = As<TcdDXFPolyline>(conv->GetEntity(0));
  ASSERT_NE(poly, nullptr);
  ASSERT_EQ(poly->Vertexes.size(), 3u);
  EXPECT_TRUE(poly->GetClosed());
  const float widths[3][2] = {{0, 0}, {0.5f, 0.25f}, {0, 0}};
  const double bulges[3] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    auto* v = poly->GetVertex(i);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->Point.Z, 5) << i;
    EXPECT_FLOAT_EQ(v->StartWidth, widths[i][0]) << i;
    EXPECT_FLOAT_EQ(v->EndWidth, widths[i][1]) << i;
    EXPECT_DOUBLE_EQ(v->Bulge, bulges[i]) << i;
  }
}

TEST(DxfObjectReaders, CurvesWithoutEndGroupsCloseTheTurn) {
  // The arc has a start angle but no 51, and the ellipse has neither 41 nor 42. The missing ends
  // must become 360, not 0, or the curves would have no length.
  auto conv = ReadEntities({{0, "ARC"}, {10, "1"}, {40, "2"}, {50, "30"}, {0, "ELLIPSE"}, {10, "0"}, {11, "4"},
                            {40, "0.5"}, {0, "CIRCLE"}, {40, "3"}});
  auto* arc = As<TcdDXFArc>(conv->GetEntity(0));
  ASSERT_NE(arc, nullptr);
  EXPECT_DOUBLE_EQ(arc->StartAngle, 30);
  EXPECT_DOUBLE_EQ(arc->EndAngle, 360);
  auto* ellipse = As<TcdDXFEllipse>(conv->GetEntity(1));
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->StartAngle, 0, 1e-9);
  EXPECT_NEAR(ellipse->EndAngle, 360, 1e-9);
  EXPECT_DOUBLE_EQ(ellipse->MajorAxis.X, 4);
  EXPECT_DOUBLE_EQ(ellipse->Ratio, 0.5);
  auto* circle = As<TcdDXFCircle>(conv->GetEntity(2));
  ASSERT_NE(circle, nullptr);
  EXPECT_DOUBLE_EQ(circle->Radius, 3);
  // A full circle: its last sampled point is its first.
  ASSERT_GE(circle->PolyPoints.size(), 2u);
  EXPECT_NEAR(circle->PolyPoints.front().X, circle->PolyPoints.back().X, 1e-9);
  EXPECT_NEAR(circle->PolyPoints.front().Y, circle->PolyPoints.back().Y, 1e-9);
}

TEST(DxfObjectReaders, InsertsAndDimensionBlockReferences) {
  // The same codes mean different things here. In an INSERT, 41 to 43 are scales and 50 is the
  // angle; in the DIMENSION they must not reach Scale or Angle, which stay at 1 and 0 despite the
  // values 2, 3, 4 and 30.
  auto conv = ReadEntities({{0, "INSERT"}, {2, "NONE"}, {10, "1"}, {50, "45"}, {0, "DIMENSION"}, {2, "*D1"},
                            {10, "1"}, {11, "2"}, {12, "7"}, {22, "8"}, {32, "9"}, {13, "3"}, {14, "4"},
                            {41, "2"}, {42, "3"}, {43, "4"}, {50, "30"}, {70, "33"}});
  auto* insert = As<TcdDXFInsert>(conv->GetEntity(0));
  ASSERT_NE(insert, nullptr);
  EXPECT_DOUBLE_EQ(insert->Scale.X, 1);
  EXPECT_DOUBLE_EQ(insert->Scale.Y, 1);
  EXPECT_DOUBLE_EQ(insert->Scale.Z, 1);
  EXPECT_FLOAT_EQ(insert->Angle, 45);
  auto* dim = As<TcdDXFDimension>(conv->GetEntity(1));
  ASSERT_NE(dim, nullptr);
  EXPECT_FLOAT_EQ(dim->Angle, 0);
  EXPECT_DOUBLE_EQ(dim->Scale.X, 1);
  EXPECT_DOUBLE_EQ(dim->Scale.Y, 1);
  EXPECT_DOUBLE_EQ(dim->Scale.Z, 1);
  // The insertion point of a dimension comes from 12, 22 and 32; group 10 goes to DefPoint
  // instead.
  EXPECT_DOUBLE_EQ(dim->Point.X, 7);
  EXPECT_DOUBLE_EQ(dim->Point.Y, 8);
  EXPECT_DOUBLE_EQ(dim->Point.Z, 9);
  EXPECT_DOUBLE_EQ(dim->DefPoint.X, 1);
  EXPECT_DOUBLE_EQ(dim->MiddlePoint.X, 2);
  EXPECT_DOUBLE_EQ(dim->LinDefPoint1.X, 3);
  EXPECT_DOUBLE_EQ(dim->LinDefPoint2.X, 4);
  EXPECT_EQ(dim->DimFlags, 33);
}

TEST(DxfObjectReaders, StylesAndActiveViewport) {
  auto conv = ReadSection("TABLES", {{0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "NOFILE"}, {3, ""}, {0, "STYLE"},
                                     {2, "ROMAN"}, {3, " romans.shx "}, {41, "0.8"}, {0, "ENDTAB"}, {0, "TABLE"},
                                     {2, "VPORT"}, {0, "VPORT"}, {2, "OTHER"}, {16, "1"}, {0, "VPORT"},
                                     {2, "*active"}, {16, "0"}, {26, "1"}, {36, "1"}, {51, "15"}, {0, "ENDTAB"}});
  TcdDXFStyle* no_file = conv->StyleByName("NOFILE");
  EXPECT_EQ(no_file->PrimaryFont, "simplex.shx");
  TcdDXFStyle* roman = conv->StyleByName("ROMAN");
  // The blanks around the file name are cut off.
  EXPECT_EQ(roman->PrimaryFont, "romans.shx");
  EXPECT_FLOAT_EQ(roman->WidthFactor, 0.8f);
  // The entry OTHER comes first with X = 1, yet X is 0 here: only the active entry counts, and its
  // name is matched without regard to case.
  EXPECT_DOUBLE_EQ(conv->ViewDirection.X, 0);
  EXPECT_DOUBLE_EQ(conv->ViewDirection.Y, 1);
  EXPECT_FLOAT_EQ(conv->ViewTwist, 15);
  // The direction (0, 1, 1) is not straight down the Z axis, so the drawing counts as 3D.
  EXPECT_EQ(conv->Is3D, 1);

  // Without an active entry the direction of OTHER is ignored and the drawing stays flat.
  auto flat = ReadSection("TABLES", {{0, "TABLE"}, {2, "VPORT"}, {0, "VPORT"}, {2, "OTHER"}, {16, "1"},
                                     {0, "ENDTAB"}});
  EXPECT_EQ(flat->Is3D, 0);
  EXPECT_DOUBLE_EQ(flat->ViewDirection.X, 0);
}

TEST(DxfObjectReaders, SolidHatchBecomesCurvePolygonAndGradientKeepsItsColour) {
  // One boundary path (91) with four edges (93). Each 72 of 1 opens a straight edge from 10, 20 to
  // 11, 21, and the edges run round the unit square back to (0, 0). The closing 97 says that no
  // source objects follow.
  const Pairs square = {{91, "1"}, {92, "1"}, {93, "4"}, {72, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                        {72, "1"}, {10, "1"}, {20, "0"}, {11, "1"}, {21, "1"}, {72, "1"}, {10, "1"}, {20, "1"},
                        {11, "0"}, {21, "1"}, {72, "1"}, {10, "0"}, {20, "1"}, {11, "0"}, {21, "0"}, {97, "0"}};
  Pairs body = {{0, "HATCH"}, {2, "SOLID"}, {62, "1"}, {70, "1"}, {10, "0"}, {20, "0"}};
  body.insert(body.end(), square.begin(), square.end());
  body.insert(body.end(), {{0, "HATCH"}, {2, "SOLID"}, {62, "1"}, {70, "1"}, {10, "0"}, {20, "0"}});
  body.insert(body.end(), square.begin(), square.end());
  // The decimal colours are 0xFF0000 and 0x0000FF, so each is the other with its red and blue
  // bytes exchanged.
  body.insert(body.end(), {{450, "1"}, {421, "16711680"}, {421, "255"}, {470, "LINEAR"}});
  body.insert(body.end(), {{0, "HATCH"}, {2, "ANSI31"}, {70, "0"}, {10, "0"}, {20, "0"}});
  body.insert(body.end(), square.begin(), square.end());
  // Group 53 starts a pattern line, 45 and 46 give its offset, and 79 announces the two dash
  // lengths that follow as 49.
  body.insert(body.end(), {{53, "45"}, {43, "0"}, {44, "0"}, {45, "-0.1"}, {46, "0.1"}, {79, "2"}, {49, "0.5"},
                           {49, "-0.25"}});
  auto conv = ReadEntities(body);
  ASSERT_EQ(conv->GetCount(csEntities), 3);

  auto* solid = conv->GetEntity(0);
  // A solid fill must not come out as a hatch object: with 70 set to 1 the entity becomes a curve
  // polygon, with 70 set to 0 it stays a TcdCADHatch.
  EXPECT_TRUE(IsExactly<TcdCADCurvePolygon>(solid));
  auto* polygon = As<TcdCADCurvePolygon>(solid);
  ASSERT_NE(polygon, nullptr);
  ASSERT_TRUE(polygon->BoundaryData);
  ASSERT_EQ(polygon->BoundaryData->size(), 1u);
  EXPECT_EQ((*polygon->BoundaryData)[0]->Edges.size(), 4u);
  EXPECT_EQ(polygon->GetColor(), TcdDXFConverter::IntToColor(1));

  auto* gradient = As<TcdCADCurvePolygon>(conv->GetEntity(1));
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->GradientName, "LINEAR");
  EXPECT_EQ(gradient->GetColor(), 0x0000FF);  // 0xFF0000 as RGB is blue
  EXPECT_EQ(gradient->FillValue, 0xFF0000);

  auto* hatch = As<TcdCADHatch>(conv->GetEntity(2));
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->PatternName, "ANSI31");
  ASSERT_EQ(hatch->PatternLines.size(), 1u);
  const TcdPatternLine& line = *hatch->PatternLines[0];
  EXPECT_DOUBLE_EQ(line.Angle, 45);
  // The offset is kept as written. Turned into the axes of the 45 degree line, its Y would be
  // about 0.141 instead.
  EXPECT_DOUBLE_EQ(line.Offset.Y, 0.1);
  ASSERT_TRUE(line.Lines);
  EXPECT_EQ(line.Lines->Ticks, (std::vector<float>{0.5f, -0.25f}));
}

TEST(DxfObjectReaders, TextsTablesAndLayers) {
  // The line type table stands before the layer table, so the name in group 6 can be found when
  // the layer is read.
  auto tables = ReadSection("TABLES", {{0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "DASHED"}, {49, "0.5"},
                                       {49, "-0.25"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"},
                                       {2, "WALLS"}, {6, "DASHED"}, {62, "3"}, {290, "0"}, {0, "ENDTAB"}});
  TcdDXFLineType* dashed = tables->LTypeByName("DASHED");
  ASSERT_NE(dashed, nullptr);
  EXPECT_EQ(dashed->Lines.Ticks, (std::vector<float>{0.5f, -0.25f}));
  TcdDXFLayer* walls = tables->LayerByName("WALLS");
  EXPECT_EQ(walls->Lines, &dashed->Lines);
  EXPECT_EQ(walls->Plottable, 0);
  EXPECT_EQ(walls->GetColor(), TcdDXFConverter::IntToColor(3));

  // The TEXT has no second point, so HasSecond must be false. The MTEXT comes in pieces, with the
  // 3 groups first and the 1 group last, joined in that order with their trailing blanks kept.
  auto conv = ReadEntities({{0, "TEXT"}, {1, "AB"}, {10, "1"}, {40, "2.5"}, {50, "90"}, {0, "ATTDEF"}, {1, "v"},
                            {2, "TAG"}, {40, "1"}, {11, "3"}, {21, "4"}, {73, "12"}, {74, "2"}, {0, "MTEXT"}, {3, "one "}, {3, "two "},
                            {1, "three"}, {40, "1"}, {71, "5"}});
  // Found by class rather than by index, since the order of the entities may differ from the file.
  auto* text = First<TcdDXFText>(*conv);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, "AB");
  EXPECT_FALSE(text->HasSecond());
  EXPECT_FLOAT_EQ(text->Rotation, 90);
  auto* attdef = First<TcdDXFAttdef>(*conv);
  ASSERT_NE(attdef, nullptr);
  EXPECT_EQ(attdef->Tag, "TAG");
  // In an ATTDEF the vertical alignment is group 74. Taking 73, as in a TEXT, would give 12.
  EXPECT_EQ(attdef->VAlign, 2);
  auto* mtext = First<TcdDXFMText>(*conv);
  ASSERT_NE(mtext, nullptr);
  EXPECT_EQ(mtext->Text, "one two three");
  EXPECT_EQ(mtext->Attachment, 5);
}

TEST(DxfObjectReaders, AcisBodyTakesItsTextAndPenLine) {
  // Record texts in the stored form (XOR 0x5F, blanks kept).
  auto stored = [](const std::string& s) {
    std::string r;
    // XOR with the same value undoes itself. For example, '4' (0x34) is stored as 'k' (0x6B).
    for (char c : s) r += c == ' ' ? ' ' : static_cast<char>(c ^ 0x5F);
    return r;
  };
  const std::string sat = stored("400 0 1 0 body $-1 $1 $-1 $-1 #");
  // The cut after 10 characters falls right behind a blank, so the first piece ends in one. It
  // must not be trimmed, or the joined text would differ from sat.
  auto conv = ReadEntities({{0, "3DSOLID"}, {5, "2A"}, {8, "SOLIDS"}, {62, "5"}, {67, "1"}, {70, "1"},
                            {1, sat.substr(0, 10)}, {3, sat.substr(10)}});
  auto* solid = As<TcdDXF3dSolid>(conv->GetEntity(0));
  ASSERT_NE(solid, nullptr);
  // The text is kept in its stored form, not decoded.
  EXPECT_EQ(solid->SATText, sat);
  // Handles are hexadecimal: "2A" is 42.
  EXPECT_EQ(solid->GetHandle(), 0x2A);
  // No layer table was read, so the layer has to exist just from being named by the entity.
  EXPECT_EQ(solid->Layer->Name, "SOLIDS");
  EXPECT_EQ(solid->GetColor(), TcdDXFConverter::IntToColor(5));
  EXPECT_EQ(solid->GetCount(), 0);  // a body without a lump
  EXPECT_EQ(solid->GetPaperSpace(), 1);
}

}  // namespace
}  // namespace jv::dwg
