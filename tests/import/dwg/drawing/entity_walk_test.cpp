// The walk of models built here into drawing elements.
#include "import/dwg/drawing/entity_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/draw_base.h"
#include "core/model/pages_layers.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layouts.h"
#include "tests/import/dwg/model/walk_fixtures.h"
#include "tests/import/dwg/fontconfig_teardown.h"
#include "tests/pi.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

struct Walked {
  jv::Drawing d;
  std::vector<std::string> layers;  // asked for, in order
};

Walked WalkOf(TcdDXFConverter& conv, jv::ModelSettings rules = {}) {
  Walked w;
  jv::NewDrawing(w.d, "walk.jv1", rules);
  ImportTarget target{w.d, rules, [&w](const std::string& name) {
                        w.layers.push_back(name);
                        return true;
                      }};
  WalkIntoDrawing(conv, target);
  return w;
}

std::vector<std::array<double, 4>> LinesOf(const jv::Drawing& d) {
  std::vector<std::array<double, 4>> out;
  for (const jv::tgDrawBase& e : d.Elements)
    if (e.Type == jv::kLine) out.push_back({e.R(0), e.R(1), e.R(2), e.R(3)});
  return out;
}

// The block walked through one insert of that scale and rotation.
Walked WalkInserted(TcdDXFConverter& conv, TcdDXFBlock* block, const TFPoint& scale, float angle = 0) {
  auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
  insert->Scale = scale;
  insert->Angle = angle;
  insert->Loaded(&conv);
  return WalkOf(conv);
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
    const Walked w = WalkInserted(conv, block, row.scale, row.angle);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    const jv::tgDrawBase& e = w.d.Elements[0];
    EXPECT_EQ(e.Type, jv::kArc);
    EXPECT_NEAR(e.R(2), 2, 1e-9);
    const double span = e.R(4) - e.R(3);
    EXPECT_NEAR(span, 20 * kPi / 180, 1e-6);
    EXPECT_NEAR(std::remainder(e.R(3) - row.start * kPi / 180, 2 * kPi), 0, 1e-6) << e.R(3);
  }
}

// A uniform scale scales the radius; unequal ones make the circle an
// ellipse with the scaled axes (full lengths in the element).
TEST(EntityWalk, CirclesTakeUniformScalesAndBecomeEllipsesUnderUnequalOnes) {
  const struct {
    TFPoint scale;
    int type;
    double radius, major, minor;
  } rows[] = {{{2, 2, 1}, jv::kCircle, 10, 0, 0}, {{2, 1, 1}, jv::kEllipse, 0, 20, 10}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.scale.X) + "," + std::to_string(row.scale.Y));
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
    const jv::tgDrawBase& e = w.d.Elements[0];
    ASSERT_EQ(e.Type, row.type);
    if (row.type == jv::kCircle) {
      EXPECT_NEAR(e.R(2), row.radius, 1e-9);
      continue;
    }
    EXPECT_NEAR(e.R(3), row.major, 1e-9);
    EXPECT_NEAR(e.R(4), row.minor, 1e-9);
    EXPECT_NEAR(e.R(6) - e.R(5), 2 * kPi, 1e-9);
  }
}

TEST(EntityWalk, PolylinesGiveTheirSegmentsAndPointsAndEllipsesTheirElements) {
  const struct {
    int vertices;
    bool closed;
    size_t arcs;
  } rows[] = {{4, true, 4}, {4, false, 3}, {1, true, 0}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    auto poly = std::make_unique<TcdDXFLWPolyline>();
    for (int k = 0; k < row.vertices; ++k) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Point = {static_cast<double>(k % 2), static_cast<double>(k / 2 == 0 ? k : 5 - k), 0};
      v->Bulge = 1;  // half circles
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
    ellipse->EndAngle = 360;
    Put(conv.Sections[csEntities], std::move(ellipse));
    const Walked w = WalkOf(conv);
    ASSERT_EQ(w.d.Elements.size(), row.arcs + 2) << row.vertices << " " << row.closed;
    for (size_t k = 0; k < row.arcs; ++k) EXPECT_EQ(w.d.Elements[k].Type, jv::kArc);
    EXPECT_EQ(w.d.Elements[row.arcs].Type, jv::kPoint);
    EXPECT_EQ(w.d.Elements[row.arcs + 1].Type, jv::kEllipse);
  }
}

