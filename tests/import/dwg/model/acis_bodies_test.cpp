#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {
namespace {

// The stored form: every byte XOR 0x5F, blanks kept as blanks.
std::string Stored(const std::string& Sat) {
  std::string s;
  for (char c : Sat) s += c == ' ' ? ' ' : static_cast<char>(c ^ 0x5F);
  return s;
}

// SAT records, record i numbered i; the short layout (six separators in a
// lump record) unless Long.
struct Sat {
  std::vector<std::string> records;
  int Add(const std::string& r) {
    records.push_back(r);
    return static_cast<int>(records.size()) - 1;
  }
  std::string Text() const {
    std::string t = "400 0 1 0 ";
    for (const auto& r : records) t += r + " #";
    return t;
  }
};

std::string Ref(int i) { return "$" + std::to_string(i); }

// A unit cube: 8 vertices, 12 straight edges, 6 faces of one loop each.
Sat Cube() {
  Sat s;
  s.Add("body $-1 $1 $-1 $-1");
  s.Add("lump $-1 $-1 $2 $0");
  s.Add("shell $-1 $-1 $-1 $FACE0 $1");
  const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  // Numbering is fixed first: points, vertices, curve, edges, then faces.
  std::vector<int> point(8), vertex(8);
  for (int i = 0; i < 8; ++i)
    point[i] = s.Add("point $-1 " + std::to_string(c[i][0]) + " " + std::to_string(c[i][1]) + " " +
                     std::to_string(c[i][2]));
  for (int i = 0; i < 8; ++i) vertex[i] = s.Add("vertex $-1 $-1 " + Ref(point[i]));
  const int curve = s.Add("straight-curve $-1 0 0 0 1 0 0");
  std::map<std::pair<int, int>, int> edge;
  for (const auto& f : faces)
    for (int k = 0; k < 4; ++k) {
      const int a = std::min(f[k], f[(k + 1) % 4]), b = std::max(f[k], f[(k + 1) % 4]);
      if (!edge.count({a, b}))
        edge[{a, b}] = s.Add("edge $-1 " + Ref(vertex[a]) + " " + Ref(vertex[b]) + " $-1 " + Ref(curve) + " forward");
    }
  int first_face = -1, previous_face = -1;
  for (const auto& f : faces) {
    const int face = s.Add("");
    const int loop = s.Add("");
    const int base = static_cast<int>(s.records.size());
    for (int k = 0; k < 4; ++k) {
      const int a = f[k], b = f[(k + 1) % 4];
      const int e = edge[{std::min(a, b), std::max(a, b)}];
      s.Add("coedge $-1 " + Ref(base + (k + 1) % 4) + " " + Ref(base + (k + 3) % 4) + " $-1 " + Ref(e) + " " +
            (a < b ? "forward" : "reversed") + " " + Ref(loop));
    }
    s.records[face] = "face $-1 $-1 " + Ref(loop) + " $2";
    s.records[loop] = "loop $-1 $-1 " + Ref(base) + " " + Ref(face);
    if (previous_face >= 0) s.records[previous_face].replace(9, 3, Ref(face));
    if (first_face < 0) first_face = face;
    previous_face = face;
  }
  s.records[2].replace(s.records[2].find("$FACE0"), 6, Ref(first_face));
  return s;
}

// Body, lump, shell, face and loop as records 0 to 4; the loop's coedge
// is record 5.
Sat OneFace() {
  Sat s;
  s.Add("body $-1 $1 $-1 $-1");
  s.Add("lump $-1 $-1 $2 $0");
  s.Add("shell $-1 $-1 $-1 $3 $0");
  s.Add("face $-1 $-1 $4 $2");
  s.Add("loop $-1 $-1 $5 $3");
  return s;
}

struct Loaded {
  TcdDXFConverter conv;
  TcdDXF3dSolid solid;
  explicit Loaded(const std::string& Text) {
    solid.SATText = Stored(Text);
    solid.Loaded(&conv);
  }
};

// Two faces meet at every edge: each of the twelve is drawn once, numbered
// by the first loop that names it.
TEST(AcisBodies, CubeGivesTwelveLinesNumberedByFaceLoop) {
  Sat cube = Cube();
  Loaded l(cube.Text());
  ASSERT_EQ(l.solid.GetCount(), 12);
  std::map<int, int> per_loop;
  for (int i = 0; i < 12; ++i) {
    auto* line = As<TcdDXFLine>(l.solid.GetEntity(i));
    ASSERT_NE(line, nullptr);
    ++per_loop[line->GetHandle()];
    // Every edge of the cube is one unit long.
    const double dx = line->Point2.X - line->Point1.X, dy = line->Point2.Y - line->Point1.Y,
                 dz = line->Point2.Z - line->Point1.Z;
    EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 1.0, 1e-9);
  }
  EXPECT_EQ(per_loop, (std::map<int, int>{{1, 4}, {2, 4}, {3, 2}, {4, 1}, {5, 1}}));
  EXPECT_EQ(l.solid.Layer, l.conv.LayerByName("0"));
  TFRect box = l.solid.GetBox();
  EXPECT_DOUBLE_EQ(box.Right, 1.0);
  EXPECT_DOUBLE_EQ(box.Left, 0.0);

