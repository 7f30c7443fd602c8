// The chamfer and the fillet at joints from nearly straight to sharp, the
// choice clicked inside and outside the turn, through the real program.
//
// The chamfer of two lines kept of each the piece nearest a point far out
// from the corner through the chamfer's mid point. At a joint turning less
// than about 1.15 degrees (curves of short lines) that point lies over the
// corner's stubs: (0,0)-(10,0)-(20,0.1) chamfered by 0.5 kept the two stubs
// at the corner and lost 19 mm of line. A line and an arc kept the pieces
// nearest the chamfer's mid point moved off the chamfer line, which lies
// over a stub for a chamfer across the corner at any angle (at 90 degrees
// too). Each element now keeps its piece past the chamfer point, away from
// the corner. The fillet keeps the pieces nearest the far point of its
// circle, which lies past the tangent points at every angle: its rows hold
// it there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/drawn_walls.h"

namespace blend_joint_angles {
namespace {

using drawn_walls::P2;
using probe_test::Shell;

constexpr double kPi = std::numbers::pi;
// The chamfer distance and the fillet radius.
constexpr double kSize = 0.5;
// The line and arc about each corner; each row's drawing lies this far
// right of the last.
constexpr double kLength = 10, kSpacing = 100;
// The arc's radius: it leaves the corner turned by the row's angle.
constexpr double kArcRadius = 1000;

enum class Kind { kChamferLines, kFilletLines, kChamferLineArc };

struct Row {
  std::string name;
  Kind kind;
  double degrees;  // the turn at the joint, to the left
  bool inside;     // the choice clicked inside the turn, else outside
  size_t index = 0;  // in the table, set once it is made
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    const auto add = [&](Kind kind, const char* name, const std::vector<std::pair<double, const char*>>& angles) {
      for (const auto& [degrees, text] : angles)
        for (const bool inside : {true, false})
          r.push_back({std::string(name) + text + (inside ? "Inside" : "Outside"), kind, degrees, inside});
    };
    // From a joint of a curve of short lines to a sharp one; 1.15 degrees
    // lay at the edge of the fault.
    const std::vector<std::pair<double, const char*>> angles = {
        {0.05, "0_05"}, {0.57, "0_57"}, {1, "1"},   {1.15, "1_15"},
        {1.72, "1_72"}, {10, "10"},     {90, "90"}, {170, "170"}};
    add(Kind::kChamferLines, "ChamferLines", angles);
    add(Kind::kFilletLines, "FilletLines", angles);
    add(Kind::kChamferLineArc, "ChamferLineArc", {{0.57, "0_57"}, {1.72, "1_72"}, {10, "10"}, {90, "90"}});
    for (size_t k = 0; k < r.size(); ++k) r[k].index = k;
    return r;
  }();
  return rows;
}

P2 Add(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 Scaled(P2 a, double k) { return {a.x * k, a.y * k}; }

// The row's corner and what meets there: the line A from (0, 0) along X to
// the corner at (10, 0), then the line B or the arc B leaving the corner
// turned by the angle; all moved right by the row's place.
struct Joint {
  P2 corner, uB;  // the unit direction B leaves the corner in
  P2 endB;        // B's far end
  P2 inward;      // the unit bisector into the turn
  P2 centre;      // the arc's centre
  double from = 0;  // the arc's angle at the corner (radians)
  double h = 0;     // half the turn
};

Joint JointOf(const Row& row, double dx) {
  Joint j;
  const double t = row.degrees * kPi / 180;
  j.h = t / 2;
  j.corner = {dx + kLength, 0};
  j.uB = {std::cos(t), std::sin(t)};
  j.inward = {-std::sin(j.h), std::cos(j.h)};
  j.endB = Add(j.corner, Scaled(j.uB, kLength));
  if (row.kind == Kind::kChamferLineArc) {
    j.centre = Add(j.corner, Scaled({-std::sin(t), std::cos(t)}, kArcRadius));
    j.from = t - kPi / 2;
    j.endB = Add(j.centre, Scaled({std::cos(j.from + kLength / kArcRadius), std::sin(j.from + kLength / kArcRadius)},
                                  kArcRadius));
  }
  return j;
}

P2 OnArc(const Joint& j, double angle) {
  return Add(j.centre, Scaled({std::cos(angle), std::sin(angle)}, kArcRadius));
}

// The arc's angle at chord distance d from the corner, forward or back.
double ArcAngleAt(const Joint& j, double d) { return j.from + 2 * std::asin(d / (2 * kArcRadius)); }

std::string At(P2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
  return text;
}

std::string ClickAt(P2 p, int scale) {
  return "view " + std::to_string(scale) + " " + At(p) + "\nmove " + At(p) + "\nclick " + At(p) + "\n";
}

// ---- what each row should leave ------------------------------------------------------

struct Expected {
  P2 a0, a1;          // line A
  P2 b0, b1;          // line B, or the arc B's start and end
  P2 made0, made1;    // the chamfer line, or the fillet arc's ends in either order
  P2 filletMid;       // the fillet arc's middle
  P2 choice;          // where the choice is clicked
};

Expected ExpectedOf(const Row& row, const Joint& j, double dx) {
  Expected e;
  const int in = row.inside ? 1 : -1;
  const P2 uA{1, 0};
  e.a0 = {dx, 0};
  e.b1 = j.endB;
  if (row.kind == Kind::kFilletLines) {
    const double t = kSize * std::tan(j.h), q = kSize / std::cos(j.h);
    e.a1 = Add(j.corner, Scaled(uA, -in * t));
    e.b0 = Add(j.corner, Scaled(j.uB, in * t));
    e.made0 = e.a1, e.made1 = e.b0;
    const P2 centre = Add(j.corner, Scaled(j.inward, in * q));
    e.filletMid = Add(centre, Scaled(j.inward, -in * kSize));
    // On the chosen circle, nearer the corner than any other.
    e.choice = Add(j.corner, Scaled(j.inward, in * (q - kSize + 0.02)));
    return e;
  }
  e.a1 = Add(j.corner, Scaled(uA, -in * kSize));
  if (row.kind == Kind::kChamferLines) {
    e.b0 = Add(j.corner, Scaled(j.uB, in * kSize));
    e.made0 = e.a1, e.made1 = e.b0;
    // Nearer the chosen chamfer's mid point than any other's.
    e.choice = Add(j.corner, Scaled(j.inward, in * (kSize * std::sin(j.h) + 0.05)));
    return e;
  }
  e.b0 = OnArc(j, ArcAngleAt(j, in * kSize));
  e.made0 = e.a1, e.made1 = e.b0;
  // The candidates of a line and an arc are told apart by their mid points
  // moved three distances off the chamfer line towards the click, which
  // goes on the side away from the corner.
  const P2 along{e.made1.x - e.made0.x, e.made1.y - e.made0.y};
  const double len = std::hypot(along.x, along.y);
  const P2 left{-along.y / len, along.x / len};
  const double cornerSide = along.x * (j.corner.y - e.made0.y) - along.y * (j.corner.x - e.made0.x);
  const P2 mid = Scaled(Add(e.made0, e.made1), 0.5);
  e.choice = Add(mid, Scaled(left, (cornerSide > 0 ? -3 : 3) * kSize));
  return e;
}

std::string RowScript(const Row& row, double dx, std::string& dxf) {
  const Joint j = JointOf(row, dx);
  char text[512];
  std::snprintf(text, sizeof text, "0\nLINE\n8\n0\n10\n%.12f\n20\n0.0\n11\n%.12f\n21\n0.0\n", dx, j.corner.x);
  dxf += text;
  P2 pickB = Add(j.corner, Scaled(j.uB, kLength / 2));
  if (row.kind == Kind::kChamferLineArc) {
    const double to = j.from + kLength / kArcRadius, k = 180 / kPi;
    std::snprintf(text, sizeof text, "0\nARC\n8\n0\n10\n%.12f\n20\n%.12f\n40\n%.12f\n50\n%.12f\n51\n%.12f\n",
                  j.centre.x, j.centre.y, kArcRadius, j.from * k, to * k);
    // Near the corner: an arc stretched to its chamfer point grows at the
    // end nearer its pick.
    pickB = OnArc(j, j.from + 0.2 * kLength / kArcRadius);
  } else {
    std::snprintf(text, sizeof text, "0\nLINE\n8\n0\n10\n%.12f\n20\n%.12f\n11\n%.12f\n21\n%.12f\n", j.corner.x,
                  j.corner.y, j.endB.x, j.endB.y);
  }
  dxf += text;
  const Expected e = ExpectedOf(row, j, dx);
  return "command " + std::string(row.kind == Kind::kFilletLines ? "7060" : "7050") + "\n" +
         ClickAt({dx + kLength / 2, 0}, 40) + ClickAt(pickB, 40) + "type 0.5\n" + ClickAt(e.choice, 200);
}

// ---- the run --------------------------------------------------------------------------

struct RunOutput {
  std::vector<std::vector<double>> geoms;  // by element
  std::vector<int> types;
  std::string failure;
};

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(probe_test::DumpField(line, "geom"));
  for (std::string n; std::getline(in, n, ',');) v.push_back(std::atof(n.c_str()));
  return v;
}

const RunOutput& Output() {
  static const RunOutput out = [] {
    RunOutput o;
    const TempFolder temp("jv_blend_joints");
    std::string dxf = "0\nSECTION\n2\nENTITIES\n", script;
    for (size_t k = 0; k < Rows().size(); ++k) script += RowScript(Rows()[k], kSpacing * double(k), dxf);
    temp.Write("drawing.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
    temp.Write("s.probe", script);
    const probe_test::ProbeOutput r =
        probe_test::Probe("--open " + Shell(temp.File("drawing.dxf")) + " --log --dump " + Shell(temp.File("s.probe")));
    if (r.status != 0) {
      o.failure = r.out;
      return o;
    }
    for (const std::string& line : probe_test::LinesStartingWith(r.out, "element ")) {
      o.geoms.push_back(Numbers(line));
      o.types.push_back(std::atoi(probe_test::DumpField(line, "type").c_str()));
    }
    if (!probe_test::LinesStartingWith(r.out, "message ").empty()) o.failure = "a message:\n" + r.out;
    return o;
  }();
  return out;
}

// Six decimals in the dump; an arc's ends come from angles of six
// decimals, up to its radius times 5e-7 off.
constexpr double kTol = 2e-5, kArcTol = kArcRadius * 1e-6;

void ExpectPoint(P2 got, P2 want, const char* what, double tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

P2 ArcPoint(const std::vector<double>& g, double angle) { return {g[0] + g[2] * std::cos(angle), g[1] + g[2] * std::sin(angle)}; }

class BlendJoints : public testing::TestWithParam<Row> {};

TEST_P(BlendJoints, KeepThePiecesAwayFromTheCorner) {
  const Row& row = GetParam();
  const size_t index = row.index;
  const RunOutput& out = Output();
  ASSERT_EQ(out.failure, "");
  // Each row's two elements, then one made for each row in turn.
  ASSERT_EQ(out.geoms.size(), 3 * Rows().size());
  const double dx = kSpacing * double(index);
  const Joint j = JointOf(row, dx);
  const Expected e = ExpectedOf(row, j, dx);
  const std::vector<double>& a = out.geoms[2 * index];
  const std::vector<double>& b = out.geoms[2 * index + 1];
  const std::vector<double>& made = out.geoms[2 * Rows().size() + index];
  ASSERT_EQ(a.size(), 4u);
  ExpectPoint({a[0], a[1]}, e.a0, "line A's far end");
  ExpectPoint({a[2], a[3]}, e.a1, "line A's end at the corner");
  if (row.kind == Kind::kChamferLineArc) {
    ASSERT_EQ(b.size(), 5u);
    ExpectPoint(ArcPoint(b, b[3]), e.b0, "arc B's end at the corner", kArcTol);
    ExpectPoint(ArcPoint(b, b[4]), e.b1, "arc B's far end", kArcTol);
  } else {
    ASSERT_EQ(b.size(), 4u);
    ExpectPoint({b[0], b[1]}, e.b0, "line B's end at the corner");
    ExpectPoint({b[2], b[3]}, e.b1, "line B's far end");
  }
  if (row.kind == Kind::kFilletLines) {
    ASSERT_EQ(out.types[2 * Rows().size() + index], 3);
    ASSERT_EQ(made.size(), 5u);
    EXPECT_NEAR(made[2], kSize, kTol);
    const P2 s = ArcPoint(made, made[3]), t = ArcPoint(made, made[4]);
    const bool ordered = drawn_walls::Dist(s, e.made0) < drawn_walls::Dist(t, e.made0);
    ExpectPoint(ordered ? s : t, e.made0, "the fillet's end on A");
    ExpectPoint(ordered ? t : s, e.made1, "the fillet's end on B");
    ExpectPoint(ArcPoint(made, (made[3] + made[4]) / 2), e.filletMid, "the fillet's middle");
  } else {
    ASSERT_EQ(out.types[2 * Rows().size() + index], 1);
    ASSERT_EQ(made.size(), 4u);
    ExpectPoint({made[0], made[1]}, e.made0, "the chamfer's end on A");
    ExpectPoint({made[2], made[3]}, e.made1, "the chamfer's end on B");
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, BlendJoints, testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

// ---- the drawings of the report ------------------------------------------------------

struct CaseRow {
  const char* name;
  const char* drawing;
  const char* script;
  const char* far;  // line B's far end as the dump gives it
};
void PrintTo(const CaseRow& r, std::ostream* os) { *os << r.name; }

const CaseRow kCaseRows[] = {
    {"Turn0_57", "joint_057.dxf", "chamfer_inner.probe", "20.000000,0.100000"},
    {"Turn1_72", "joint_172.dxf", "chamfer_inner172.probe", "20.000000,0.300000"},
};

class BlendJointCase : public testing::TestWithParam<CaseRow> {};

// The shared case's scripts: the chamfer inside the corner by 0.5 keeps
// (0,0)-(9.5,0) and B from 0.5 past the corner to its far end.
TEST_P(BlendJointCase, KeepsTheLongPieces) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path folder = std::filesystem::path(data ? data : "").parent_path() / "cases/curves";
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(folder), "the shared cases");
  const probe_test::ProbeOutput r =
      probe_test::Probe("--open " + Shell((folder / GetParam().drawing).string()) + " --log --dump " +
                        Shell((folder / GetParam().script).string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = probe_test::LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 3u) << r.out;
  EXPECT_EQ(probe_test::DumpField(elements[0], "geom"), "0.000000,0.000000,9.500000,0.000000");
  const std::string b = probe_test::DumpField(elements[1], "geom");
  EXPECT_EQ(b.substr(b.size() - std::string(GetParam().far).size()), GetParam().far) << b;
  EXPECT_EQ(probe_test::DumpField(elements[2], "geom").substr(0, 18), "9.500000,0.000000,");
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendJointCase, testing::ValuesIn(kCaseRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blend_joint_angles