// A bulged segment from (0, 0) to (2, 0): bulge 1 is the half circle below
// the chord, -1 the one above; a mirroring insert turns the sense, an
// unequal scale makes an elliptic arc.
TEST(EntityWalk, BulgesBecomeArcsThroughTheInsertsMatrix) {
  const struct {
    const char* name;
    double bulge;
    TFPoint scale;
    float angle;
    int type;
    double cx, cy, start, end;  // degrees; for an ellipse its parameters
  } rows[] = {
      {"counter-clockwise", 1, {1, 1, 1}, 0, jv::kArc, 1, 0, 180, 360},
      {"clockwise", -1, {1, 1, 1}, 0, jv::kArc, 1, 0, 0, 180},
      {"quarter", std::tan(kPi / 8), {1, 1, 1}, 0, jv::kArc, 1, 1, 225, 315},
      {"mirrored in X", 1, {-1, 1, 1}, 0, jv::kArc, -1, 0, 180, 360},
      {"rotated by 90", 1, {1, 1, 1}, 90, jv::kArc, 0, 1, 270, 450},
      {"scaled unequally", 1, {2, 1, 1}, 0, jv::kEllipse, 2, 0, 180, 360},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TcdDXFConverter conv;
    TcdDXFBlock* block = NewBlock(conv, "B");
    auto poly = std::make_unique<TcdDXFLWPolyline>();
    for (double x : {0.0, 2.0}) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Point = {x, 0, 0};
      v->Bulge = x == 0 ? row.bulge : 0;
      Put(poly.get(), std::move(v));
    }
    Put(block, std::move(poly));
    const Walked w = WalkInserted(conv, block, row.scale, row.angle);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    const jv::tgDrawBase& e = w.d.Elements[0];
    EXPECT_EQ(e.Type, row.type);
    EXPECT_NEAR(e.R(0), row.cx, 1e-9);
    EXPECT_NEAR(e.R(1), row.cy, 1e-9);
    const int at = e.Type == jv::kArc ? 3 : 5;  // an ellipse has rotation and two axes first
    const double rotation = e.Type == jv::kArc ? 0 : e.R(2);
    EXPECT_NEAR(e.R(at + 1) - e.R(at), (row.end - row.start) * kPi / 180, 1e-9);
    EXPECT_NEAR(std::remainder(e.R(at) + rotation - row.start * kPi / 180, 2 * kPi), 0, 1e-9) << e.R(at);
  }
}

// The start, middle and end points of an arc or ellipse element.
std::array<TFPoint, 3> PathOf(const jv::tgDrawBase& e) {
  const bool arc = e.Type == jv::kArc;
  const double rot = arc ? 0 : e.R(2), a = arc ? e.R(2) : e.R(3) / 2, b = arc ? e.R(2) : e.R(4) / 2;
  const double t0 = arc ? e.R(3) : e.R(5), t1 = arc ? e.R(4) : e.R(6);
  std::array<TFPoint, 3> out;
  for (int k = 0; k < 3; ++k) {
    const double t = t0 + (t1 - t0) * k / 2;
    const double x = a * std::cos(t), y = b * std::sin(t);
    out[k] = {e.R(0) + x * std::cos(rot) - y * std::sin(rot), e.R(1) + x * std::sin(rot) + y * std::cos(rot), 0};
  }
  return out;
}