  // The walk hands out the children, not the body.
  std::vector<TcdDXFEntity*> seen;
  l.solid.Invoke(&l.conv, [](void* d, TcdDXFEntity* e) { static_cast<std::vector<TcdDXFEntity*>*>(d)->push_back(e); },
                 &seen);
  EXPECT_EQ(seen.size(), 12u);
}

TEST(AcisBodies, ReversedCoedgeSwapsTheLine) {
  Sat cube = Cube();
  Loaded l(cube.Text());
  // Face 0 runs 0-1-2-3: its last coedge goes from vertex 3 to vertex 0,
  // the edge from 0 to 3 reversed.
  auto* line = As<TcdDXFLine>(l.solid.GetEntity(3));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->Point1.Y, 1.0);
  EXPECT_DOUBLE_EQ(line->Point2.Y, 0.0);
}

TEST(AcisBodies, BrokenTextsGiveNoChildrenAndEnd) {
  Sat cube = Cube();
  std::string no_lump = cube.Text();
  no_lump.replace(no_lump.find("lump"), 4, "lamp");

  Sat open_chain = Cube();  // the first coedge of the first loop never comes back
  for (auto& r : open_chain.records)
    if (r.rfind("coedge", 0) == 0) {
      r.replace(11, r.find(' ', 11) - 11, "$-1");
      break;
    }

  Sat cyclic_shell = Cube();  // the shell names itself as the next shell
  cyclic_shell.records[2].replace(10, 3, "$2");

  Sat coedge_loop = Cube();
  int first = -1;
  for (size_t i = 0; i < coedge_loop.records.size(); ++i)
    if (coedge_loop.records[i].rfind("coedge", 0) == 0) {
      first = static_cast<int>(i);
      break;
    }
  {  // the last coedge of the loop points back to the second, not the first
    std::string& r = coedge_loop.records[first + 3];
    r.replace(11, r.find(' ', 11) - 11, Ref(first + 1));
  }

  Sat bad_number = Cube();
  for (auto& r : bad_number.records)
    if (r.rfind("point", 0) == 0) {
      r = "point $-1 x 0 0";
      break;
    }

  for (const std::string& text :
       {no_lump, open_chain.Text(), cyclic_shell.Text(), coedge_loop.Text(), bad_number.Text()}) {
    Loaded l(text);
    EXPECT_EQ(l.solid.GetCount(), 0) << text.substr(0, 80);
  }
}

