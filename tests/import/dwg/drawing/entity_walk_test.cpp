// The walk of models built here into drawing elements.
#include "import/dwg/drawing/entity_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/model/draw_base.h"
#include "core/model/pages_layers.h"
#include "tests/import/dwg/model/walk_fixtures.h"
#include "tests/import/dwg/fontconfig_teardown.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

constexpr double kPi = std::numbers::pi;

struct Walked {
  jorvak::Drawing d;
  std::vector<std::string> layers;  // asked for, in order
};

Walked WalkOf(TcdDXFConverter& conv, jorvak::ModelSettings rules = {}) {
  Walked w;
  jorvak::NewDrawing(w.d, "walk.jv1", rules);
  ImportTarget target{w.d, rules, [&w](const std::string& name) {
                        w.layers.push_back(name);
                        return true;
                      }};
  WalkIntoDrawing(conv, target);
  return w;
}

std::vector<std::array<double, 4>> LinesOf(const jorvak::Drawing& d) {
  std::vector<std::array<double, 4>> out;
  for (const jorvak::tgDrawBase& e : d.Elements)
    if (e.Type == jorvak::kLine) out.push_back({e.R(0), e.R(1), e.R(2), e.R(3)});
  return out;
}

std::unique_ptr<TcdDXFSolid> Corners(std::unique_ptr<TcdDXFSolid> s, std::array<TFPoint, 4> c) {
  s->Point1 = c[0], s->Point2 = c[1], s->Point3 = c[2], s->Point4 = c[3];
  return s;
}

TEST(EntityWalk, LineWeightsBecomeWidthCodes) {
  const struct {
    float weight;
    int width;
  } rows[] = {{0.5f, 0}, {2.11f, 2}, {5.0f, 3}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    Put(conv.Sections[csEntities], Line(0, 0, 1, 1))->Thickness = row.weight;
    const Walked w = WalkOf(conv);
    ASSERT_EQ(w.d.Elements.size(), 1u) << row.weight;
    EXPECT_EQ(w.d.Elements[0].LineWidth, row.width) << row.weight;
  }
}

TEST(EntityWalk, SolidsFollowTheirCornerOrderAndFacesTheirOutline) {
  TcdDXFConverter conv;
  Put(conv.Sections[csEntities], Corners(std::make_unique<TcdDXFSolid>(), {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}));
  Put(conv.Sections[csEntities], Corners(std::make_unique<TcdDXFSolid>(), {{{5, 0}, {6, 0}, {5, 1}, {5, 1}}}));
  Put(conv.Sections[csEntities], Corners(std::make_unique<TcdDXF3dFace>(), {{{10, 0}, {11, 0}, {11, 1}, {10, 1}}}));
  const Walked w = WalkOf(conv);
  const std::vector<std::array<double, 4>> want = {
      // quadrilateral c1, c2, c4, c3
      {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0},
      // triangle
      {5, 0, 6, 0}, {6, 0, 5, 1}, {5, 1, 5, 0},
      // square face: its sides, no diagonal
      {10, 0, 11, 0}, {11, 0, 11, 1}, {11, 1, 10, 1}, {10, 1, 10, 0}};
  EXPECT_EQ(LinesOf(w.d), want);
}