// The triangle (0,0), (10,0), (10,10) as each kind of polyline, loaded as
// a reader loads it: every side comes in, the closing one too, whatever
// the thickness, width or flags; a thickness adds nothing in plan.
TEST(EntityWalk, PolylinesGiveEverySideWhateverTheirThickness) {
  using Sides = std::vector<std::array<double, 4>>;
  const Sides all = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 0}};
  const struct {
    const char* name;
    bool light;       // LWPOLYLINE, else the old POLYLINE
    int32_t flags;    // 1 closed, 8 3-D
    float thickness;
    float width;
    TFPoint extrusion;
    double closingBulge;  // of the last vertex
    Sides lines;
    size_t arcs;
  } rows[] = {
      {"closed", true, 1, 0, 0, {0, 0, 1}, 0, all, 0},
      {"closed with a thickness", true, 1, 2, 0, {0, 0, 1}, 0, all, 0},
      {"closed, thickness and width", true, 1, 2, 1, {0, 0, 1}, 0, all, 0},
      {"old 2-D, closed with a thickness", false, 1, 2, 0, {0, 0, 1}, 0, all, 0},
      {"old 3-D, closed with a thickness", false, 1 | 8, 2, 0, {0, 0, 1}, 0, all, 0},
      // the 3-D flag keeps world points whatever the extrusion
      {"old 3-D seen from below, thick", false, 1 | 8, 2, 0, {0, 0, -1}, 0, all, 0},
      {"open with a thickness", true, 0, 2, 0, {0, 0, 1}, 0, {all[0], all[1]}, 0},
      {"closing side bulged, thick", true, 1, 2, 0, {0, 0, 1}, 1, {all[0], all[1]}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TcdDXFConverter conv;
    std::unique_ptr<TcdDXFPolyline> poly =
        row.light ? std::make_unique<TcdDXFLWPolyline>() : std::make_unique<TcdDXFPolyline>();
    for (const auto& [x, y] : {std::array<double, 2>{0, 0}, {10, 0}, {10, 10}}) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Point = {x, y, row.flags & 8 ? x / 10 : 0};
      v->Bulge = x == 10 && y == 10 ? row.closingBulge : 0;
      Put(poly.get(), std::move(v));
    }
    poly->Flags = row.flags;
    poly->ZThick = row.thickness;
    poly->ConstantWidth = row.width;
    poly->Extrusion = row.extrusion;
    poly->Loaded(&conv);
    Put(conv.Sections[csEntities], std::move(poly));
    const Walked w = WalkOf(conv);
    EXPECT_EQ(LinesOf(w.d), row.lines);
    EXPECT_EQ(w.d.Elements.size(), row.lines.size() + row.arcs);
    for (const jv::tgDrawBase& e : w.d.Elements) {
      if (e.Type != jv::kArc) continue;
      const auto path = PathOf(e);
      // The half circle from (10,10) to (0,0), either way round.
      EXPECT_NEAR(std::hypot(path[0].X - path[2].X, path[0].Y - path[2].Y), std::hypot(10, 10), 1e-9);
      EXPECT_NEAR(std::min(path[0].X, path[2].X), 0, 1e-9);
      EXPECT_NEAR(std::max(path[0].Y, path[2].Y), 10, 1e-9);
    }
  }
}

// A spline with a thickness is drawn once, as without one: neither its
// raised copy nor a line from its end to that copy.
TEST(EntityWalk, SplinesWithAThicknessAreDrawnOnceInPlan) {
  std::vector<std::array<double, 4>> lines[2];
  for (const float thickness : {0.0f, 2.0f}) {
    TcdDXFConverter conv;
    auto spline = std::make_unique<TcdDXFSpline>();
    spline->Controls = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}};
    for (float k : {0, 0, 0, 0, 1, 1, 1, 1}) spline->AddKnot(k);
    spline->ZThick = thickness;
    spline->Loaded(&conv);
    Put(conv.Sections[csEntities], std::move(spline));
    lines[thickness != 0] = LinesOf(WalkOf(conv).d);
  }
  ASSERT_GT(lines[0].size(), 10u);
  EXPECT_EQ(lines[1], lines[0]);
}