TEST(AcisBodies, CircleEdgeGivesEllipseOfRatioOneAfterItsStart) {
  Sat s = OneFace();
  s.Add("coedge $-1 $5 $5 $-1 $6 forward $4");
  s.Add("edge $-1 $7 $8 $5 $9 forward");
  s.Add("vertex $-1 $6 $10");
  s.Add("vertex $-1 $6 $11");
  s.Add("ellipse-curve $-1 5 5 0 0 0 1 2 0 0 1 I I");
  s.Add("point $-1 5 7 0");  // 90 degrees
  s.Add("point $-1 7 5 0");  // 0 degrees: comes after the start
  Loaded l(s.Text());
  ASSERT_EQ(l.solid.GetCount(), 1);
  auto* e = As<TcdDXFEllipse>(l.solid.GetEntity(0));
  ASSERT_NE(e, nullptr);
  EXPECT_DOUBLE_EQ(e->Ratio, 1.0);
  EXPECT_NEAR(e->StartAngle, 90, 1e-9);
  EXPECT_NEAR(e->EndAngle, 360, 1e-9);
  EXPECT_GT(e->EndAngle, e->StartAngle);
  EXPECT_EQ(e->GetHandle(), 1);
}

TEST(AcisBodies, LumpWithEightSeparatorsUsesTheLongLayout) {
  // Long layout: references at positions 4 to 7, and an edge's end vertex
  // at 6 and its curve at 9.
  Sat s;
  s.Add("body $-1 -1 $-1 $1 $-1 $-1");
  s.Add("lump $-1 -1 $-1 $-1 $2 $0");
  s.Add("shell $-1 -1 $-1 $-1 $-1 $3 $-1 $0");
  s.Add("face $-1 -1 $-1 $-1 $4 $2 $-1");
  s.Add("loop $-1 -1 $-1 $-1 $5 $3");
  s.Add("coedge $-1 -1 $-1 $5 $5 $-1 $6 forward $4 $-1");
  s.Add("edge $-1 -1 $-1 $7 0 $8 1 $5 $9 forward");
  s.Add("vertex $-1 -1 $-1 $6 $10");
  s.Add("vertex $-1 -1 $-1 $6 $11");
  s.Add("straight-curve $-1 -1 $-1 0 0 0 1 0 0");
  s.Add("point $-1 -1 $-1 1 2 3");
  s.Add("point $-1 -1 $-1 4 5 6");
  const std::string lump = s.records[1] + " #";
  ASSERT_EQ(std::count(lump.begin(), lump.end(), ' ') + 1, 8);
  Loaded l(s.Text());
  ASSERT_EQ(l.solid.GetCount(), 1);
  auto* line = As<TcdDXFLine>(l.solid.GetEntity(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->Point1.X, 1);
  EXPECT_DOUBLE_EQ(line->Point2.Z, 6);
}

// The body's transform places what its records hold: turned, scaled,
// moved, in either layout; a transform that does not read leaves the body
// where its records put it.
TEST(AcisBodies, BodyTransformPlacesItsEdges) {
  const struct {
    const char* name;
    bool longLayout;
    std::string transform;
    TFPoint from, to;
  } rows[] = {
      {"short, turned by 90, scaled 2, moved", false,
       "transform $-1 0 1 0 -1 0 0 0 0 1 10 20 0 2 rotate no_reflect no_shear", {6, 22, 6}, {0, 28, 12}},
      {"long, moved", true, "transform $-1 -1 1 0 0 0 1 0 0 0 1 15.5 -223.25 0 1 no_rotate no_reflect no_shear",
       {16.5, -221.25, 3}, {19.5, -218.25, 6}},
      {"short, mirrored in X", false, "transform $-1 -1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate reflect no_shear",
       {-1, 2, 3}, {-4, 5, 6}},
      {"unreadable", false, "transform $-1 1 0 0", {1, 2, 3}, {4, 5, 6}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sat s;
    const std::string l = row.longLayout ? "$-1 -1 $-1 " : "$-1 ";
    s.Add(row.longLayout ? "body $-1 -1 $-1 $1 $-1 $12" : "body $-1 $1 $-1 $12");
    s.Add("lump " + l + (row.longLayout ? "$-1 $2 $0" : "$-1 $2 $0"));
    s.Add("shell " + l + (row.longLayout ? "$-1 $-1 $3 $-1 $0" : "$-1 $-1 $3 $0"));
    s.Add("face " + l + (row.longLayout ? "$-1 $4 $2 $-1" : "$-1 $4 $2"));
    s.Add("loop " + l + (row.longLayout ? "$-1 $5 $3" : "$-1 $5 $3"));
    s.Add("coedge " + l + "$5 $5 $-1 $6 forward $4" + (row.longLayout ? " $-1" : ""));
    s.Add("edge " + l + (row.longLayout ? "$7 0 $8 1 $5 $9 forward" : "$7 $8 $5 $9 forward"));
    s.Add("vertex " + l + "$6 $10");
    s.Add("vertex " + l + "$6 $11");
    s.Add("straight-curve " + l + "0 0 0 1 0 0");
    s.Add("point " + l + "1 2 3");
    s.Add("point " + l + "4 5 6");
    s.Add(row.transform);
    Loaded loaded(s.Text());
    ASSERT_EQ(loaded.solid.GetCount(), 1);
    auto* line = As<TcdDXFLine>(loaded.solid.GetEntity(0));
    ASSERT_NE(line, nullptr);
    for (const auto& [got, want] : {std::pair{line->Point1, row.from}, {line->Point2, row.to}}) {
      EXPECT_NEAR(got.X, want.X, 1e-9);
      EXPECT_NEAR(got.Y, want.Y, 1e-9);
      EXPECT_NEAR(got.Z, want.Z, 1e-9);
    }
  }
}

// A circle edge under a mirroring transform: its centre moves with the
// body and its normal turns round, so that its ends stay where the
// transform puts the vertices.
TEST(AcisBodies, MirroringTransformTurnsACircleEdgesNormal) {
  Sat s = OneFace();
  s.records[0] = "body $-1 $1 $-1 $12";
  s.Add("coedge $-1 $5 $5 $-1 $6 forward $4");
  s.Add("edge $-1 $7 $8 $5 $9 forward");
  s.Add("vertex $-1 $6 $10");
  s.Add("vertex $-1 $6 $11");
  s.Add("ellipse-curve $-1 5 5 0 0 0 1 2 0 0 1 I I");
  s.Add("point $-1 7 5 0");  // 0 degrees
  s.Add("point $-1 5 7 0");  // 90 degrees
  s.Add("transform $-1 -1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate reflect no_shear");
  Loaded l(s.Text());
  ASSERT_EQ(l.solid.GetCount(), 1);
  auto* e = As<TcdDXFEllipse>(l.solid.GetEntity(0));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Extrusion.Z, -1);
  TFPoint centre = e->Point1;
  DoExtrusion(centre, e->Extrusion);
  EXPECT_NEAR(centre.X, -5, 1e-9);
  EXPECT_NEAR(centre.Y, 5, 1e-9);
  // From (-7,5) to (-5,7): a quarter turn counter-clockwise about the
  // plane's normal, seen from below.
  EXPECT_NEAR(e->EndAngle - e->StartAngle, 90, 1e-9);
}

TEST(AcisBodies, IntcurveGivesSplineWithRepeatedKnots) {
  Sat s = OneFace();
  s.Add("coedge $-1 $5 $5 $-1 $6 reversed $4");
  s.Add("edge $-1 $7 $7 $5 $9 forward");
  s.Add("vertex $-1 $6 $8");
  s.Add("point $-1 0 0 0");
  s.Add("intcurve-curve $-1 forward { exactcur nubs 3 open 2 0 3 1 3 0 0 0 1 1 0 2 0 0 3 1 0 } I I");
  Loaded l(s.Text());
  l.solid.WeightsFlag = 0;
  l.solid.Loaded(&l.conv);
  ASSERT_EQ(l.solid.GetCount(), 1);
  auto* sp = As<TcdDXFSpline>(l.solid.GetEntity(0));
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->Knots, (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(sp->Controls.size(), 4u);
  EXPECT_EQ(sp->Flags & 8, 8);
}

}  // namespace
}  // namespace jv::dwg