TEST(EntityWalk, ArcsKeepTheirSweepThroughMirrorAndRotation) {
  const struct {
    const char* name;
    TFPoint scale;
    float angle;
    double start, end;  // degrees
  } rows[] = {
      {"plain", {1, 1, 1}, 0, -10, 10},
      {"mirrored in X", {-1, 1, 1}, 0, 170, 190},
      {"rotated by 90", {1, 1, 1}, 90, 80, 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TcdDXFConverter conv;
    TcdDXFBlock* block = NewBlock(conv, "B");
    auto arc = std::make_unique<TcdDXFArc>();
    arc->Radius = 2;
    arc->StartAngle = 350;
    arc->EndAngle = 10;
    Put(block, std::move(arc));
    auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
    insert->Scale = row.scale;
    insert->Angle = row.angle;
    insert->Loaded(&conv);
    const Walked w = WalkOf(conv);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    const jorvak::tgDrawBase& e = w.d.Elements[0];
    EXPECT_EQ(e.Type, jorvak::kArc);
    EXPECT_NEAR(e.R(2), 2, 1e-9);
    const double span = e.R(4) - e.R(3);
    EXPECT_NEAR(span, 20 * kPi / 180, 1e-6);
    EXPECT_NEAR(std::remainder(e.R(3) - row.start * kPi / 180, 2 * kPi), 0, 1e-6) << e.R(3);
  }
}

TEST(EntityWalk, CircleRadiiTakeOnlyAUniformScale) {
  const struct {
    TFPoint scale;
    double radius;
  } rows[] = {{{2, 2, 1}, 10}, {{2, 1, 1}, 5}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    TcdDXFBlock* block = NewBlock(conv, "B");
    auto circle = std::make_unique<TcdDXFCircle>();
    circle->Radius = 5;
    Put(block, std::move(circle));
    auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
    insert->Scale = row.scale;
    insert->Loaded(&conv);
    const Walked w = WalkOf(conv);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    EXPECT_NEAR(w.d.Elements[0].R(2), row.radius, 1e-9) << row.scale.X << "," << row.scale.Y;
  }
}

TEST(EntityWalk, PolylinesGiveTheirChordsAndPointsAndEllipsesNothing) {
  const struct {
    int vertices;
    bool closed;
    size_t lines;
  } rows[] = {{4, true, 4}, {4, false, 3}, {1, true, 0}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    auto poly = std::make_unique<TcdDXFLWPolyline>();
    for (int k = 0; k < row.vertices; ++k) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Point = {static_cast<double>(k % 2), static_cast<double>(k / 2 == 0 ? k : 5 - k), 0};
      v->Bulge = 1;  // not used
      Put(poly.get(), std::move(v));
    }
    poly->SetClosed(row.closed);
    Put(conv.Sections[csEntities], std::move(poly));
    auto point = std::make_unique<TcdDXFPoint>();
    point->Point1 = point->Point2 = {3, 3, 0};
    Put(conv.Sections[csEntities], std::move(point));
    auto ellipse = std::make_unique<TcdDXFEllipse>();
    ellipse->MajorAxis = {2, 0, 0};
    ellipse->Ratio = 0.5;
    Put(conv.Sections[csEntities], std::move(ellipse));
    const Walked w = WalkOf(conv);
    EXPECT_EQ(LinesOf(w.d).size(), row.lines) << row.vertices << " " << row.closed;
    EXPECT_EQ(w.d.Elements.size(), row.lines);
  }
}

TEST(EntityWalk, ColoursMapToIndicesAndWhiteMayTakeTheAutomaticPen) {
  const struct {
    int aci;
    bool whiteConvert;
    int index;
  } rows[] = {{1, false, 1}, {7, false, 7}, {7, true, 4}, {3, false, 2}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    Put(conv.Sections[csEntities], Line(0, 0, 1, 1))->SetColor(TcdDXFConverter::IntToColor(row.aci));
    jorvak::ModelSettings rules;
    rules.AutoPenLine = 4;
    rules.WhiteConvertCheck = row.whiteConvert;
    const Walked w = WalkOf(conv, rules);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    EXPECT_EQ(w.d.Elements[0].Color, row.index) << "ACI " << row.aci;
  }
}

std::vector<std::string> TextsOf(const jorvak::Drawing& d) {
  std::vector<std::string> out;
  for (const jorvak::tgDrawBase& e : d.Elements)
    if (e.Type == jorvak::kNote) out.push_back(d.Strings.at(e.Text1));
  return out;
}

// Texts as a reader hands them over: codes replaced as they are set, the
// rest done when the entity loads into a converter in import mode.
TEST(EntityWalk, TextCodesArriveAsTheDrawingsCharactersInShiftJis) {
  const struct {
    const char* value;
    int codePage;
    std::vector<std::string> texts;
  } rows[] = {
      {"%%c20", 0, {"\x83\xD3" "20"}},
      {"%%C20", 0, {"\x83\xD3" "20"}},
      {"%%d", 0, {"\xDF"}},
      {"%%p", 0, {"\x81\x7D"}},
      {"100%%%", 0, {"100%"}},
      {"\xE9", 1252, {"?"}},
      {"\x82\xA0", 932, {"\x82\xA0"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    TcdDXFConverter conv;
    conv.ImportMode = TcdImportMode::imImport;
    conv.SetCodePage(row.codePage);
    auto text = std::make_unique<TcdDXFText>();
    text->Height = 2;
    text->SetTextValue(row.value);
    TcdDXFText* t = Put(conv.Sections[csEntities], std::move(text));
    t->Loaded(&conv);
    EXPECT_EQ(TextsOf(WalkOf(conv).d), row.texts);
  }
}

TEST(EntityWalk, AnExplicitDiameterOfAMultiLineTextArrivesAsPhi) {
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  auto mtext = std::make_unique<TcdDXFMText>();
  mtext->Text = "\\U+2205";
  mtext->Height = 2;
  TcdDXFMText* m = Put(conv.Sections[csEntities], std::move(mtext));
  m->Loaded(&conv);
  EXPECT_EQ(TextsOf(WalkOf(conv).d), std::vector<std::string>{"\x83\xD3"});
}

TEST(EntityWalk, EntitiesWithoutALayerGoToLayerZero) {
  TcdDXFConverter conv;
  Put(conv.Sections[csEntities], Line(0, 0, 1, 1));
  EXPECT_EQ(WalkOf(conv).layers, std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace jv::dwg