// An ellipse of axes 4 and 2 from parameter 0 to 90 degrees, centre (5, 0):
// a mirroring insert runs it the other way round, an unequal scale that
// makes it round gives an arc.
TEST(EntityWalk, EllipsesKeepTheirAxesAndParametersThroughTheMatrix) {
  const double r = std::sqrt(0.5);
  const struct {
    const char* name;
    TFPoint scale;
    int type;
    std::array<TFPoint, 3> path;  // start, middle, end in the element's sense
  } rows[] = {
      {"plain", {1, 1, 1}, jv::kEllipse, {{{7, 0, 0}, {5 + 2 * r, r, 0}, {5, 1, 0}}}},
      {"mirrored in X", {-1, 1, 1}, jv::kEllipse, {{{-5, 1, 0}, {-5 - 2 * r, r, 0}, {-7, 0, 0}}}},
      {"made round", {1, 2, 1}, jv::kArc, {{{7, 0, 0}, {5 + 2 * r, 2 * r, 0}, {5, 2, 0}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TcdDXFConverter conv;
    TcdDXFBlock* block = NewBlock(conv, "B");
    auto ellipse = std::make_unique<TcdDXFEllipse>();
    ellipse->Point1 = {5, 0, 0};
    ellipse->MajorAxis = {2, 0, 0};
    ellipse->Ratio = 0.5;
    ellipse->EndAngle = 90;
    ellipse->Loaded(&conv);
    Put(block, std::move(ellipse));
    const Walked w = WalkInserted(conv, block, row.scale);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    const jv::tgDrawBase& e = w.d.Elements[0];
    ASSERT_EQ(e.Type, row.type);
    if (e.Type == jv::kEllipse) {
      EXPECT_NEAR(std::max(e.R(3), e.R(4)), 4, 1e-9);
      EXPECT_NEAR(std::min(e.R(3), e.R(4)), 2, 1e-9);
    }
    const auto path = PathOf(e);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(path[k].X, row.path[k].X, 1e-9) << k;
      EXPECT_NEAR(path[k].Y, row.path[k].Y, 1e-9) << k;
    }
  }
}

TFPoint P3(double x, double y) { return {x, y, 0}; }

// Meshes give the edges of their faces once each, never a line to a face
// record's position.
TEST(EntityWalk, MeshesGiveTheVisibleEdgesOfTheirFaces) {
  const struct {
    const char* name;
    int32_t flags, m, n;
    std::vector<TFPoint> points;
    std::vector<std::array<int32_t, 4>> faces;
    size_t lines;
  } rows[] = {
      // two triangles sharing the edge 1-3, drawn once; the second hides
      // its edge 3-4
      {"polyface", TcdDXFPolyline::kPolyFaceMesh, 4, 2, {P3(1, 1), P3(2, 1), P3(2, 2), P3(1, 2)},
       {{1, 2, 3, 0}, {-3, 4, 1, 0}}, 4},
      {"polyface quad with a hidden edge", TcdDXFPolyline::kPolyFaceMesh, 4, 1,
       {P3(1, 1), P3(2, 1), P3(2, 2), P3(1, 2)}, {{1, -2, 3, 4}}, 3},
      {"polygon mesh 2 by 3", 16, 2, 3, {P3(1, 1), P3(2, 1), P3(3, 1), P3(1, 2), P3(2, 2), P3(3, 2)}, {}, 7},
      {"polygon mesh closed in N", 16 | TcdDXFPolyline::kMeshClosedN, 2, 3,
       {P3(1, 1), P3(2, 1), P3(3, 1), P3(1, 2), P3(2, 2), P3(3, 2)}, {}, 9},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TcdDXFConverter conv;
    auto poly = std::make_unique<TcdDXFPolyline>();
    poly->Flags = row.flags;
    poly->MCount = row.m;
    poly->NCount = row.n;
    for (const TFPoint& p : row.points) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Point = p;
      Put(poly.get(), std::move(v));
    }
    for (const auto& f : row.faces) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Flags = TcdDXFVertex::kPolyFaceRecord;
      v->NewPolyFaceIndexes() = f;
      Put(poly.get(), std::move(v));
    }
    Put(conv.Sections[csEntities], std::move(poly));
    const Walked w = WalkOf(conv);
    const auto lines = LinesOf(w.d);
    EXPECT_EQ(lines.size(), row.lines);
    EXPECT_EQ(w.d.Elements.size(), row.lines);
    for (const auto& l : lines) {
      for (int end = 0; end < 2; ++end) {
        EXPECT_TRUE(std::any_of(row.points.begin(), row.points.end(), [&](const TFPoint& p) {
          return p.X == l[2 * end] && p.Y == l[2 * end + 1];
        })) << l[2 * end] << "," << l[2 * end + 1];
      }
    }
  }
}

// What gives no element is counted by its kind, the readers' unread kinds
// with them; a pattern hatch gives its lines, a fill nothing.
TEST(EntityWalk, EntitiesThatGiveNothingAreCountedByKind) {
  TcdDXFConverter conv;
  Put(conv.Sections[csEntities], Line(0, 0, 1, 1));
  Put(conv.Sections[csEntities], std::make_unique<TcdCADHatch>());
  // A pattern hatch gives its pattern's lines.
  Put(conv.Sections[csEntities], std::make_unique<TcdCADHatch>())->FillSegments = {
      {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {6, 1, 0}};
  Put(conv.Sections[csEntities], std::make_unique<TcdDXF3dSolid>());
  Put(conv.Sections[csEntities], Line(2, 2, 2, 2));  // too short to draw: nothing lost
  conv.UnreadKinds["XLINE"] = 2;
  Walked w;
  jv::NewDrawing(w.d, "walk.jv1", {});
  ImportTarget target{w.d, {}, nullptr};
  WalkIntoDrawing(conv, target);
  const std::vector<std::array<double, 4>> lines = {{0, 0, 1, 1}, {5, 0, 6, 0}, {5, 1, 6, 1}};
  EXPECT_EQ(LinesOf(w.d), lines);
  EXPECT_EQ(w.d.Elements.size(), 3u);
  const std::map<std::string, int> want = {{"3DSOLID", 1}, {"HATCH", 1}, {"XLINE", 2}};
  EXPECT_EQ(target.leftOut, want);
}

// A drawing whose entities all lie on the paper sheet gives them; one with
// something in the model gives only the model.
TEST(EntityWalk, AnEmptyModelGivesWayToThePaperSheet) {
  const struct {
    bool modelLine;
    std::vector<std::array<double, 4>> lines;
  } rows[] = {{false, {{0, 0, 1, 1}}}, {true, {{5, 5, 6, 6}}}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    Put(conv.Sections[csEntities], Line(0, 0, 1, 1))->SetPaperSpace(1);
    Put(conv.Sections[csEntities], std::make_unique<TcdCADHatch>())->SetPaperSpace(1);
    if (row.modelLine) Put(conv.Sections[csEntities], Line(5, 5, 6, 6));
    Put(conv.Sections[csEntities], std::make_unique<TcdCADHatch>());
    Walked w;
    jv::NewDrawing(w.d, "walk.jv1", {});
    ImportTarget target{w.d, {}, nullptr};
    WalkIntoDrawing(conv, target);
    EXPECT_EQ(LinesOf(w.d), row.lines) << row.modelLine;
    EXPECT_EQ(target.leftOut, (std::map<std::string, int>{{"HATCH", 1}})) << row.modelLine;
    EXPECT_EQ(conv.CurrentPaperSpace, 0);
  }
}

// Whichever space the walk takes, what the layouts it does not take hold is
// named: a drawing whose model is empty showed its active sheet and said
// nothing of the layouts kept as blocks (another sheet with two lines).
struct TakenSpaceRow {
  const char* name;
  bool modelLine;        // a line in the model
  bool sheetLine;        // a line on the active sheet (paper space 1), beside a hatch that gives nothing
  int32_t current;       // the space the picture host made current (1: it passed over the empty model)
  std::vector<std::array<double, 4>> lines;
  size_t named;          // entities of the layouts not taken
};
void PrintTo(const TakenSpaceRow& r, std::ostream* os) { *os << r.name; }

class TakenSpace : public testing::TestWithParam<TakenSpaceRow> {};

TEST_P(TakenSpace, TheLayoutsNotTakenAreNamed) {
  const TakenSpaceRow& row = GetParam();
  TcdDXFConverter conv;
  if (row.sheetLine) Put(conv.Sections[csEntities], Line(0, 0, 1, 1))->SetPaperSpace(1);
  Put(conv.Sections[csEntities], std::make_unique<TcdCADHatch>())->SetPaperSpace(1);
  if (row.modelLine) Put(conv.Sections[csEntities], Line(5, 5, 6, 6));
  TcdDXFBlock* sheet = NewBlock(conv, "*Paper_Space0");
  Put(sheet, Line(7, 7, 8, 8));
  Put(sheet, Line(8, 8, 9, 9));
  sheet->Loaded(&conv);
  auto layout = std::make_unique<TcdDXFLayout>();
  layout->Block = sheet;
  ASSERT_EQ(LoadLayout(conv, std::move(layout))->Block, sheet);
  conv.CurrentPaperSpace = row.current;
  Walked w;
  jv::NewDrawing(w.d, "walk.jv1", {});
  ImportTarget target{w.d, {}, nullptr};
  WalkIntoDrawing(conv, target);
  EXPECT_EQ(LinesOf(w.d), row.lines);
  EXPECT_EQ(target.paperSpaceLeftOut, row.named);
}

INSTANTIATE_TEST_SUITE_P(
    EntityWalk, TakenSpace,
    testing::Values(
        TakenSpaceRow{"model_taken", true, true, 0, {{5, 5, 6, 6}}, 4},
        TakenSpaceRow{"active_sheet_after_the_model", false, true, 0, {{0, 0, 1, 1}}, 2},
        TakenSpaceRow{"active_sheet_current", false, true, 1, {{0, 0, 1, 1}}, 2},
        TakenSpaceRow{"sheet_of_a_block", false, false, 0, {{7, 7, 8, 8}, {8, 8, 9, 9}}, 1}),
    [](const testing::TestParamInfo<TakenSpaceRow>& i) { return std::string(i.param.name); });

TEST(EntityWalk, ColoursMapToIndicesAndWhiteMayTakeTheAutomaticPen) {
  const struct {
    int aci;
    bool whiteConvert;
    int index;
  } rows[] = {{1, false, 1},    {7, false, 7},    {7, true, 4},     {3, false, 2},
              // the DXF export's colours of indices 8 to 15
              {222, false, 8}, {33, false, 9},   {30, false, 10},  {73, false, 11},
              {150, false, 12}, {171, false, 13}, {9, false, 14},   {253, false, 15}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    Put(conv.Sections[csEntities], Line(0, 0, 1, 1))->SetColor(TcdDXFConverter::IntToColor(row.aci));
    jv::ModelSettings rules;
    rules.AutoPenLine = 4;
    rules.WhiteConvertCheck = row.whiteConvert;
    const Walked w = WalkOf(conv, rules);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    EXPECT_EQ(w.d.Elements[0].Color, row.index) << "ACI " << row.aci;
  }
}

std::vector<std::string> TextsOf(const jv::Drawing& d) {
  std::vector<std::string> out;
  for (const jv::tgDrawBase& e : d.Elements)
    if (e.Type == jv::kNote) out.push_back(d.Strings.at(e.Text1));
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
      {"%%1292.0000", 0, {"\x83\xD3" "2.0000"}},
      {"90%%127", 0, {"90\xDF"}},
      {"%%128", 0, {"\x81\x7D"}},
      {"100%%%", 0, {"100%"}},
      {"\xE9", 1252, {"?"}},
      {"\x82\xA0", 932, {"\x82\xA0"}},
      {"a^ Jb 10^ 8", 0, {"a^Jb 10^8"}},
      {"\x83\x5E x", 932, {"\x83\x5E x"}},  // the caret ends a double-byte character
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

// A text of capital height 6.5 at (10, 20) in a block becomes the note
// whose capitals cover what it covers: size 10, its point 2.3 below the
// capitals' foot. The height follows the insert's scale across the text;
// a mirror in X keeps the letters upright and runs the note from the far
// end (4 bytes of 0.5 x 10), one in Y turns it about.
TEST(EntityWalk, TextsBecomeNotesCoveringWhatTheyCoverThroughTheInsert) {
  const struct {
    const char* name;
    TFPoint scale;
    double x, y, angle, size;
  } rows[] = {
      {"plain", {1, 1, 1}, 10, 17.7, 0, 10},
      {"doubled", {2, 2, 1}, 20, 35.4, 0, 20},
      {"stretched across", {1, -2, 1}, 50, -35.4, kPi, 20},
      {"mirrored in X", {-1, 1, 1}, -30, 17.7, 0, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TcdDXFConverter conv;
    TcdDXFBlock* block = NewBlock(conv, "B");
    auto text = std::make_unique<TcdDXFText>();
    text->Height = 6.5;
    text->Point = text->StartPoint = text->NoteAnchor = {10, 20, 0};
    text->SetTextValue("HHHH");
    Put(block, std::move(text));
    const Walked w = WalkInserted(conv, block, row.scale);
    ASSERT_EQ(w.d.Elements.size(), 1u);
    const jv::tgDrawBase& e = w.d.Elements[0];
    ASSERT_EQ(e.Type, jv::kNote);
    EXPECT_NEAR(e.R(0), row.x, 1e-6);
    EXPECT_NEAR(e.R(1), row.y, 1e-6);
    EXPECT_NEAR(std::remainder(e.R(2) - row.angle, 2 * kPi), 0, 1e-6) << e.R(2);
    EXPECT_NEAR(e.R(3), row.size, 1e-6);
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

// Texts and layer names longer than a drawing keeps are cut to that
// length, never inside a double-byte character, and the walk says so.
TEST(EntityWalk, OverlongTextsAndLayerNamesAreShortenedAndSaidSo) {
  const std::string kanji = "\x82\xA0";
  std::string split = "AB";
  while (split.size() < 40000) split += kanji;  // a character across byte 32767
  const struct {
    const char* what;
    std::string text;
    std::string layer;
    size_t textBytes;
    size_t layerBytes;
    bool shortened;
  } rows[] = {
      {"short", "AB", "WALLS", 2, 5, false},
      {"text at the limit", std::string(kMaxKeptTextBytes, 'x'), "L", kMaxKeptTextBytes, 1, false},
      {"long text", std::string(200'000, 'x'), "L", kMaxKeptTextBytes, 1, true},
      {"long double-byte text", split, "L", kMaxKeptTextBytes - 1, 1, true},
      {"long layer name", "AB", std::string(100'000, 'n'), 2, kMaxKeptLayerNameBytes, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TcdDXFConverter conv;
    conv.ImportMode = TcdImportMode::imImport;
    conv.SetCodePage(932);
    TcdDXFLayer* layer = conv.LayerByName(row.layer);
    auto text = std::make_unique<TcdDXFText>();
    text->Height = 2;
    text->SetTextValue(row.text);
    text->SetLayer(layer);
    TcdDXFText* t = Put(conv.Sections[csEntities], std::move(text));
    t->Loaded(&conv);
    jv::Drawing d;
    jv::NewDrawing(d, "walk.jv1", {});
    std::vector<std::string> asked;
    ImportTarget target{d, {}, [&asked](const std::string& name) {
                          asked.push_back(name);
                          return true;
                        }};
    WalkIntoDrawing(conv, target);
    const std::vector<std::string> texts = TextsOf(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), row.textBytes);
    EXPECT_EQ(texts[0], row.text.substr(0, row.textBytes));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], row.layer.substr(0, row.layerBytes));
    EXPECT_EQ(target.shortened, row.shortened);
  }
}

TEST(EntityWalk, EntitiesWithoutALayerGoToLayerZero) {
  TcdDXFConverter conv;
  Put(conv.Sections[csEntities], Line(0, 0, 1, 1));
  EXPECT_EQ(WalkOf(conv).layers, std::vector<std::string>{"0"});
}

// Entities take turns on a few layers, one of which the page refuses: each
// lands on its own layer's page layer, also after another layer was made
// current, and every entity of the refused layer counts as left out.
TEST(EntityWalk, EntitiesInTurnOnLayersLandOnTheirOwnAndRefusalsCountEach) {
  TcdDXFConverter conv;
  const std::vector<std::string> order = {"A", "B", "A", "C", "", "B", "C", "A"};
  for (size_t k = 0; k < order.size(); ++k) {
    auto line = Line(0, static_cast<double>(k), 1, static_cast<double>(k));
    if (!order[k].empty()) line->SetLayer(conv.LayerByName(order[k]));
    Put(conv.Sections[csEntities], std::move(line));
  }
  jv::Drawing d;
  jv::NewDrawing(d, "walk.jv1", {});
  d.Pages[0].Layers.clear();
  std::unordered_map<std::string, int> index;
  std::vector<std::string> asked;
  ImportTarget target{d, {}, [&](const std::string& name) {
                        asked.push_back(name);
                        return name != "C" && jv::SelectImportLayer(d, &index, name);
                      }};
  WalkIntoDrawing(conv, target);
  EXPECT_EQ(asked, (std::vector<std::string>{"A", "B", "C", "0"}));
  EXPECT_EQ(target.refusedByLayer, 2u);
  EXPECT_TRUE(target.leftOut.empty());
  std::vector<std::string> landed;
  for (const jv::tgDrawBase& e : d.Elements) landed.push_back(d.Pages[0].Layers[e.Layer].LayerName);
  EXPECT_EQ(landed, (std::vector<std::string>{"A", "B", "A", "0", "B", "A"}));
}

// A mirrored part lies in a plane seen from below (extrusion 0,0,-1), as a
// DWG gives it: circles, arcs and 2-D polylines come out of that plane on
// the other side of the Y axis; a 3-D polyline keeps world points.
TEST(EntityWalk, EntitiesInAPlaneSeenFromBelowLandMirrored) {
  TcdDXFConverter conv;
  const TFPoint down{0, 0, -1};
  auto circle = std::make_unique<TcdDXFCircle>();
  circle->Point1 = {10, 10, 0};
  circle->Radius = 5;
  circle->Extrusion = down;
  Put(conv.Sections[csEntities], std::move(circle));
  auto arc = std::make_unique<TcdDXFArc>();
  arc->Point1 = {30, 10, 0};
  arc->Radius = 5;
  arc->StartAngle = 0;
  arc->EndAngle = 90;
  arc->Extrusion = down;
  Put(conv.Sections[csEntities], std::move(arc));
  const auto polyline = [&](std::unique_ptr<TcdDXFPolyline> poly, int32_t flags) {
    for (const auto& [x, y, bulge] : {std::array<double, 3>{40, 0, 1}, {60, 0, 0}, {60, 10, 0}}) {
      auto v = std::make_unique<TcdDXFVertex>();
      v->Point = {x, y, 0};
      v->Bulge = bulge;
      Put(poly.get(), std::move(v));
    }
    poly->Flags = flags;
    poly->Extrusion = down;
    Put(conv.Sections[csEntities], std::move(poly));
  };
  polyline(std::make_unique<TcdDXFLWPolyline>(), 0);
  polyline(std::make_unique<TcdDXFPolyline>(), 0);
  polyline(std::make_unique<TcdDXFPolyline>(), 8);  // 3-D: no bulges, world points
  const Walked w = WalkOf(conv);
  ASSERT_EQ(w.d.Elements.size(), 8u);
  const jv::tgDrawBase& c = w.d.Elements[0];
  EXPECT_EQ(c.Type, jv::kCircle);
  EXPECT_NEAR(c.R(0), -10, 1e-9);
  EXPECT_NEAR(c.R(1), 10, 1e-9);
  EXPECT_NEAR(c.R(2), 5, 1e-9);
  // The arc from 0 to 90 degrees runs from 90 to 180 seen from above.
  const jv::tgDrawBase& a = w.d.Elements[1];
  ASSERT_EQ(a.Type, jv::kArc);
  EXPECT_NEAR(a.R(0), -30, 1e-9);
  EXPECT_NEAR(std::remainder(a.R(3) - kPi / 2, 2 * kPi), 0, 1e-9);
  EXPECT_NEAR(a.R(4) - a.R(3), kPi / 2, 1e-9);
  for (size_t first : {2u, 4u}) {
    // The bulge's half circle below the chord (40,0)-(60,0) stays below it.
    const jv::tgDrawBase& half = w.d.Elements[first];
    ASSERT_EQ(half.Type, jv::kArc) << first;
    EXPECT_NEAR(half.R(0), -50, 1e-9);
    EXPECT_NEAR(half.R(1), 0, 1e-9);
    EXPECT_NEAR(std::sin((half.R(3) + half.R(4)) / 2), -1, 1e-9);
    const jv::tgDrawBase& side = w.d.Elements[first + 1];
    ASSERT_EQ(side.Type, jv::kLine);
    EXPECT_EQ((std::array<double, 4>{side.R(0), side.R(1), side.R(2), side.R(3)}),
              (std::array<double, 4>{-60, 0, -60, 10}));
  }
  EXPECT_EQ(LinesOf(w.d).back(), (std::array<double, 4>{60, 0, 60, 10}));
}

// An insert array: the block again in every column and row, spaced in the
// insert's turned plane and not scaled.
TEST(EntityWalk, InsertArraysGiveACopyInEveryCell) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  Put(block, Line(0, 0, 1, 0));
  auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
  insert->Scale = {2, 2, 1};
  insert->Angle = 90;
  insert->Point = {100, 0, 0};
  insert->Columns = 3;
  insert->Rows = 2;
  insert->ColumnSpacing = 10;
  insert->RowSpacing = 5;
  insert->Loaded(&conv);
  const Walked w = WalkOf(conv);
  std::vector<std::array<double, 4>> want;
  for (double row : {0.0, 1.0})
    for (double column : {0.0, 1.0, 2.0}) {
      const double x = 100 - 5 * row, y = 10 * column;
      want.push_back({x, y, x, y + 2});
    }
  std::vector<std::array<double, 4>> got = LinesOf(w.d);
  for (auto& l : got)
    for (double& v : l) v = std::round(v * 1e6) / 1e6;
  EXPECT_EQ(got, want);
  EXPECT_FALSE(conv.BlockCopies.Cut());
  // The array widens the insert's box over every cell.
  EXPECT_NEAR(insert->GetBox().Left, 95, 1e-9);
  EXPECT_NEAR(insert->GetBox().Top, 22, 1e-9);
}

// A huge array stops at the copy bound and says so, one whose block hands
// over nothing (it only inserts itself) as well: every cell is a copy.
TEST(EntityWalk, HugeInsertArraysStopAtTheCopyBound) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "nothing handed over" : "one line");
    TcdDXFConverter conv;
    conv.BlockCopies = jv::CopyBudget({1000, 0});
    TcdDXFBlock* block = NewBlock(conv, "B");
    if (empty)
      Put(block, InsertOf(block));
    else
      Put(block, Line(0, 0, 1, 0));
    TcdDXFBlock* outer = NewBlock(conv, "OUTER");
    auto* inner = Put(outer, InsertOf(block));
    inner->Columns = inner->Rows = 31623;
    inner->ColumnSpacing = inner->RowSpacing = 2;
    inner->Loaded(&conv);
    Put(conv.Sections[csEntities], InsertOf(outer))->Loaded(&conv);
    Put(conv.Sections[csEntities], Line(0, 0, 5, 5));  // the model gives something of its own
    const Walked w = WalkOf(conv);
    EXPECT_TRUE(conv.BlockCopies.Cut());
    EXPECT_EQ(conv.CopiesCutIn, "OUTER");
    EXPECT_EQ(w.d.Elements.size(), empty ? 1u : 1001u);
  }
}

}  // namespace
}  // namespace jv::dwg
